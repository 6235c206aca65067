/*
 * Builds and edits an in-memory stereo track in which frame i is the float pair at indices 2i and
 * 2i+1. read decodes a span of a file and lines its first decoded piece up with the span's start.
 * cut and censor turn times into frame indices with frameIndex, and joined lays parts end to end
 * on an audio timeline derived from whole video frames.
 */
#include "Render/AudioTrack.h"

#include "Media/AudioDecoder.h"
#include "Media/VantrelError.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel {

AudioTrack AudioTrack::silence(int64_t frames) {
    AudioTrack track;
    track.samples.assign(static_cast<size_t>(std::max<int64_t>(frames, 0)) * 2, 0.0f);
    return track;
}

namespace {

// Floors seconds to a 48 kHz frame index, so 1.5 s gives 72000. NaN gives 0, and values beyond
// about ±9e15 are clamped to a quarter of the int64 range so that sums and differences of two
// indices stay in range.
int64_t frameIndex(double seconds) {
    const double frames = std::floor(seconds * AudioTrack::sampleRate);
    if (!(frames > -9e15)) return std::isnan(frames) ? 0 : INT64_MIN / 4;
    if (frames > 9e15) return INT64_MAX / 4;
    return static_cast<int64_t>(frames);
}

} // namespace

AudioTrack AudioTrack::read(const std::filesystem::path& file, const TimeSpan& span) {
    const double length = span.duration();
    const int64_t want = static_cast<int64_t>(std::floor(length * sampleRate));
    AudioTrack track;
    AudioDecoder decoder(file, sampleRate, channels);
    // A file without audio, or an empty or reversed span, gives max(want, 0) frames of silence.
    if (!decoder.hasAudio() || want <= 0) return silence(want);

    const size_t wanted = static_cast<size_t>(want) * 2;
    track.samples.reserve(wanted + 4096);
    decoder.seek(span.start);
    std::vector<float> piece;
    bool first = true;
    int64_t dropFrames = 0; // sound before the span's start, decoded from the seek point
    try {
        while (track.samples.size() < wanted) {
            piece.clear();
            double startTime = 0;
            const bool more = decoder.next(piece, startTime);
            if (!piece.empty()) {
                // The decoder's first piece may start off the span. If it starts 0.5 s late, 24000
                // frames of silence lead the track; if it starts 0.5 s early, the first 24000
                // decoded frames are dropped across this piece and later ones.
                if (first) {
                    first = false;
                    const int64_t offset = frameIndex(startTime - span.start);
                    if (offset > 0) track.samples.resize(std::min(wanted, static_cast<size_t>(offset) * 2), 0.0f);
                    else dropFrames = -offset;
                }
                size_t from = 0;
                if (dropFrames > 0) {
                    const int64_t inPiece = static_cast<int64_t>(piece.size() / 2);
                    const int64_t dropped = std::min(dropFrames, inPiece);
                    from = static_cast<size_t>(dropped) * 2;
                    dropFrames -= dropped;
                }
                track.samples.insert(track.samples.end(), piece.begin() + static_cast<std::ptrdiff_t>(from), piece.end());
            }
            if (!more) break;
        }
    } catch (const VantrelError&) {
        // What was read stays; the rest is silence.
    }
    // Pieces can overshoot the wanted length and a failure leaves the track short, so it is
    // trimmed or padded to exactly `want` frames.
    track.fit(want);
    return track;
}

AudioTrack AudioTrack::cut(const std::vector<TimeSpan>& keeping) const {
    AudioTrack result;
    const int64_t count = frameCount();
    for (const TimeSpan& span : keeping) {
        const int64_t s = std::max<int64_t>(frameIndex(span.start), 0);
        const int64_t e = std::min<int64_t>(frameIndex(span.end), count);
        if (e <= s) continue;
        const size_t base = result.samples.size();
        result.samples.insert(result.samples.end(), samples.begin() + s * 2, samples.begin() + e * 2);
        const int64_t n = e - s;
        // Each end ramps over min(n/2, 384) frames at gain k/384. A 100-frame piece therefore
        // fades over 50 frames at each end, and no frame reaches full gain.
        if (n >= 2) {
            const int64_t ramp = std::min<int64_t>(n / 2, 384);
            for (int64_t k = 0; k < ramp; ++k) {
                const float gain = static_cast<float>(k) / 384.0f;
                float* head = result.samples.data() + base + k * 2;
                float* tail = result.samples.data() + base + (n - 1 - k) * 2;
                head[0] *= gain;
                head[1] *= gain;
                tail[0] *= gain;
                tail[1] *= gain;
            }
        }
    }
    return result;
}

void AudioTrack::censor(const TimeSpan& span, Censor mode) {
    const int64_t s = std::max<int64_t>(frameIndex(span.start), 0);
    // Both ends are clamped to the track, so a span outside it changes nothing.
    const int64_t e = std::min<int64_t>(frameCount(), frameIndex(span.end));
    // The tone's phase from the index within one period: a float of the whole
    // index loses the low bits minutes into a clip and the tone turns to noise.
    constexpr int64_t period = sampleRate / 1000;
    for (int64_t i = s; i < e; ++i) {
        const double phase = 2 * std::numbers::pi * static_cast<double>(i % period) / period;
        const float v = mode == Censor::bleep ? static_cast<float>(std::sin(phase) * 0.18) : 0.0f;
        samples[static_cast<size_t>(i) * 2] = v;
        samples[static_cast<size_t>(i) * 2 + 1] = v;
    }
}

void AudioTrack::append(const AudioTrack& other) {
    samples.insert(samples.end(), other.samples.begin(), other.samples.end());
}

void AudioTrack::fit(int64_t frames) {
    samples.resize(static_cast<size_t>(std::max<int64_t>(frames, 0)) * 2, 0.0f);
}

AudioTrack AudioTrack::joined(const std::vector<Part>& parts, FrameDuration frameDuration) {
    AudioTrack result;
    int64_t videoFrame = 0;
    for (const Part& part : parts) {
        // Bounds come from the running total of video frames rather than from per-part lengths
        // added up, so each part starts exactly where the previous one ended.
        const int64_t from = frameDuration.audioFrameAt(videoFrame);
        videoFrame += std::max<int64_t>(part.videoFrames, 0);
        const int64_t to = frameDuration.audioFrameAt(videoFrame);
        // A part without sound becomes silence of its full stretch.
        AudioTrack piece = part.sound ? *part.sound : AudioTrack{};
        piece.fit(to - from);
        result.append(piece);
    }
    return result;
}

} // namespace vantrel
