#pragma once
// Turns what the speech engines deliver into the transcript document: cleans
// and orders the words, gives each a speaker, keeps the most talkative
// speakers, marks fillers, sums talk time and takes the pauses.

#include "Model/Loudness.h"
#include "Model/TimeSpan.h"
#include "Model/Transcript.h"
#include "Transcription/RawWord.h"
#include "Transcription/SpeakerTurn.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::TranscriptBuilder {

// The shortest gap between words that counts as a silence.
inline constexpr double minSilence = 0.3;

// Lower-cased, trimmed of punctuation and blanks at both ends.
std::string normalised(std::string_view text);

// Words and turns in any order; `maxSpeakers` is the most speakers kept (a
// negative number keeps none, like 0). Without `audioSilences` the pauses are
// the gaps between words.
Transcript build(const std::vector<RawWord>& words, const std::vector<SpeakerTurn>& turns, double duration,
                 const std::string& language, const std::string& engine, int maxSpeakers,
                 const std::optional<std::vector<TimeSpan>>& audioSilences = std::nullopt,
                 const std::optional<Loudness>& loudness = std::nullopt);

} // namespace vantrel::TranscriptBuilder
