/*
 * Reads a regular, non-empty file into an anonymous private mapping whose pages are all made at
 * once. Any other case falls back to VantrelJSON::readBytes into a string. bytes() views whichever
 * of the two holds the data, and the destructor unmaps the mapping.
 */
#include "Support/FileBuffer.h"

#include "Model/VantrelJSON.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vantrel {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, int error) {
    throw std::filesystem::filesystem_error("Couldn't read the file", file,
                                            std::error_code(error, std::generic_category()));
}

} // namespace

FileBuffer::FileBuffer(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(file, errno);
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        // One byte more than the file tells a file that grew meanwhile.
        const size_t size = size_t(status.st_size) + 1;
        // PROT_WRITE is needed because read() fills this memory. MAP_POPULATE makes every page
        // before the read starts.
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory != MAP_FAILED) {
            memory_ = memory;
            memorySize_ = size;
            size_t length = 0;
            while (length < size) {
                const ssize_t got = ::read(fd, static_cast<char*>(memory) + length, size - length);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) {
                    const int error = errno;
                    ::close(fd);
                    fail(file, error);
                }
                // A return of zero means end of file. A file that fills all size bytes has grown,
                // so the loop ends on length == size instead.
                if (got == 0) break;
                length += size_t(got);
            }
            // The view is set only when the read stopped short. Example: a 10-byte file maps 11
            // bytes, reads 10 and then 0, so the view holds 10 bytes. A file that filled all 11
            // leaves the view empty.
            if (length < size)
                bytes_ = std::string_view(static_cast<const char*>(memory), length);
        }
    }
    ::close(fd);
    // A null view covers every failed path: stat failed, the file is not regular or is empty, mmap
    // failed, or the file grew. The file is then read again into copy_.
    if (bytes_.data() == nullptr) {
        copy_ = VantrelJSON::readBytes(file);
        bytes_ = copy_;
    }
}

FileBuffer::~FileBuffer() {
    if (memory_) ::munmap(memory_, memorySize_);
}

} // namespace vantrel
