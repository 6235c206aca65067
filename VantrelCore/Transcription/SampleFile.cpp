/*
 * Keeps samples in a temporary file that has no name. append copies into a fixed-size block in
 * memory, writeBlock writes a full block with pwrite just past what is already on disk, and finish
 * writes what is left over. Reads use pread at explicit offsets and so share no file position.
 * `written_` counts only samples on disk, so size and read never see samples still waiting in the
 * block.
 */
#include "Transcription/SampleFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace vantrel {

namespace {

// 65536 floats, 256 KiB per write.
constexpr std::size_t samplesPerWrite = 1 << 16;

std::runtime_error sampleFileFailure(const std::filesystem::path& folder, const char* doing) {
    // Reads errno when it is built, so it must be made right after the call that failed.
    return std::runtime_error(std::string("Couldn't ") + doing + " the sound's working copy in " + folder.string() +
                              ": " + std::strerror(errno) + ".");
}

} // namespace

SampleFile::SampleFile(const std::filesystem::path& folder) : folder_(folder) {
    std::string name = (folder / "samples.tmp-XXXXXX").string();
    // mkostemp fills in the XXXXXX of `name` in place; O_CLOEXEC keeps the descriptor out of child
    // processes.
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) throw sampleFileFailure(folder_, "create");
    // Unnamed from the start: nothing is left behind if the program stops.
    ::unlink(name.c_str());
    block_.reserve(samplesPerWrite);
}

SampleFile::~SampleFile() {
    if (fd_ >= 0) ::close(fd_);
}

void SampleFile::append(std::span<const float> samples) {
    while (!samples.empty()) {
        // Fills the block only up to capacity. For example, a block holding 60000 samples takes
        // 5536 of 10000 appended ones, is written, and the remaining 4464 start the next block.
        const std::size_t take = std::min(samples.size(), samplesPerWrite - block_.size());
        block_.insert(block_.end(), samples.begin(), samples.begin() + std::ptrdiff_t(take));
        samples = samples.subspan(take);
        if (block_.size() == samplesPerWrite) writeBlock();
    }
}

void SampleFile::finish() {
    if (!block_.empty()) writeBlock();
}

void SampleFile::writeBlock() {
    const auto* bytes = reinterpret_cast<const char*>(block_.data());
    std::size_t left = block_.size() * sizeof(float);
    auto offset = off_t(written_ * sizeof(float));
    while (left > 0) {
        const ssize_t done = ::pwrite(fd_, bytes, left, offset);
        // Interrupted calls are retried, and short writes go on at the advanced offset; a result
        // of 0 is treated as failure, so the loop can't spin forever.
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) throw sampleFileFailure(folder_, "write");
        bytes += done;
        left -= std::size_t(done);
        offset += done;
    }
    // Counted only after the whole block is on disk: on a throw, `written_` and the block stay as
    // they were.
    written_ += block_.size();
    block_.clear();
}

void SampleFile::read(std::size_t first, std::span<float> out) const {
    // Written as two comparisons, so first + size can't overflow.
    if (first > written_ || out.size() > written_ - first)
        throw std::out_of_range("A stretch of sound past its end was asked for.");
    auto* bytes = reinterpret_cast<char*>(out.data());
    std::size_t left = out.size() * sizeof(float);
    auto offset = off_t(first * sizeof(float));
    while (left > 0) {
        const ssize_t done = ::pread(fd_, bytes, left, offset);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) throw sampleFileFailure(folder_, "read");
        bytes += done;
        left -= std::size_t(done);
        offset += done;
    }
}

} // namespace vantrel
