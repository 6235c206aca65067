#pragma once
// What the watcher compares to tell that a document changed: its modification
// time in nanoseconds, its size and its file number (an atomic replace makes a
// new file). Any difference counts, in either direction.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantrel {

struct DocumentStamp {
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;
    std::uint64_t inode = 0;
    bool operator==(const DocumentStamp&) const = default;
};

// None when the file is missing or can't be looked at.
std::optional<DocumentStamp> stampOf(const std::filesystem::path& file);

} // namespace vantrel
