#pragma once
// One finding in an agent-written document: severity, JSON path and a message
// addressed to the agent ("error: $.clips[2].hook: is empty").

#include "Model/JsonCoding.h"

#include <string>

namespace vantrel {

struct ValidationIssue {
    enum class Severity { error, warning };

    Severity severity = Severity::error;
    std::string path{};
    std::string message{};

    bool operator==(const ValidationIssue&) const = default;
    std::string description() const;
};

template <>
struct EnumText<ValidationIssue::Severity> {
    static constexpr std::string_view typeName = "ValidationIssue.Severity";
    static constexpr std::pair<ValidationIssue::Severity, std::string_view> cases[] = {
        {ValidationIssue::Severity::error, "error"}, {ValidationIssue::Severity::warning, "warning"}};
};

inline std::string ValidationIssue::description() const {
    return std::string(enumText(severity)) + ": " + path + ": " + message;
}

} // namespace vantrel
