// The two plans the clip scene makes itself: the centred plan used when no
// visual analysis exists, and a plan with the clip's hand-set crops laid over.

#include "Model/Clip.h"
#include "Model/ClipRecords.h"
#include "Model/LayoutPlan.h"

#include <algorithm>

namespace vantrel {

namespace {

// Pieces of a segment this short are slivers left by rounding, not framing.
constexpr double shortestPiece = 0.01;

} // namespace

LayoutPlan LayoutPlan::centred(const Clip& clip, double sourceWidth, double sourceHeight) {
    const RenderSize output = renderSize(clip.aspect);
    const double sourceRatio = sourceWidth / std::max(sourceHeight, 1.0);
    const double a = (double(output.width) / double(output.height)) / sourceRatio;
    const double width = std::min(a, 1.0);
    const double height = std::min(1.0 / a, 1.0);
    const NormRect crop{(1 - width) / 2, (1 - height) / 2, width, height};

    LayoutSegment segment;
    segment.layout = LayoutMode::fill;
    segment.span = {clip.start, clip.end};
    segment.panes.push_back(Pane{NormRect{0, 0, 1, 1}, {CropKey{clip.start, crop, false}}, false});

    LayoutPlan plan;
    plan.aspect = clip.aspect;
    plan.segments.push_back(std::move(segment));
    return plan;
}

LayoutPlan LayoutPlan::applying(const std::vector<CropOverride>& crops) const {
    if (crops.empty()) return *this;
    std::vector<CropOverride> ordered = crops;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CropOverride& a, const CropOverride& b) { return a.start < b.start; });

    std::vector<LayoutSegment> result;
    for (const LayoutSegment& segment : segments) {
        std::vector<const CropOverride*> applicable;
        for (const CropOverride& crop : ordered)
            if (!crop.fit || segment.layout == LayoutMode::screenshare) applicable.push_back(&crop);

        // What the crops leave of the segment keeps its planned layout.
        std::vector<TimeSpan> pieces{segment.span};
        for (const CropOverride* crop : applicable) {
            std::vector<TimeSpan> rest;
            for (const TimeSpan& piece : pieces)
                for (const TimeSpan& part : piece.subtracting(crop->span())) rest.push_back(part);
            pieces = std::move(rest);
        }
        for (const TimeSpan& piece : pieces) {
            if (piece.end - piece.start <= shortestPiece) continue;
            LayoutSegment copy = segment;
            copy.span = piece;
            result.push_back(std::move(copy));
        }

        // A fit crop reframes the screen pane and keeps the rest of the layout.
        for (const CropOverride* crop : applicable) {
            if (!crop->fit) continue;
            const double start = std::max(crop->start, segment.span.start);
            const double end = std::min(crop->end, segment.span.end);
            if (!(start < end)) continue;
            LayoutSegment copy = segment;
            const auto fitted = std::find_if(copy.panes.begin(), copy.panes.end(), [](const Pane& p) { return p.fit; });
            if (fitted == copy.panes.end()) continue;
            fitted->keys = crop->keys();
            copy.span = {start, end};
            result.push_back(std::move(copy));
        }
    }

    // A plain crop replaces the planned layout with one full-frame pane.
    for (const CropOverride& crop : ordered) {
        if (crop.fit) continue;
        LayoutSegment manual;
        manual.layout = LayoutMode::fill;
        manual.span = crop.span();
        manual.speaker = "manual";
        manual.panes.push_back(Pane{NormRect{0, 0, 1, 1}, crop.keys(), false});
        result.push_back(std::move(manual));
    }

    std::stable_sort(result.begin(), result.end(),
                     [](const LayoutSegment& a, const LayoutSegment& b) { return a.span.start < b.span.start; });
    LayoutPlan plan;
    plan.aspect = aspect;
    plan.segments = std::move(result);
    return plan;
}

} // namespace vantrel
