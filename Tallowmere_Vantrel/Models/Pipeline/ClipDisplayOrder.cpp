/*
 * Chooses the order an episode's clips are shown in. ordered applies either the stored order or a
 * hook-score order to the plan's clips, and number finds a clip's one-based place in that list.
 * orderToStore decides what project.json should hold next, returning none whenever nothing needs
 * writing.
 */
#include "Pipeline/ClipDisplayOrder.h"

#include "Model/ClipOrder.h"

#include <algorithm>

namespace vantrel::ClipDisplayOrder {

std::vector<Clip> ordered(const ClipPlan& plan, const std::optional<ProjectInfo>& info, bool planning) {
    // While planning, or with no stored order, the hook-score order is applied instead.
    if (!planning && info && info->clipOrder) return ClipOrder::apply(*info->clipOrder, plan.clips);
    return ClipOrder::apply(ClipOrder::byHook(plan.clips), plan.clips);
}

int number(const std::vector<Clip>& ordered, const std::string& clipID) {
    const auto found = std::find_if(ordered.begin(), ordered.end(), [&](const Clip& clip) { return clip.id == clipID; });
    // A missing id gives 1, the same as the first clip.
    return found == ordered.end() ? 1 : int(found - ordered.begin()) + 1;
}

std::optional<std::vector<std::string>> orderToStore(const ClipPlan& plan, const std::optional<ProjectInfo>& info,
                                                     bool planning, bool resort) {
    if (!info || planning) return std::nullopt;
    std::vector<std::string> order;
    if (resort) {
        order = ClipOrder::byHook(plan.clips);
    } else {
        const auto step = info->state(Step::plan);
        // Until the plan step is done, nothing is settled or stored.
        if (!step || step->phase != StepState::Phase::done) return std::nullopt;
        const std::vector<std::string> base =
            info->clipOrder ? *info->clipOrder : ClipOrder::initial(plan.clips, info->plan.targetCount);
        order = ClipOrder::settled(base, plan.clips);
    }
    // An order equal to the stored one gives none, so project.json is not rewritten.
    if (info->clipOrder && *info->clipOrder == order) return std::nullopt;
    return order;
}

} // namespace vantrel::ClipDisplayOrder
