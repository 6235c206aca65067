// What the editor's stage asks of the preview beyond the session's needs.
#include "SessionPreview.h"

#include "Preview/PreviewSceneBox.h"

namespace vantrel {

std::vector<OverlayFrame> SessionPreview::overlayFrames(double t) const {
    return box_ ? box_->overlayFrames(t) : std::vector<OverlayFrame>{};
}

void SessionPreview::reloadAnalysis() {
    analysis_.reset();
    // No scene to restyle: the next show builds from the clip's start.
    scene_.reset();
}

} // namespace vantrel
