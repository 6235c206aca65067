/*
 * Turns a clip into a layout plan of timed segments. plan builds the per-frame inputs, chooses a
 * decision for each frame, fills face gaps and smooths. It then cuts the frames into runs of
 * equivalent decisions and has makeSegment shape each run, carrying the camera position between
 * consecutive fill runs. Without the source size or any frames, the plan is a single fill over the
 * whole clip.
 */
#include "Layout/LayoutPlanner.h"

namespace vantrel {

namespace {
// Speaker turns are gathered this far around the clip, for talk time.
constexpr double turnMargin = 30;

bool usesTracks(LayoutMode layout) {
    return layout == LayoutMode::split || layout == LayoutMode::three || layout == LayoutMode::four;
}

// Decisions that belong to one segment.
bool equivalent(const LayoutPlanner::Decision& a, const LayoutPlanner::Decision& b) {
    if (a.layout != b.layout) return false;
    // Split and grid layouts differ by their tracks, and other layouts only by the speaker they
    // follow, so fill frames that change face but not speaker stay in one segment.
    return usesTracks(a.layout) ? a.tracks == b.tracks : a.speaker == b.speaker;
}

LayoutPlan singleFill(const Clip& clip, const NormRect& crop) {
    LayoutSegment segment{LayoutMode::fill, {clip.start, clip.end}, {}, {}};
    // One full-frame pane with a single crop key at the clip's start.
    segment.panes.push_back(Pane{{0, 0, 1, 1}, {CropKey{clip.start, crop, false}}, false});
    return LayoutPlan{clip.aspect, {segment}};
}
} // namespace

LayoutPlan LayoutPlanner::plan(const Clip& clip, const Style& style, const Transcript& transcript,
                               const VisualAnalysis& analysis) const {
    const std::optional<double> sourceAR = sourceRatio(analysis);
    // Without the source's size no crop can be shaped: the whole picture, centred.
    if (!sourceAR) return singleFill(clip, {0, 0, 1, 1});
    const double srcAR = *sourceAR;
    const ContentMap* map = analysis.contentMapAt(clip.start);

    const std::vector<Frame> frames = this->frames(clip, transcript, analysis);
    // With no frames inside the clip, one fill is cropped by the content map at the clip's start.
    if (frames.empty()) return singleFill(clip, contentCrop(map, ratio(clip.aspect), srcAR));

    // Turns reach 30 s past both ends so that talk time near the clip's edges still sees the
    // surrounding speech.
    const std::vector<SpeakerTurn> turns = speakerTurns(transcript, clip.start - turnMargin, clip.end + turnMargin);
    const std::vector<MotionMap> motion = motionScores(frames);
    const size_t n = frames.size();
    std::vector<Decision> decisions;
    std::vector<int> regions;
    decisions.reserve(n);
    regions.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        decisions.push_back(decide(frames[i], motion[i], clip, style, turns));
        regions.push_back(overrideRegion(clip, frames[i].t));
    }
    // Gaps are filled before smoothing so runs that borrow a face compare equal to their
    // neighbour.
    fillFaceGaps(decisions, frames, regions);
    smoothDecisions(decisions, frames, regions);

    std::vector<double> boundaries;
    for (const LayoutOverride& o : clip.layoutOverrides) {
        boundaries.push_back(o.start);
        boundaries.push_back(o.end);
    }
    // Between frames of different override regions the segment edge is the override's edge.
    const auto boundaryTime = [&](size_t i) {
        // E.g. frames at 4.9 s and 5.1 s in different regions, with an override edge at 5.0 s, put
        // the segment edge at 5.0 s; with no edge between them, at 5.1 s.
        if (regions[i] == regions[i - 1]) return frames[i].t;
        std::optional<double> latest;
        for (double b : boundaries)
            if (b > frames[i - 1].t && b <= frames[i].t && (!latest || b > *latest)) latest = b;
        return latest.value_or(frames[i].t);
    };

    LayoutPlan plan{clip.aspect, {}};
    const std::span<const Decision> allDecisions(decisions);
    const std::span<const Frame> allFrames(frames);
    for (size_t v = 0; v < n;) {
        size_t j = v + 1;
        while (j < n && equivalent(decisions[j], decisions[v])) ++j;
        // The first segment starts at the clip's start and the last ends at the clip's end,
        // whatever the frame times.
        const double start = v == 0 ? clip.start : boundaryTime(v);
        const double end = j == n ? clip.end : boundaryTime(j);

        // A fill run after a fill run without a cut starts where the camera was.
        std::optional<NormRect> carry;
        // The carried crop is the previous segment's first pane at this segment's start time.
        if (v > 0 && !frames[v].cut && regions[v - 1] == regions[v] && decisions[v].layout == LayoutMode::fill &&
            !plan.segments.empty() && plan.segments.back().layout == LayoutMode::fill &&
            !plan.segments.back().panes.empty())
            carry = plan.segments.back().panes.front().crop(start);

        plan.segments.push_back(makeSegment(allDecisions.subspan(v, j - v), allFrames.subspan(v, j - v), clip.aspect,
                                            start, end, srcAR, map, carry));
        v = j;
    }
    return plan;
}

} // namespace vantrel
