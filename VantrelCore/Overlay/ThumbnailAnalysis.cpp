/*
 * Adapts the episode's visual analysis to the thumbnail code. screenPanels turns the longest
 * screen-content map into a pair of closures: one for its bounds and one for the panel around a
 * point. faceFinder wraps a FaceAnalyzer as a FaceFinder that reports each face's box and eye
 * landmark points. The analysis-based render only converts the analysis into panels and passes
 * them to the panel-based render.
 */
#include "Overlay/ThumbnailMaker.h"

#include "Analysis/FaceAnalyzer.h"
#include "Analysis/VisualAnalysis.h"

#include <opencv2/imgproc.hpp>

namespace vantrel::ThumbnailMaker {

std::optional<ScreenPanels> screenPanels(const VisualAnalysis& analysis) {
    const ContentMap* longest = nullptr;
    for (const auto& map : analysis.contentMaps)
        if (!longest || std::max(map.span.end - map.span.start, 0.0) >
                            std::max(longest->span.end - longest->span.start, 0.0))
            longest = &map;
    if (!longest) return std::nullopt;
    // The map is copied into a shared pointer, so both closures keep it alive after the analysis
    // itself is gone.
    auto map = std::make_shared<const ContentMap>(*longest);
    return ScreenPanels{[map] { return map->bounds(); }, [map](double x, double y) { return map->panel(x, y); }};
}

Image render(const std::filesystem::path& source, const ThumbnailSpec& spec, const Style& style,
             const VisualAnalysis* analysis, const FaceFinder& faces) {
    return render(source, spec, style, analysis ? screenPanels(*analysis) : std::nullopt, faces);
}

FaceFinder faceFinder(std::shared_ptr<const FaceAnalyzer> analyzer) {
    return [analyzer](const cv::Mat& frame) {
        AnalysisFrame analysisFrame;
        // The analyzer gets a grey copy and the original colour frame. COLOR_BGR2GRAY expects a
        // three-channel frame.
        cv::cvtColor(frame, analysisFrame.luma, cv::COLOR_BGR2GRAY);
        analysisFrame.colour = frame;
        const auto points = [](const std::vector<LipPoint>& eye) {
            std::vector<cv::Point2d> result;
            for (const LipPoint& p : eye) result.emplace_back(p.x, p.y);
            return result;
        };
        std::vector<ThumbnailFace> found;
        for (const auto& face : analyzer->facesWithEyes(analysisFrame))
            found.push_back({face.face.box, points(face.leftEye), points(face.rightEye)});
        return found;
    };
}

FaceFinder faceFinderOrDefault(const FaceFinder& faces) {
    // An empty finder is replaced by one built on a new FaceAnalyzer, so every call without a
    // finder constructs its own detector.
    return faces ? faces : faceFinder(std::make_shared<FaceAnalyzer>());
}

} // namespace vantrel::ThumbnailMaker
