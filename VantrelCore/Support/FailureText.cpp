/*
 * Turns a filesystem_error into a sentence naming its one or two paths and the system's reason.
 * Any other exception's what() passes through unchanged.
 */
#include "Support/FailureText.h"

#include <filesystem>

namespace vantrel {

std::string failureText(const std::exception& failure) {
    const auto* files = dynamic_cast<const std::filesystem::filesystem_error*>(&failure);
    if (!files) return failure.what();
    std::string reason = files->code().message();
    // An error code whose message is empty reads "it failed".
    if (reason.empty()) reason = "it failed";
    if (files->path1().empty()) return "A file operation failed: " + reason + ".";
    std::string text = "Couldn't use " + files->path1().string();
    if (!files->path2().empty()) text += " and " + files->path2().string();
    return text + ": " + reason + ".";
}

} // namespace vantrel
