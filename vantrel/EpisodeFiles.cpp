/*
 * Turns a missing episode document into a readable error before any command opens it.
 */
#include "EpisodeFiles.h"

#include "Project/ProjectFolder.h"

#include <stdexcept>

namespace vantrel::engine {

void requireDocument(const std::filesystem::path& file) {
    if (ProjectFolder::exists(file)) return;
    // A bare name such as "clips.json" has an empty parent, so the message names "." instead.
    const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    throw std::runtime_error("There is no " + file.filename().string() + " in " + folder.lexically_normal().string() +
                             ".");
}

} // namespace vantrel::engine
