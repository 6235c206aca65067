/*
 * Converts float samples to mono 16-bit PCM and writes them behind a header whose sizes start at
 * zero. Append checks the running count before writing each block, and commit rewrites the header
 * with the final count, then replaces the destination.
 */
#include "Media/WavFileWriter.h"

#include "Media/VantrelError.h"
#include "Support/AtomicFile.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel {

namespace {

void putLittle16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

void putLittle32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// Scales by 32767 and truncates toward zero: 0.5 gives 16383, -0.5 gives -16383.
int16_t toPcm16(float x) {
    if (!(x < 1.0f)) return 32767; // also not-a-number
    return static_cast<int16_t>(std::max(x, -1.0f) * 32767.0f);
}

// Twice this, plus the 36 header bytes counted in the RIFF size, is 4294967294, still within a
// 32-bit field.
constexpr std::size_t mostWavSamples = 2147483629u;

} // namespace

namespace wav {

void check(std::size_t sampleCount, int rate) {
    // Keeps rate × 2, the byte rate written in the header, within INT32_MAX; 48000 gives 96000.
    if (rate <= 0 || static_cast<int64_t>(rate) * 2 > INT32_MAX)
        throw VantrelError::unsupported("A sample rate of " + std::to_string(rate) + " can't be written as WAV.");
    if (sampleCount > mostWavSamples) throw VantrelError::unsupported("The sound is too long to be written as WAV.");
}

// The count is narrowed to 32 bits unchecked, so check must pass first. A rate of 1000 samples
// gives 2000 data bytes and a RIFF size of 36 + 2000 = 2036.
std::string header(std::size_t sampleCount, int rate) {
    const auto dataBytes = static_cast<uint32_t>(sampleCount * 2);
    std::string out;
    out += "RIFF";
    putLittle32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    putLittle32(out, 16);
    putLittle16(out, 1);
    putLittle16(out, 1);
    putLittle32(out, static_cast<uint32_t>(rate));
    putLittle32(out, static_cast<uint32_t>(rate) * 2);
    putLittle16(out, 2);
    putLittle16(out, 16);
    out += "data";
    putLittle32(out, dataBytes);
    return out;
}

void appendPcm(std::string& out, std::span<const float> samples) {
    for (float x : samples) putLittle16(out, static_cast<uint16_t>(toPcm16(x)));
}

} // namespace wav

WavFileWriter::WavFileWriter(std::filesystem::path destination, int rate)
    : destination_(std::move(destination)), rate_(rate) {
    wav::check(0, rate);
    if (destination_.has_parent_path()) std::filesystem::create_directories(destination_.parent_path());
    temporary_ = temporaryPathBeside(destination_);
    out_.open(temporary_, std::ios::binary | std::ios::trunc);
    // The sizes are written by commit, once they are known.
    const std::string placeholder = wav::header(0, rate_);
    out_.write(placeholder.data(), static_cast<std::streamsize>(placeholder.size()));
    // A failed open also lands here, since writing to an unopened stream fails; the temporary is
    // removed before throwing.
    if (!out_) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
        throw std::runtime_error("Couldn't write " + destination_.string() + ".");
    }
}

WavFileWriter::~WavFileWriter() {
    if (committed_) return;
    out_.close();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void WavFileWriter::append(std::span<const float> samples) {
    // Checked before writing, so a piece that would pass the limit throws with nothing written and
    // the count unchanged.
    wav::check(count_ + samples.size(), rate_);
    block_.clear();
    wav::appendPcm(block_, samples);
    out_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
    if (!out_) throw std::runtime_error("Couldn't write " + destination_.string() + ".");
    count_ += samples.size();
}

void WavFileWriter::commit() {
    const std::string sizes = wav::header(count_, rate_);
    // The zero-size placeholder is overwritten in place with the same 44 bytes, now holding the
    // real sizes.
    out_.seekp(0);
    out_.write(sizes.data(), static_cast<std::streamsize>(sizes.size()));
    out_.flush();
    if (!out_) throw std::runtime_error("Couldn't write " + destination_.string() + ".");
    out_.close();
    if (out_.fail()) throw std::runtime_error("Couldn't write " + destination_.string() + ".");
    replaceFile(temporary_, destination_);
    // Set only after the move returns, so a throw anywhere above leaves the destructor to remove
    // the temporary.
    committed_ = true;
}

} // namespace vantrel
