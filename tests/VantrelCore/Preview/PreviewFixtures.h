#pragma once
// Scenes over the generated frame-index source (320 x 180, 30 fps, 4 s,
// silent), whose frames say which source frame they show.

#include "Model/Clip.h"
#include "Model/Style.h"
#include "Model/Transcript.h"
#include "Preview/LivePreview.h"
#include "Preview/PreviewSceneBox.h"
#include "Render/ClipScene.h"

#include "../Media/FrameIndex.h"
#include "TestSupport.h"

#include <memory>

namespace vantrel::test {

inline Clip previewClip(double start, double end) {
    Clip clip;
    clip.id = "c1";
    clip.start = start;
    clip.end = end;
    return clip;
}

// Nothing drawn over the picture, so the frame's bands read back whole.
inline Style bareStyle() {
    Style style;
    style.captions.enabled = false;
    style.hook.enabled = false;
    return style;
}

inline std::shared_ptr<const ClipScene> sceneOf(const Clip& clip, const Style& style = bareStyle(),
                                                const Transcript& transcript = {}, int sourceWidth = 320,
                                                int sourceHeight = 180, double scale = 0.25) {
    return std::make_shared<const ClipScene>(clip, style, transcript, nullptr, sourceWidth, sourceHeight, scale);
}

inline BRoll brollPiece(std::string id, double start, double end, std::string file, double offset = 0,
                        BRoll::Mode mode = BRoll::Mode::fill) {
    BRoll item;
    item.id = std::move(id);
    item.start = start;
    item.end = end;
    item.mode = mode;
    item.file = std::move(file);
    item.offset = offset;
    return item;
}

} // namespace vantrel::test
