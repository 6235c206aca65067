#pragma once
// What the stand-in agent writes when it plays a skill for real: a plan of
// story clips over the words of the episode's transcript, and the copy for
// the clips of a plan. Both are chosen from the episode's own documents, so
// the application's checks see them as they would an agent's.

#include <nlohmann/json.hpp>

#include <optional>

namespace standin {

// clips.json: `plan` (the stored plan, or an empty object) with its clips
// replaced by three story clips of two parts each, the parts being the
// thirds of the transcript's words. Nothing when the transcript has fewer
// than three words.
std::optional<nlohmann::json> storyPlan(const nlohmann::json& transcript, nlohmann::json plan);

// copy.json: a YouTube and a TikTok post for every clip of `plan`, the
// episode's texts, and chapters 10 s apart when `duration` holds three.
nlohmann::json copyFor(const nlohmann::json& plan, double duration);

} // namespace standin
