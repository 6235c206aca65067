#pragma once
// The sound of a render in memory: interleaved stereo 32-bit floats at 48 kHz.
// Read per source stretch, cut to the kept spans, bleeped, joined with the
// bumpers' sound and streamed into the AAC encoder.

#include "Media/FrameDuration.h"
#include "Model/TimeSpan.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vantrel {

struct AudioTrack {
    static constexpr int sampleRate = 48000;
    static constexpr int channels = 2;

    enum class Censor { bleep, mute };

    std::vector<float> samples; // left, right, left, right, ...

    bool operator==(const AudioTrack&) const = default;

    int64_t frameCount() const { return static_cast<int64_t>(samples.size() / 2); }
    double duration() const { return static_cast<double>(frameCount()) / sampleRate; }

    static AudioTrack silence(int64_t frames);

    // Exactly floor(max(end - start, 0) x 48000) frames of the file's sound over
    // the span, silence where it has none (no audio track is no error). Sound
    // that begins late keeps its place. Errors: MediaError for an unreadable
    // file, VantrelError readerFailed when decoding won't start; a failure
    // part-way leaves silence for the rest.
    static AudioTrack read(const std::filesystem::path& file, const TimeSpan& span);

    // The spans (in the track's own time, in the order given) joined, each
    // piece faded in and out over up to 384 frames.
    AudioTrack cut(const std::vector<TimeSpan>& keeping) const;

    // Replaces the span's sound by a 1 kHz tone at 0.18 (bleep) or silence.
    void censor(const TimeSpan& span, Censor mode);

    void append(const AudioTrack& other);

    // Trimmed, or padded with silence, to exactly `frames`.
    void fit(int64_t frames);

    // Joins parts that each last a whole number of video frames (intro, clip,
    // outro): each part's sound is fitted to exactly its frames' stretch of the
    // 48 kHz timeline, so every part's picture and sound start together.
    struct Part {
        const AudioTrack* sound;
        int64_t videoFrames;
    };
    static AudioTrack joined(const std::vector<Part>& parts, FrameDuration frameDuration);
};

} // namespace vantrel
