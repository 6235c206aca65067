#pragma once
// Checks the clip plan the agent wrote against the transcript and the plan
// request. Never fails: whatever is wrong becomes findings.

#include "Model/ClipPlan.h"
#include "Model/Transcript.h"
#include "Model/ValidationIssue.h"
#include "Project/PlanRequest.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel::ClipPlanValidator {

inline constexpr int maxHookLength = 90;

// Where B-roll files may come from: the episode folder and the other allowed folders.
struct MediaFolders {
    std::filesystem::path episodeFolder;
    MediaRoots otherRoots;
};

struct Result {
    std::optional<ClipPlan> plan;
    std::vector<ValidationIssue> issues;
};

// Decodes clips.json; a document that does not decode gives one error and no plan.
Result validate(std::string_view data, const Transcript* transcript = nullptr, const PlanRequest* request = nullptr,
                const MediaFolders* media = nullptr);
std::vector<ValidationIssue> validate(const ClipPlan& plan, const Transcript* transcript = nullptr,
                                      const PlanRequest* request = nullptr, const MediaFolders* media = nullptr);

// Times snapped to word boundaries (milliseconds), story clips fitted, the hook
// score clamped to 0…100 and the hook trimmed.
ClipPlan normalise(ClipPlan plan, const Transcript& transcript);

// 1 to 64 letters, digits, '-' or '_', starting with a letter or digit: ids
// become file names and engine arguments.
bool isSafeClipID(std::string_view id);

} // namespace vantrel::ClipPlanValidator
