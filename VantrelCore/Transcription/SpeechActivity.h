#pragma once
// Which 10 ms hops of 16 kHz mono audio hold speech, and how loud every hop is.
// The pipeline takes the transcript's silences from it and pulls the edges of
// recognised words onto actual speech; the loudness track is built from `energy`.

#include "Model/TimeSpan.h"
#include "Transcription/RawWord.h"
#include "Transcription/SampleSource.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantrel {

class SpeechActivity {
public:
    static constexpr double hop = 0.01;

    // `sampleRate` must be at least 100 Hz so that a hop holds a sample.
    SpeechActivity(std::span<const float> samples, int sampleRate);
    // Reads the sound a stretch at a time.
    SpeechActivity(const SampleSource& samples, int sampleRate);

    const std::vector<bool>& frames() const { return frames_; }
    const std::vector<float>& energy() const { return energy_; }  // dBFS per hop, -100 for digital silence

    bool isSpeech(double time) const;
    double speechRatio(const TimeSpan& span) const;  // share of speech hops, 0 to 1
    double speech(const TimeSpan& span) const;       // seconds of speech
    std::vector<TimeSpan> silences(double minimum) const;

    // Moves word edges that lie on silence onto the speech inside the word.
    // Without pauses, the activity's own silences of at least 0.15 s are used.
    std::vector<RawWord> tighten(const std::vector<RawWord>& words,
                                 const std::optional<std::vector<TimeSpan>>& pauses = std::nullopt) const;

private:
    std::int64_t hopIndex(double time) const;  // t / hop truncated, clamped to [0, hop count]
    std::int64_t speechHops(std::int64_t from, std::int64_t to) const;

    std::vector<bool> frames_;
    std::vector<float> energy_;
    std::vector<std::int64_t> speechBefore_;  // speech hops before hop k, for O(1) ratios
};

} // namespace vantrel
