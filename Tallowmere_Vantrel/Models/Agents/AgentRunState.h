#pragma once
// What the log of one run has shown so far: the feed, the session id, the
// result text, the usage-limit hint and whether the tool closed successfully.
// The runner folds each line's items into it.

#include "Agents/AgentEvents.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vantrel {

struct AgentRunState {
    using Instant = AgentEvents::Instant;
    static constexpr std::size_t feedLimit = 300;

    std::vector<ActivityLine> activity;
    std::optional<QString> lastSessionID; // kept from run to run
    std::optional<QString> resultText;
    // None: no limit seen; some(none): a limit without a reset time.
    std::optional<std::optional<Instant>> limitHint;
    bool completed = false;

    struct Changes {
        bool activity = false;
        bool session = false;
        bool result = false;
        bool limit = false;
    };
    // Applies the items in order (the last limit wins), then trims the feed to
    // its newest 300 lines when any item was a line.
    Changes apply(const std::vector<AgentEvents::Item>& items);
    // Forgets the run, keeping the session id.
    void beginRun();
};

} // namespace vantrel
