#pragma once
// One finding of a validator about a file the agent wrote: how serious it is,
// where it is (a JSON path such as "$.clips[2].hook") and what to do about it.
// The agent reads these as they stand, one `description` per line.

#include "Model/JsonCoding.h"

#include <string>

namespace vantrel {

struct ValidationIssue {
    enum class Severity { error, warning };

    Severity severity = Severity::error;
    std::string path;
    std::string message;

    bool operator==(const ValidationIssue&) const = default;

    // "error: $.clips[2].hook: is empty".
    std::string description() const;

    static ValidationIssue error(std::string path, std::string message) {
        return {Severity::error, std::move(path), std::move(message)};
    }
    static ValidationIssue warning(std::string path, std::string message) {
        return {Severity::warning, std::move(path), std::move(message)};
    }
};

template <>
struct EnumText<ValidationIssue::Severity> {
    static constexpr std::string_view typeName = "Severity";
    static constexpr std::pair<ValidationIssue::Severity, std::string_view> cases[] = {
        {ValidationIssue::Severity::error, "error"},
        {ValidationIssue::Severity::warning, "warning"},
    };
};

} // namespace vantrel
