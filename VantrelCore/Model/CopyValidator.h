#pragma once
// Checks the copy the agent wrote (copy.json) against the platforms' limits,
// the clip plan and the episode's length. Never throws: a file that does not
// decode becomes one finding at "$".

#include "Model/CopyFile.h"
#include "Model/ValidationIssue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::CopyValidator {

struct Result {
    std::optional<CopyFile> copy;
    std::vector<ValidationIssue> issues;
};

// `planClipIds`: the ids of the clip plan's clips, or none to skip the check
// that every copy entry names a planned clip.
Result validate(std::string_view data, const std::optional<std::vector<std::string>>& planClipIds,
                std::optional<double> duration);

std::vector<ValidationIssue> validate(const CopyFile& copy, const std::optional<std::vector<std::string>>& planClipIds,
                                      std::optional<double> duration);

} // namespace vantrel::CopyValidator
