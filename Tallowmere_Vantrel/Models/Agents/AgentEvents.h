#pragma once
// Turns one line of an agent run's log into what it means for the run: feed
// lines, the agent's session id, the run's result text, usage-limit notices and
// the closing success event. Pure functions of their input; no state is kept
// from one line to the next.

#include "Agents/ActivityLine.h"
#include "App/AgentKind.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <chrono>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrel::AgentEvents {

using Instant = std::chrono::system_clock::time_point;

struct Session {
    QString id;
    bool operator==(const Session&) const = default;
};
struct Result {
    QString text;
    bool operator==(const Result&) const = default;
};
// The agent's plan reached its usage limit; the reset time when the notice names one.
struct Limit {
    std::optional<Instant> resetAt;
    bool operator==(const Limit&) const = default;
};
// The tool's own closing event of a successful run (a non-error result, a
// completed turn). A re-attached run, whose exit status is lost, counts as a
// success only when its log holds one.
struct Completed {
    bool operator==(const Completed&) const = default;
};

using Item = std::variant<ActivityLine, Session, Result, Limit, Completed>;

// One Claude Code stream-json event.
std::vector<Item> claude(const nlohmann::json& event, Instant now);
// One Codex `exec --json` event.
std::vector<Item> codex(const nlohmann::json& event, Instant now);

// A whole log line of a run of `agent`. A JSON object goes to the agent's
// grammar; anything else (the tool's plain standard error, arrays, broken
// lines) is only shown to the usage-limit detector.
std::vector<Item> line(std::string_view text, AgentKind agent, Instant now);

// The feed line for one tool call.
ActivityLine activity(const QString& tool, const nlohmann::json& input);

// The moment a command names, "1:05" or "1:05 to 1:32"; none without a number.
std::optional<QString> timeRange(const QString& command);

} // namespace vantrel::AgentEvents
