#pragma once
// Turns one clip, the episode style, the transcript and the visual analysis
// into the clip's layout plan. Draws nothing, reads no file, keeps no state
// between calls.

#include "Analysis/VisualAnalysis.h"
#include "Model/Clip.h"
#include "Model/LayoutPlan.h"
#include "Model/Style.h"
#include "Model/Transcript.h"

namespace vantrel {

struct LayoutPlanner {
    // The plan for the clip's whole source span; its aspect is the clip's.
    LayoutPlan plan(const Clip& clip, const Style& style, const Transcript& transcript,
                    const VisualAnalysis& analysis) const;
};

} // namespace vantrel
