#include "Layout/LayoutPlanner.h"

namespace vantrel {

// Until the planning stages exist: the whole source frame over the clip's span.
LayoutPlan LayoutPlanner::plan(const Clip& clip, const Style&, const Transcript&, const VisualAnalysis&) const {
    LayoutSegment segment;
    segment.layout = LayoutMode::fill;
    segment.span = TimeSpan{clip.start, clip.end};
    segment.panes.push_back(Pane{NormRect{0, 0, 1, 1}, {CropKey{clip.start, NormRect{0, 0, 1, 1}, false}}, false});
    return LayoutPlan{clip.aspect, {segment}};
}

} // namespace vantrel
