#pragma once
// Assembling words from one recognition result given as runs of text, each
// with the stretch of audio it covers: a run's time is shared out evenly over
// its whitespace-separated pieces, and a piece that continues a word (no blank
// before it, or punctuation alone) is glued onto the word before it.

#include "Transcription/RawWord.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct TimedRun {
    struct Range {
        double start = 0;     // seconds
        double duration = 0;  // seconds
        bool operator==(const Range&) const = default;
    };
    std::string text;
    std::optional<Range> range;  // runs without one carry no words
    std::optional<double> confidence;

    bool operator==(const TimedRun&) const = default;
};

// The words of one result, built on their own (never glued onto an earlier result).
std::vector<RawWord> wordsFromRuns(const std::vector<TimedRun>& runs);

} // namespace vantrel
