#pragma once
// The sound of a media file as one mono stream of floats (for transcription
// and loudness), and the 16-bit PCM WAV writer for such a stream.

#include <filesystem>
#include <functional>
#include <span>
#include <stop_token>
#include <vector>

namespace vantrel::AudioExtractor {

// The rate every caller uses.
inline constexpr int sampleRate = 16000;

// Decodes the first audio track, down-mixed to mono and resampled to
// `rate`. Progress (0 to 1) is reported in steps of more than 2 %, never at the
// end. No sound: VantrelError noAudioTrack; the decoder failing to start or
// failing midway: VantrelError readerFailed; an unreadable file: MediaError;
// a stop request: OperationCancelled at the next decoded piece.
std::vector<float> samples(const std::filesystem::path& file, int rate = sampleRate,
                           const std::function<void(double)>& progress = {}, std::stop_token stop = {});

// Decodes as `samples` does, but hands the sound to `sink` a piece at a time
// as it comes instead of keeping it; returns how many samples there were.
std::size_t stream(const std::filesystem::path& file, int rate, const std::function<void(std::span<const float>)>& sink,
                   const std::function<void(double)>& progress = {}, std::stop_token stop = {});

// The WAV file's bytes: 44-byte header, then each sample as 16-bit PCM
// (1 and above, or not a number, give 32767; -1 and below give -32767).
std::string wavBytes(const std::vector<float>& samples, int rate);

// Writes wavBytes atomically, creating missing folders. Streams too long for
// the format's 32-bit sizes, or a rate of 2^31 or more, are refused with
// VantrelError unsupported.
void writeWAV(const std::vector<float>& samples, int rate, const std::filesystem::path& destination);

} // namespace vantrel::AudioExtractor
