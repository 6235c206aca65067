#pragma once
// Mono 16-bit PCM WAV files written a piece at a time, for sound too long to
// hold whole. The pieces go to a temporary file beside the destination;
// `commit` writes the sizes into the header and moves the file into place with
// one rename. Until then, and when the writer is dropped without committing,
// the old file stays as it was and the temporary file is removed.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace vantrel {

namespace wav {

// Throws VantrelError unsupported when `sampleCount` samples at `rate` don't
// fit the format's 32-bit sizes, or the rate is 2^31 or more.
void check(std::size_t sampleCount, int rate);
// The 44-byte header for `sampleCount` samples.
std::string header(std::size_t sampleCount, int rate);
// Each sample as 16-bit PCM (1 and above, or not a number, give 32767; -1 and below give -32767).
void appendPcm(std::string& out, std::span<const float> samples);

} // namespace wav

class WavFileWriter {
public:
    // Creates missing folders and the temporary file.
    WavFileWriter(std::filesystem::path destination, int rate);
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    void append(std::span<const float> samples);
    // Finishes the file and puts it in place; throws std::runtime_error naming it when that fails.
    void commit();

    std::size_t size() const { return count_; }

private:
    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    int rate_;
    std::ofstream out_;
    std::string block_;
    std::size_t count_ = 0;
    bool committed_ = false;
};

} // namespace vantrel
