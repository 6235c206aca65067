/*
 * Both readers drive an AudioDecoder set to mono at the asked rate until next() reports the end.
 * They check the stop token before each piece and throw OperationCancelled on a request. stream()
 * hands each piece to the sink and keeps only a count, while samples() lets the decoder append
 * straight into one growing vector. The WAV helpers validate with wav::check first, then build the
 * bytes in memory or write them through WavFileWriter.
 */
#include "Media/AudioExtractor.h"

#include "Media/AudioDecoder.h"
#include "Media/MediaError.h"
#include "Media/VantrelError.h"
#include "Media/WavFileWriter.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>

namespace vantrel::AudioExtractor {

std::size_t stream(const std::filesystem::path& file, int rate, const std::function<void(std::span<const float>)>& sink,
                   const std::function<void(double)>& progress, std::stop_token stop) {
    AudioDecoder decoder(file, rate, 1);
    if (!decoder.hasAudio()) throw VantrelError::noAudioTrack(file);
    const double seconds = decoder.duration();

    std::vector<float> piece;
    std::size_t count = 0;
    double lastReported = 0;
    double startTime = 0;
    while (true) {
        if (stop.stop_requested()) throw OperationCancelled();
        piece.clear();
        const bool more = decoder.next(piece, startTime);
        // Empty pieces never reach the sink; the resampler's tail arrives with the final call,
        // whose result is false, and is still handed over and counted.
        if (!piece.empty()) sink(piece);
        count += piece.size();
        if (progress && seconds > 0) {
            // At 16000 Hz over 100 s, 32000 samples give 0.02, which is not reported because the
            // step must be strictly larger, and 48000 give 0.03. The cap at 1 covers sound running
            // past the container's duration.
            const double fraction = static_cast<double>(count) / rate / seconds;
            if (fraction - lastReported > 0.02) {
                progress(std::min(fraction, 1.0));
                lastReported = fraction;
            }
        }
        if (!more) break;
    }
    return count;
}

std::vector<float> samples(const std::filesystem::path& file, int rate, const std::function<void(double)>& progress,
                           std::stop_token stop) {
    AudioDecoder decoder(file, rate, 1);
    if (!decoder.hasAudio()) throw VantrelError::noAudioTrack(file);
    const double seconds = decoder.duration();

    std::vector<float> result;
    // The reservation is the stated length plus one second, made only for a finite duration under
    // 1e6 s, so an absurd duration can't cause a huge allocation.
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

std::string wavBytes(const std::vector<float>& samples, int rate) {
    wav::check(samples.size(), rate);
    std::string out = wav::header(samples.size(), rate);
    // Two bytes for each 16-bit sample after the header.
    out.reserve(out.size() + samples.size() * 2);
    wav::appendPcm(out, samples);
    return out;
}

void writeWAV(const std::vector<float>& samples, int rate, const std::filesystem::path& destination) {
    wav::check(samples.size(), rate);
    WavFileWriter writer(destination, rate);
    // Converted a block at a time: hours of sound never exist twice in memory.
    constexpr std::size_t blockSamples = 512 * 1024;
    // 1,000,000 samples go out as 524,288 and then 475,712; commit comes only after the last
    // block.
    for (std::size_t first = 0; first < samples.size(); first += blockSamples)
        writer.append(std::span(samples).subspan(first, std::min(blockSamples, samples.size() - first)));
    writer.commit();
}

} // namespace vantrel::AudioExtractor
