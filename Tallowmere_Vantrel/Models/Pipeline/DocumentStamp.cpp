/*
 * Reads a file's stat into a stamp, with the modification time in nanoseconds: 2 s plus 5 ns gives
 * 2000000005.
 */
#include "Pipeline/DocumentStamp.h"

#include <sys/stat.h>

namespace vantrel {

std::optional<DocumentStamp> stampOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return DocumentStamp{std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                         std::int64_t(info.st_size), std::uint64_t(info.st_ino)};
}

} // namespace vantrel
