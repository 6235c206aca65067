#pragma once
// A whole file read into memory whose pages are all made at once. Reading a
// long document into an ordinary string took a page fault per page (and a
// zero fill before the read). The file itself is not mapped: a file cut short
// by another program while mapped would kill this one.

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

class FileBuffer {
public:
    // A missing or unreadable file throws std::filesystem::filesystem_error.
    explicit FileBuffer(const std::filesystem::path& file);
    ~FileBuffer();
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    std::string_view bytes() const { return bytes_; }

private:
    void* memory_ = nullptr;
    size_t memorySize_ = 0;
    std::string copy_{}; // files of no known size (or that grew while read)
    std::string_view bytes_{};
};

} // namespace vantrel
