#pragma once
// Shared helpers for the tests: generated media, temporary folders, running programs.

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel::test {

// A generated media file by name (see tests/fixtures/make-media.sh).
std::filesystem::path media(const std::string& name);

// A file checked in under tests/ (relative to that folder).
std::filesystem::path sourceFile(const std::string& relative);

// The folder that holds the built programs (vantrel and the application).
std::filesystem::path binFolder();

// A fresh folder under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// What a finished program printed and how it ended.
struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell), waiting for it to end.
ProgramResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& workingFolder = {});

// Whole-file helpers.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& contents);

} // namespace vantrel::test
