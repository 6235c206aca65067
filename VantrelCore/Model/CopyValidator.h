#pragma once
// Checks the copy the agent wrote against the platforms' limits, the clip plan
// and the episode's duration. Never fails: whatever is wrong becomes findings.

#include "Model/ClipPlan.h"
#include "Model/CopyFile.h"
#include "Model/ValidationIssue.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vantrel::CopyValidator {

struct Result {
    std::optional<CopyFile> copy;
    std::vector<ValidationIssue> issues;
};

// Decodes copy.json; a document that does not decode gives one error at "$" and no copy.
Result validate(std::string_view data, const ClipPlan* plan = nullptr, std::optional<double> duration = std::nullopt);
std::vector<ValidationIssue> validate(const CopyFile& copy, const ClipPlan* plan = nullptr,
                                      std::optional<double> duration = std::nullopt);

} // namespace vantrel::CopyValidator
