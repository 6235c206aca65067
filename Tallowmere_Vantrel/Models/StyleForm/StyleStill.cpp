/*
 * Draws one still of a clip in a given style. It builds a clip scene, wraps it for the
 * live-preview composition and asks StillFrames for the frame at a chosen time. The preview path
 * applies the clip's own patch and picks a moment inside the first cut. The poster path drops the
 * patch, draws smaller and uses the poster moment. Both paths wrap every step in a catch, so any
 * thrown error gives a null image.
 */
#include "StyleForm/StyleStill.h"

#include "Playback/BgraImage.h"
#include "Preview/LivePreview.h"
#include "Preview/PosterMoment.h"
#include "Project/ProjectFolder.h"
#include "Render/ClipScene.h"
#include "StyleForm/StillFrames.h"

#include <algorithm>

namespace vantrel {

namespace {

// Draw settings: the scene scale, the largest output size, and whether to use the poster moment
// instead of the preview time.
struct Still {
    double scale;
    int maxWidth;
    int maxHeight;
    bool posterMoment;
};

QImage draw(const std::filesystem::path& folder, const Clip& clip, const Style& style, const Transcript& transcript,
            const ProjectInfo& info, const Still& still, StillFrames& frames) {
    try {
        const auto analysis = frames.analysis(folder);
        auto scene = std::make_shared<const ClipScene>(clip, style, transcript, analysis.get(), info.source.width,
                                                       info.source.height, still.scale);
        auto box = std::make_shared<PreviewSceneBox>(scene, true);
        const auto item = frames.composition(ProjectFolder(folder).sourceFile(info), box, folder);
        const double at = still.posterMoment ? PosterMoment::posterFrameTime(*scene)
                                             : previewStillTime(scene->cuts().duration());
        return imageOfBgra(frames.still(item, at, still.maxWidth, still.maxHeight));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

// For example, a 1 s cut gives 0.5, a 0.1 s cut gives 0.1, and a 10 s cut gives 1.2.
double previewStillTime(double cutLength) { return std::min(std::max(0.5 * cutLength, 0.1), 1.2); }

QImage drawPreviewStill(const std::filesystem::path& folder, const Clip& clip, const Style& style,
                        StillFrames& frames) {
    try {
        const auto info = frames.info(folder);
        const auto transcript = frames.transcript(folder);
        return draw(folder, clip, clip.effectiveStyle(style), *transcript, *info, {0.5, 1080, 1920, false}, frames);
    } catch (const std::exception&) {
        return {};
    }
}

QImage drawPosterStill(const std::filesystem::path& folder, const Clip& clip, const Transcript& transcript,
                       const ProjectInfo& info, const Style& style, StillFrames& frames) {
    Clip plain = clip;
    plain.style.reset();
    return draw(folder, plain, style, transcript, info, {0.35, 378, 672, true}, frames);
}

} // namespace vantrel
