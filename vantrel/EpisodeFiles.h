#pragma once
// Checks that an episode document is there before a command reads it, so a
// missing file reads as a sentence rather than a file-system error.

#include <filesystem>

namespace vantrel::engine {

// Throws std::runtime_error "There is no <name> in <folder>." when the file is missing.
void requireDocument(const std::filesystem::path& file);

} // namespace vantrel::engine
