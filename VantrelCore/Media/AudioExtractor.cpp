#include "Media/AudioExtractor.h"

#include "Media/AudioDecoder.h"
#include "Media/MediaError.h"
#include "Media/VantrelError.h"
#include "Support/AtomicFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>

namespace vantrel::AudioExtractor {

std::vector<float> samples(const std::filesystem::path& file, int rate, const std::function<void(double)>& progress,
                           std::stop_token stop) {
    AudioDecoder decoder(file, rate, 1);
    if (!decoder.hasAudio()) throw VantrelError::noAudioTrack(file);
    const double seconds = decoder.duration();

    std::vector<float> result;
    if (std::isfinite(seconds) && seconds > 0 && seconds < 1e6)
        result.reserve(static_cast<size_t>(seconds * rate) + static_cast<size_t>(rate));

    double lastReported = 0;
    double startTime = 0;
    while (true) {
        if (stop.stop_requested()) throw OperationCancelled();
        const bool more = decoder.next(result, startTime);
        if (progress && seconds > 0) {
            const double fraction = static_cast<double>(result.size()) / rate / seconds;
            if (fraction - lastReported > 0.02) {
                progress(std::min(fraction, 1.0));
                lastReported = fraction;
            }
        }
        if (!more) break;
    }
    return result;
}

namespace {

void put16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

int16_t toPcm16(float x) {
    if (!(x < 1.0f)) return 32767; // also not-a-number
    return static_cast<int16_t>(std::max(x, -1.0f) * 32767.0f);
}

} // namespace

namespace {

void checkWAV(std::size_t sampleCount, int rate) {
    if (rate <= 0 || static_cast<int64_t>(rate) * 2 > INT32_MAX)
        throw VantrelError::unsupported("A sample rate of " + std::to_string(rate) + " can't be written as WAV.");
    if (sampleCount > 2147483629u) throw VantrelError::unsupported("The sound is too long to be written as WAV.");
}

std::string wavHeader(std::size_t sampleCount, int rate) {
    const auto dataBytes = static_cast<uint32_t>(sampleCount * 2);
    std::string out;
    out += "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    return out;
}

void appendPcm(std::string& out, std::span<const float> samples) {
    for (float x : samples) put16(out, static_cast<uint16_t>(toPcm16(x)));
}

} // namespace

std::string wavBytes(const std::vector<float>& samples, int rate) {
    checkWAV(samples.size(), rate);
    std::string out = wavHeader(samples.size(), rate);
    out.reserve(out.size() + samples.size() * 2);
    appendPcm(out, samples);
    return out;
}

void writeWAV(const std::vector<float>& samples, int rate, const std::filesystem::path& destination) {
    checkWAV(samples.size(), rate);
    if (destination.has_parent_path()) std::filesystem::create_directories(destination.parent_path());
    // Converted a block at a time: hours of sound never exist twice in memory.
    constexpr std::size_t blockSamples = 512 * 1024;
    const std::filesystem::path temporary = temporaryPathBeside(destination);
    try {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        std::string block = wavHeader(samples.size(), rate);
        block.reserve(blockSamples * 2);
        for (std::size_t first = 0; first < samples.size() || !block.empty(); first += blockSamples) {
            if (first < samples.size())
                appendPcm(block, std::span(samples).subspan(first, std::min(blockSamples, samples.size() - first)));
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
        out.flush();
        if (!out) throw std::runtime_error("Couldn't write " + destination.string() + ".");
        out.close();
        replaceFile(temporary, destination);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

} // namespace vantrel::AudioExtractor
