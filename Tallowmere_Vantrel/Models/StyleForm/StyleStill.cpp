#include "StyleForm/StyleStill.h"

#include "Analysis/VisualAnalysis.h"
#include "Model/VantrelJSON.h"
#include "Playback/BgraImage.h"
#include "Preview/LivePreview.h"
#include "Preview/PosterMoment.h"
#include "Project/ProjectFolder.h"
#include "Render/ClipScene.h"

#include <algorithm>
#include <optional>

namespace vantrel {

namespace {

std::optional<VisualAnalysis> analysisOf(const std::filesystem::path& folder) {
    try {
        return VantrelJSON::read<VisualAnalysis>(folder / "analysis.json");
    } catch (const std::exception&) {
        return std::nullopt; // drawn with the centred plan
    }
}

struct Still {
    double scale;
    int maxWidth;
    int maxHeight;
    bool posterMoment;
};

QImage draw(const std::filesystem::path& folder, const Clip& clip, const Style& style, const Transcript& transcript,
            const ProjectInfo& info, const Still& still) {
    try {
        const auto analysis = analysisOf(folder);
        auto scene = std::make_shared<const ClipScene>(clip, style, transcript, analysis ? &*analysis : nullptr,
                                                       info.source.width, info.source.height, still.scale);
        auto box = std::make_shared<PreviewSceneBox>(scene, true);
        const auto item = LivePreview::composition(ProjectFolder(folder).sourceFile(info), box, folder);
        const double at = still.posterMoment ? PosterMoment::posterFrameTime(*scene)
                                             : previewStillTime(scene->cuts().duration());
        return imageOfBgra(LivePreview::poster(item, at, still.maxWidth, still.maxHeight));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

double previewStillTime(double cutLength) { return std::min(std::max(0.5 * cutLength, 0.1), 1.2); }

QImage drawPreviewStill(const std::filesystem::path& folder, const Clip& clip, const Style& style) {
    try {
        const ProjectFolder project(folder);
        const ProjectInfo info = project.loadInfo();
        const Transcript transcript = project.loadTranscript();
        return draw(folder, clip, clip.effectiveStyle(style), transcript, info, {0.5, 1080, 1920, false});
    } catch (const std::exception&) {
        return {};
    }
}

QImage drawPosterStill(const std::filesystem::path& folder, const Clip& clip, const Transcript& transcript,
                       const ProjectInfo& info, const Style& style) {
    Clip plain = clip;
    plain.style.reset();
    return draw(folder, plain, style, transcript, info, {0.35, 378, 672, true});
}

} // namespace vantrel
