/*
 * Walks the plan's clips and each clip's spans in order, skipping spans the analysis covers or
 * that equal a set-aside span. It returns the first remaining span with its clip's id.
 */
#include "Pipeline/SpanPass.h"

#include <algorithm>

namespace vantrel::SpanPass {

std::optional<Uncovered> firstUncovered(const ClipPlan& plan, const VisualAnalysis* analysis,
                                        const std::vector<TimeSpan>& setAside) {
    if (!analysis) return std::nullopt;
    for (const Clip& clip : plan.clips)
        for (const TimeSpan& span : clip.spans()) {
            if (analysis->covers(span)) continue;
            if (std::find(setAside.begin(), setAside.end(), span) != setAside.end()) continue;
            return Uncovered{clip.id, span};
        }
    return std::nullopt;
}

} // namespace vantrel::SpanPass
