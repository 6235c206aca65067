// Words from a recogniser's tokens and from a result's timed runs of text.
#include "Transcription/RunWords.h"
#include "Transcription/TokenWords.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {
// Prefix that marks a token as the start of a new word.
const std::string mark = "\xE2\x96\x81";  // ▁
}

TEST(TokenWords, MarkerOrSpaceOpensAWordOtherTokensExtendIt) {
    struct Case {
        const char* name;
        std::vector<TokenTiming> tokens;
        std::vector<RawWord> words;
    };
    // First case worked: "Hel" (0.0–0.2, 0.9) plus "lo" (0.2–0.4, 0.5) gives "Hello" 0.0–0.4 with
    // confidence 0.5, the smaller one. The double(0.5f) form matches the float-to-double widening
    // of token confidences, so the exact comparison holds.
    const Case cases[] = {
        {"marked tokens open, unmarked extend with the smaller confidence",
         {{mark + "Hel", 0.0, 0.2, 0.9f}, {"lo", 0.2, 0.4, 0.5f}, {mark + "world", 0.5, 0.9, 0.8f}},
         {{"Hello", 0.0, 0.4, double(0.5f)}, {"world", 0.5, 0.9, double(0.8f)}}},
        {"a leading space opens a word too", {{"a", 0, 1, 1}, {" b", 1, 2, 1}}, {{"a", 0, 1, 1.0}, {"b", 1, 2, 1.0}}},
        {"the first token opens a word without a marker", {{"lo", 0.1, 0.2, 0.7f}}, {{"lo", 0.1, 0.2, double(0.7f)}}},
        {"a marker alone is dropped, so the next unmarked token extends",
         {{mark + "to", 0, 1, 1}, {mark, 1, 2, 1}, {"day", 2, 3, 0.25f}},
         {{"today", 0, 3, 0.25}}},
        {"markers inside are removed and blanks trimmed", {{mark + " x" + mark + "y\t", 0, 1, 1}}, {{"xy", 0, 1, 1.0}}},
        {"no tokens, no words", {}, {}},
    };
    // Each case is checked on its own, and its name is printed when it fails.
    for (const Case& c : cases) EXPECT_EQ(wordsFromTokens(c.tokens), c.words) << c.name;
}

// A Range is a start and a duration: "," at R{0.5, 0.1} ends at 0.6, which becomes the end of
// "Hello,". A glued word keeps its first run's confidence, 0.9, unlike the smaller-confidence rule
// of tokens.
TEST(RunWords, RunsShareTheirTimeAndGlueContinuations) {
    using R = TimedRun::Range;
    struct Case {
        const char* name;
        std::vector<TimedRun> runs;
        std::vector<RawWord> words;
    };
    const Case cases[] = {
        {"punctuation glues onto the word before",
         {{" Hello", R{0.0, 0.5}, 0.9}, {",", R{0.5, 0.1}, 0.8}, {" world", R{0.7, 0.5}, 0.7}, {".", R{1.2, 0.1}, 0.6}},
         {{"Hello,", 0.0, 0.6, 0.9}, {"world.", 0.7, 1.3, 0.7}}},
        {"a run without a leading blank continues the word",
         {{" don", R{1.0, 0.2}, 0.9}, {"\xE2\x80\x99t", R{1.2, 0.1}, 0.5}},
         {{"don\xE2\x80\x99t", 1.0, 1.3, 0.9}}},
        {"a run's time is shared out evenly", {{" two words", R{1.0, 1.0}, std::nullopt}},
         {{"two", 1.0, 1.5, std::nullopt}, {"words", 1.5, 2.0, std::nullopt}}},
        {"runs without a time range are skipped", {{" lost", std::nullopt, 1.0}, {" kept", R{2, 1}, 1.0}},
         {{"kept", 2, 3, 1.0}}},
        {"the first run opens a word even without a blank", {{"first", R{0, 1}, 1.0}}, {{"first", 0, 1, 1.0}}},
        {"a blank run adds nothing", {{" a", R{0, 1}, 1.0}, {"  ", R{1, 1}, 1.0}, {" b", R{2, 1}, 1.0}},
         {{"a", 0, 1, 1.0}, {"b", 2, 3, 1.0}}},
    };
    // Even sharing, worked: " two words" at R{1.0, 1.0} splits into two words of 0.5 s each,
    // 1.0–1.5 and 1.5–2.0. A run without a confidence leaves the word's confidence empty.
    for (const Case& c : cases) EXPECT_EQ(wordsFromRuns(c.runs), c.words) << c.name;
    // Each result is built on its own: its first run never glues onto an earlier result.
    EXPECT_EQ(wordsFromRuns({{"s", R{3, 1}, 1.0}}), (std::vector<RawWord>{{"s", 3, 4, 1.0}}));
}
