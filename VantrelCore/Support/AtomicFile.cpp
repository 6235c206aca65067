#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace vantrel {

namespace {
[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error("Couldn't " + what + " " + path.string() + ": " + std::strerror(error));
}

// A file descriptor that closes itself.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};
// The process's file-creation mask, read without changing it (umask(2) can
// only be read by setting it, which races with other threads creating files).
mode_t currentUmask() {
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask & 0777);
    }
    return 022;
}
} // namespace

fs::path temporaryPathBeside(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) fail("create the folder", folder, ec.value());
    std::string pattern = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    Descriptor file{::mkostemp(pattern.data(), O_CLOEXEC)};
    if (file.fd < 0) fail("create a temporary file beside", target, errno);
    // mkostemp makes the file private (0600); the finished file gets what any
    // new file of the user gets, like the videos written beside it.
    ::fchmod(file.fd, 0666 & ~currentUmask());
    return pattern;
}

void writeFileAtomically(const fs::path& target, std::string_view bytes) {
    const fs::path temporary = temporaryPathBeside(target);
    try {
        Descriptor file{::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
        if (file.fd < 0) fail("open", temporary, errno);
        const char* data = bytes.data();
        size_t left = bytes.size();
        while (left > 0) {
            ssize_t written = ::write(file.fd, data, left);
            if (written < 0) {
                if (errno == EINTR) continue;
                fail("write", target, errno);
            }
            data += written;
            left -= size_t(written);
        }
        if (::fsync(file.fd) != 0) fail("write", target, errno);
        replaceFile(temporary, target);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

void replaceFile(const fs::path& finished, const fs::path& target) {
    if (::rename(finished.c_str(), target.c_str()) != 0) fail("replace", target, errno);
}

} // namespace vantrel
