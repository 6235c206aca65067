#pragma once
// Whole-file writes that never leave a half-written file under the final name:
// the bytes go to a temporary file in the same folder, are flushed, and then
// replace the target with one rename(2). On any failure the old file is untouched.

#include <filesystem>
#include <string_view>

namespace vantrel {

// Writes `bytes` to `target`, creating missing parent folders; the file gets
// the permissions the user's umask gives a new file. Throws
// std::runtime_error naming the file when any step fails.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Moves a finished file (for example a render written beside its final place)
// over `target` with one rename; both must be on the same file system.
void replaceFile(const std::filesystem::path& finished, const std::filesystem::path& target);

// A unique temporary path beside `target` ("<name>.tmp-XXXXXX"), created empty
// with the permissions the user's umask gives a new file, for writers that
// need a real file name (encoders, image writers).
std::filesystem::path temporaryPathBeside(const std::filesystem::path& target);

} // namespace vantrel
