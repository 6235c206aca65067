#include "Project/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace vantrel::FileLock {

std::filesystem::path lockFile(const std::filesystem::path& document) {
    std::filesystem::path path = document;
    path += ".lock";
    return path;
}

namespace detail {

Hold::Hold(const std::filesystem::path& document) {
    // O_CLOEXEC: a flock belongs to the open file, so a child started while the
    // lock is held would otherwise keep the episode locked for its whole life.
    fd_ = ::open(lockFile(document).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    int result;
    do {
        result = ::flock(fd_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    locked_ = result == 0;
}

Hold::~Hold() {
    if (fd_ < 0) return;
    if (locked_) ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

} // namespace detail
} // namespace vantrel::FileLock
