#pragma once
// project.json: the episode's identity card — id and title, the source video,
// the agent, what the agent is asked to plan, each step's state and the order
// in which the clips are shown.

#include "Model/JsonCoding.h"
#include "Project/PlanRequest.h"
#include "Project/SourceInfo.h"
#include "Project/StepState.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct ProjectInfo {
    int version = 1;
    std::string id;                    // upper-case UUID for new projects; any text reads
    std::string title;
    std::optional<std::string> show;
    std::optional<int> episodeNumber;
    Date createdAt;
    Date updatedAt;
    SourceInfo source;
    std::string agent;                 // "claude" or "codex" as the application passes it
    PlanRequest plan;
    std::map<std::string, StepState> steps; // keyed by the step's text; other keys are kept
    std::optional<std::vector<std::string>> clipOrder;

    bool operator==(const ProjectInfo&) const = default;

    // The state recorded for a step, if any.
    std::optional<StepState> state(Step step) const;

    void encode(JsonWriter& out) const;
    static ProjectInfo decode(const JsonReader& in);
};

// A new random UUID in its upper-case 36-character text form.
std::string newProjectID();

} // namespace vantrel
