/*
 * Formats an issue as its severity, path and message, separated by colons.
 */
#include "Model/ValidationIssue.h"

namespace vantrel {

std::string ValidationIssue::description() const {
    return std::string(enumText(severity)) + ": " + path + ": " + message;
}

} // namespace vantrel
