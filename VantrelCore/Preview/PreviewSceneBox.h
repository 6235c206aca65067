#pragma once
// The one mutable place where a preview's current scene lives. The interface
// thread swaps scenes in after edits and asks where the overlays are; the
// player's threads draw every frame from it. One lock guards the scene and its
// compositor and is held while a frame is drawn, so a swap waits for the frame
// in progress and a frame is always drawn from one scene and one compositor.

#include "Media/DecodedFrame.h"
#include "Overlay/OverlayRenderer.h"
#include "Render/ClipScene.h"
#include "Render/ComposedFrame.h"
#include "Render/FrameCompositor.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vantrel {

class PreviewSceneBox final {
public:
    PreviewSceneBox(std::shared_ptr<const ClipScene> scene, bool showsOverlays);
    PreviewSceneBox(const PreviewSceneBox&) = delete;
    PreviewSceneBox& operator=(const PreviewSceneBox&) = delete;

    // The current scene; it stays valid after a later swap.
    std::shared_ptr<const ClipScene> scene() const;
    // Swaps the scene in. The compositor is kept when the output and source
    // sizes are the same, made again otherwise.
    void setScene(std::shared_ptr<const ClipScene> scene);
    // Counts swaps, so a paused player knows its frame is out of date.
    uint64_t generation() const;

    // Where the current scene's overlays are at output time t.
    std::vector<OverlayFrame> overlayFrames(double t) const;

    // Draws the frame at output time t from the current scene into `out`:
    // the source frame's panes, the B-roll frame when one is given, and the
    // overlays when the box shows them.
    void compose(const DecodedFrame& source, double t, const DecodedFrame* broll, ComposedFrame& out) const;

    bool showsOverlays() const { return showsOverlays_; }
    std::shared_ptr<const FrameCompositor> compositor() const;
    FrameSize outputSize() const;

private:
    mutable std::mutex lock_;
    std::shared_ptr<const ClipScene> scene_;
    std::shared_ptr<const FrameCompositor> compositor_;
    uint64_t generation_ = 0;
    const bool showsOverlays_;
};

} // namespace vantrel
