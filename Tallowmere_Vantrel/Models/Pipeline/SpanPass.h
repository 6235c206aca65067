#pragma once
// Which clip span the visual analysis should cover next: the clips in plan
// order, each clip's spans in order, the first one analysis.json doesn't
// cover. Pure.

#include "Analysis/VisualAnalysis.h"
#include "Model/ClipPlan.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::SpanPass {

struct Uncovered {
    std::string clipID;
    TimeSpan span;
    bool operator==(const Uncovered&) const = default;
};

// None without an analysis (nothing to extend yet) or when every span is
// covered; spans in `setAside` (their analysis failed) are passed over.
std::optional<Uncovered> firstUncovered(const ClipPlan& plan, const VisualAnalysis* analysis,
                                        const std::vector<TimeSpan>& setAside = {});

} // namespace vantrel::SpanPass
