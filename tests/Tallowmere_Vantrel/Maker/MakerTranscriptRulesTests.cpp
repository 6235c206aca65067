// The maker transcript's rules: speaker turns, the marks of a word, the
// active turn, speaker colours and names, and what clicks, Shift-clicks and
// the word menu make of the clip.

#include "../PipelineFixtures.h"
#include "Maker/MakerTranscriptRules.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::MakerText;

namespace {

Transcript::Word word(const char* text, double start, double end, std::optional<std::string> speaker) {
    Transcript::Word w;
    w.text = text;
    w.start = start;
    w.end = end;
    w.speaker = std::move(speaker);
    return w;
}

// Ana, then Ben with a pause of exactly 4 s and then one of 4.01 s, two
// words nobody said, and a speaker the list doesn't know.
Transcript talk() {
    Transcript transcript;
    transcript.speakers = {{"S1", "Ana", 1}, {"S2", "Ben", 1}};
    transcript.words = {word("a", 0, 0.4, "S1"),     word("b", 0.5, 0.9, "S1"),  word("c", 1.0, 1.5, "S2"),
                        word("d", 5.5, 5.75, "S2"),  word("e", 9.76, 10, "S2"), word("f", 10.5, 10.9, std::nullopt),
                        word("g", 11, 11.4, std::nullopt), word("h", 12, 12.4, "S9")};
    return transcript;
}

} // namespace

TEST(MakerTranscriptRules, TurnsSplitOnSpeakerChangesAndLongPauses) {
    const std::vector<Turn> expected = {
        {0, "S1", 0, 2},
        {1.0, "S2", 2, 2},          // 4 s between c and d keeps one turn
        {9.76, "S2", 4, 1},         // 4.01 s splits
        {10.5, std::nullopt, 5, 2}, // two absent speakers are one
        {12, "S9", 7, 1},
    };
    EXPECT_EQ(turns(talk()), expected);
    EXPECT_TRUE(turns(Transcript{}).empty());
}

TEST(MakerTranscriptRules, SpeakerColoursAndNamesFallBackToTheFirst) {
    Transcript transcript = talk();
    EXPECT_EQ(colourIndex(transcript, "S1"), 0);
    EXPECT_EQ(colourIndex(transcript, "S2"), 1);
    EXPECT_EQ(colourIndex(transcript, std::nullopt), 0);
    EXPECT_EQ(colourIndex(transcript, "S9"), 0);
    for (int i = 3; i <= 5; ++i) transcript.speakers.push_back({"S" + std::to_string(i), "", 0});
    EXPECT_EQ(colourIndex(transcript, "S4"), 3);
    EXPECT_EQ(colourIndex(transcript, "S5"), 0); // the fifth speaker wears the first colour again

    EXPECT_EQ(speakerLabel(&transcript, "S2"), "Ben");
    EXPECT_EQ(speakerLabel(&transcript, std::nullopt), "Speaker");
    EXPECT_EQ(speakerLabel(&transcript, "S9"), "Speaker");
    EXPECT_EQ(speakerLabel(&transcript, "S3"), "Speaker"); // listed without a name
    EXPECT_EQ(speakerLabel(nullptr, "S1"), "Speaker");
}

TEST(MakerTranscriptRules, TheActiveTurnIsTheLastOneReached) {
    const auto list = turns(talk());
    EXPECT_EQ(activeTurn(list, -0.5), std::nullopt);
    EXPECT_EQ(activeTurn(list, 0), 0u);
    EXPECT_EQ(activeTurn(list, 0.98), 0u);
    EXPECT_EQ(activeTurn(list, 0.995), 1u); // reached 0.01 s early
    EXPECT_EQ(activeTurn(list, 100), 4u);
    EXPECT_EQ(activeTurn({}, 3), std::nullopt);
}

TEST(MakerTranscriptRules, WordMarksFollowTheClipThePlayheadAndTheAnchor) {
    struct Case {
        double start, end, time;
        int flags;
    };
    const TimeSpan span{2, 5};
    const std::optional<double> anchor = 3.0;
    const Case cases[] = {
        {1.9, 2.1, 0, insideClip | leadingEdge}, // midpoint on the start: inside
        {4.8, 5.2, 0, 0},                        // midpoint on the end: outside
        {4.5, 4.9, 0, insideClip | trailingEdge},
        {2.5, 2.7, 0, insideClip},               // 0.5 s from the start: no marker
        {3.0, 3.4, 0, insideClip | anchored},
        {6, 6.4, 6, atPlayhead},
        {6, 6.4, 6.45, atPlayhead},              // marked until 0.08 s after its end
        {6, 6.4, 6.5, 0},
        {6, 6.4, 5.99, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordFlags(c.start, c.end, span, c.time, anchor), c.flags) << c.start << " at " << c.time;
    EXPECT_EQ(wordFlags(3.0, 3.4, span, 0, std::nullopt), insideClip);
}

TEST(MakerTranscriptRules, ClicksAnchorAndShiftClicksSetTheClip) {
    const Transcript transcript = test::timedTranscript(40); // w6 3.0–3.4, w10 5.0–5.4
    const TimeSpan span{10, 20};

    const Click plain = click(span, std::nullopt, 3.0, 3.4, false, &transcript);
    EXPECT_EQ(plain.span, span);
    EXPECT_EQ(plain.anchor, 3.0);
    EXPECT_EQ(plain.seekTo, 3.0);
    // Shift without an anchor is a plain click.
    EXPECT_EQ(click(span, std::nullopt, 3.0, 3.4, true, &transcript).anchor, 3.0);
    // A plain click with an anchor moves the anchor.
    EXPECT_EQ(click(span, 3.0, 5.0, 5.4, false, &transcript).anchor, 5.0);

    const Click forward = click(span, 3.0, 5.0, 5.4, true, &transcript);
    EXPECT_EQ(forward.span, (TimeSpan{3.0, 5.4}));
    EXPECT_EQ(forward.anchor, std::nullopt);
    EXPECT_EQ(forward.seekTo, std::nullopt);
    // Before the anchor: from this word to the end of the anchor word.
    EXPECT_EQ(click(span, 5.0, 2.0, 2.4, true, &transcript).span, (TimeSpan{2.0, 5.4}));
    // An anchor no word starts at, or no transcript: the anchor is its own end.
    EXPECT_EQ(click(span, 3.1, 1.0, 1.4, true, &transcript).span, (TimeSpan{1.0, 3.1}));
    EXPECT_EQ(click(span, 3.0, 1.0, 1.4, true, nullptr).span, (TimeSpan{1.0, 3.0}));
}

TEST(MakerTranscriptRules, TheWordMenuKeepsASecondBetweenTheEdges) {
    const TimeSpan span{10, 20};
    EXPECT_EQ(startHere(span, 18.9), (TimeSpan{18.9, 20}));
    EXPECT_EQ(startHere(span, 2), (TimeSpan{2, 20}));
    EXPECT_EQ(startHere(span, 19), std::nullopt);
    EXPECT_EQ(startHere(span, 25), std::nullopt);
    EXPECT_EQ(endHere(span, 11.1), (TimeSpan{10, 11.1}));
    EXPECT_EQ(endHere(span, 40), (TimeSpan{10, 40}));
    EXPECT_EQ(endHere(span, 11), std::nullopt);
    EXPECT_EQ(endHere(span, 5), std::nullopt);
}
