#pragma once
// Short names the model tests share.

#include "Model/Transcript.h"
#include "Model/ValidationIssue.h"

#include <string>
#include <vector>

namespace vantrel {

inline constexpr auto E = ValidationIssue::Severity::error;
inline constexpr auto W = ValidationIssue::Severity::warning;

// The words' texts in order.
inline std::vector<std::string> texts(const std::vector<Transcript::Word>& words) {
    std::vector<std::string> out;
    for (const auto& w : words) out.push_back(w.text);
    return out;
}

} // namespace vantrel
