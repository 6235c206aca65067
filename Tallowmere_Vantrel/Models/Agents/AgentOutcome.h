#pragma once
// How an agent run ended, the rules that decide it and the feed line that
// closes the run.

#include "Agents/ActivityLine.h"
#include "App/AgentKind.h"

#include <chrono>
#include <optional>

namespace vantrel {

struct AgentOutcome {
    using Instant = std::chrono::system_clock::time_point;
    enum class Kind { success, limit, failed, stopped };

    Kind kind = Kind::success;
    QString text;                   // success: the result; failed: the message
    std::optional<Instant> resetAt; // limit only

    static AgentOutcome success(QString text) { return {Kind::success, std::move(text), std::nullopt}; }
    static AgentOutcome limit(std::optional<Instant> resetAt) { return {Kind::limit, {}, resetAt}; }
    static AgentOutcome failed(QString message) { return {Kind::failed, std::move(message), std::nullopt}; }
    static AgentOutcome stopped() { return {Kind::stopped, {}, std::nullopt}; }

    bool operator==(const AgentOutcome&) const = default;
};

QString kindName(AgentOutcome::Kind kind);

// How the tool process ended; a signalled end carries the signal number.
struct ExitStatus {
    int status = 0;
    bool signalled = false;
};

// What is known when a run finishes.
struct OutcomeFacts {
    AgentKind agent = AgentKind::claude;
    bool stoppedByUser = false;
    std::optional<std::optional<AgentOutcome::Instant>> limitHint;
    std::optional<QString> resultText;
    // None for a run followed after a relaunch: its exit status is lost.
    std::optional<ExitStatus> exit;
    // The log holds the tool's closing success event.
    bool completed = false;
};

// Stopped by the user, then a usage limit, then the exit: status 0 is a
// success (its result, else "Done."), anything else a failure (its result, else
// "<name> stopped unexpectedly (code N)."). A run whose exit is lost succeeds
// only when its log closed successfully; otherwise it stopped while the
// application was closed.
AgentOutcome decideOutcome(const OutcomeFacts& facts);

// The feed line that closes a run with this outcome.
ActivityLine closingLine(const AgentOutcome& outcome);

} // namespace vantrel
