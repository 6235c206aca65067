/*
 * Folds the items decoded from log lines into the run's state and reports which observable parts
 * changed, so the runner emits only the signals it needs. An item that repeats the current session
 * id, result or limit counts as no change.
 */
#include "Agents/AgentRunState.h"

#include <type_traits>

namespace vantrel {

AgentRunState::Changes AgentRunState::apply(const std::vector<AgentEvents::Item>& items) {
    Changes changes;
    for (const auto& item : items) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, ActivityLine>) {
                    activity.push_back(value);
                    changes.activity = true;
                } else if constexpr (std::is_same_v<T, AgentEvents::Session>) {
                    if (lastSessionID != value.id) {
                        lastSessionID = value.id;
                        changes.session = true;
                    }
                } else if constexpr (std::is_same_v<T, AgentEvents::Result>) {
                    if (resultText != value.text) {
                        resultText = value.text;
                        changes.result = true;
                    }
                } else if constexpr (std::is_same_v<T, AgentEvents::Limit>) {
                    // Wrapped so that a limit without a reset time (some(none)) still differs from
                    // no limit seen (none).
                    const std::optional<std::optional<Instant>> hint{value.resetAt};
                    if (limitHint != hint) {
                        limitHint = hint;
                        changes.limit = true;
                    }
                } else {
                    // Every other item type sets completed and raises no change flag; finish()
                    // reads completed directly.
                    completed = true;
                }
            },
            item);
    }
    // Trims from the front, so 305 lines keep the newest 300.
    if (activity.size() > feedLimit) activity.erase(activity.begin(), activity.end() - feedLimit);
    return changes;
}

void AgentRunState::beginRun() {
    activity.clear();
    // lastSessionID is left as it is, so the next run can resume that session.
    resultText.reset();
    limitHint.reset();
    completed = false;
}

} // namespace vantrel
