#pragma once
// The processing steps of an episode and the recorded state of one step.

#include "Model/JsonCoding.h"

#include <array>
#include <optional>
#include <string>

namespace vantrel {

// In the order every list of all steps is given; the text is the key of the
// step's entry in project.json's "steps".
enum class Step { transcribe, analyse, plan, render, write };

inline constexpr std::array<Step, 5> allSteps{Step::transcribe, Step::analyse, Step::plan, Step::render, Step::write};

template <>
struct EnumText<Step> {
    static constexpr std::string_view typeName = "Step";
    static constexpr std::pair<Step, std::string_view> cases[] = {{Step::transcribe, "transcribe"},
                                                                  {Step::analyse, "analyse"},
                                                                  {Step::plan, "plan"},
                                                                  {Step::render, "render"},
                                                                  {Step::write, "write"}};
};

struct StepState {
    enum class Phase { pending, running, done, failed, paused };

    Phase phase = Phase::pending;
    double progress = 0;                 // fraction done, 0 to 1
    std::optional<std::string> message;  // e.g. the error text of a failed step
    Date updatedAt;                      // set by whoever sets the state

    bool operator==(const StepState&) const = default;

    void encode(JsonWriter& out) const;
    static StepState decode(const JsonReader& in);
};

template <>
struct EnumText<StepState::Phase> {
    static constexpr std::string_view typeName = "StepState.Phase";
    static constexpr std::pair<StepState::Phase, std::string_view> cases[] = {{StepState::Phase::pending, "pending"},
                                                                              {StepState::Phase::running, "running"},
                                                                              {StepState::Phase::done, "done"},
                                                                              {StepState::Phase::failed, "failed"},
                                                                              {StepState::Phase::paused, "paused"}};
};

} // namespace vantrel
