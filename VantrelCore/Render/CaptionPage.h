#pragma once
// Caption pages: the short groups of words shown together while a clip plays,
// in the clip's output time.

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct CaptionWord {
    std::string text;  // as displayed: trimmed, maybe censored and upper-cased
    double start = 0;  // output seconds
    double end = 0;    // output seconds, at least start + 0.05
    std::optional<std::string> speaker;
    bool emphasised = false;
    std::optional<std::string> emoji;

    bool operator==(const CaptionWord&) const = default;
};

struct CaptionPage {
    std::vector<CaptionWord> words;  // never empty, by ascending start
    double start = 0;
    double end = 0;

    bool operator==(const CaptionPage&) const = default;

    // The words' texts joined by single blanks.
    std::string text() const;
    // The word being spoken at an output time: the last one that has started
    // (with 1 ms of slack); none before the first word.
    std::optional<std::size_t> activeWord(double time) const;
};

} // namespace vantrel
