#pragma once
// The pause after the agent's usage limit, kept as the message of the plan
// step in project.json so that it outlives the application: when the limit
// resets, which session to go on with, the tool whose session it is (a
// session goes on only with that tool) and which skill was running. A run of
// another skill also remembers the plan step it paused, so resuming gives that
// step back instead of leaving it paused or running for a run it isn't.

#include "Model/JsonCoding.h"
#include "Project/StepState.h"

#include <chrono>
#include <optional>
#include <string>

namespace vantrel {

struct PauseNote {
    std::optional<Date> resetAt;
    std::optional<std::string> session;
    std::string skill;
    std::optional<StepState> planBefore;
    // "claude" or "codex"; older notes have none.
    std::optional<std::string> agent;

    bool operator==(const PauseNote&) const = default;

    void encode(JsonWriter& out) const;
    static PauseNote decode(const JsonReader& in);

    // The note as the step's message; none when it can't be coded.
    std::optional<std::string> message() const;
    // A message that isn't a note (a failure, "Stopped") gives none.
    static std::optional<PauseNote> fromMessage(const std::optional<std::string>& message);
};

// How long to wait before resuming: until the reset time (nothing when it has
// passed) and one minute more, so the limit has surely lifted.
std::chrono::milliseconds resumeWait(Date now, Date resetAt);

} // namespace vantrel
