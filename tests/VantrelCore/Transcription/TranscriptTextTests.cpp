/*
 * Checks how TranscriptText turns a Transcript into readable text. timestamp formats seconds as
 * minutes, seconds and hundredths, adding an hours field from one hour up. render groups
 * consecutive words of one speaker into lines stamped with the first word's time, adds pause
 * notes, and can keep only the words of a span.
 */
#include "Transcription/TranscriptText.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

Transcript::Word word(std::string text, double start, double end, std::optional<std::string> speaker) {
    Transcript::Word w;
    w.text = std::move(text);
    w.start = start;
    w.end = end;
    w.speaker = std::move(speaker);
    return w;
}

Transcript transcriptOf(std::vector<Transcript::Word> words) {
    Transcript t;
    t.language = "en-US";
    t.engine = "pocketsphinx";
    t.words = std::move(words);
    return t;
}

} // namespace

TEST(TranscriptText, Timestamps) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Rounding to hundredths comes before the split into fields, so 59.996 carries over to
    // 01:00.00 while 3599.994 stays 59:59.99. Negative input shows as zero, and hours are not
    // zero-padded.
    const Case cases[] = {
        {75.5, "01:15.50"},     {3725.25, "1:02:05.25"}, {59.5, "00:59.50"}, {-3, "00:00.00"},
        {0, "00:00.00"},        {59.996, "01:00.00"},    {3599.996, "1:00:00.00"}, {3599.994, "59:59.99"},
        {36000, "10:00:00.00"}, {0.004, "00:00.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(TranscriptText::timestamp(c.seconds), c.text) << c.seconds;
}

TEST(TranscriptText, LinesPerSpeakerWithPauseNotes) {
    struct Case {
        const char* name;
        std::vector<Transcript::Word> words;
        std::string text;
    };
    // A gap of at least 1 s adds a note with one decimal after the earlier word. A change of
    // speaker starts a new line. Words with no speaker go on a line labelled "?".
    const Case cases[] = {
        {"empty", {}, ""},
        {"a pause before a change of speaker ends the earlier line",
         {word("Hi", 1.0, 1.4, "S1"), word("there", 1.5, 2.0, "S1"), word("Yes", 3.2, 3.6, "S2")},
         "[00:01.00] S1: Hi there (pause 1.2 s)\n[00:03.20] S2: Yes"},
        {"0.99 s gives no note, exactly 1 s gives 1.0",
         {word("a", 0, 1, "S1"), word("b", 1.99, 2, "S1"), word("c", 3, 3.5, "S1")},
         "[00:00.00] S1: a b (pause 1.0 s) c"},
        {"words without a speaker share one ? line", {word("a", 0, 1, {}), word("b", 1, 2, {}), word("c", 2, 3, "S1")},
         "[00:00.00] ?: a b\n[00:02.00] S1: c"},
        {"a late run", {word("late", 3725.25, 3726, "S2")}, "[1:02:05.25] S2: late"},
    };
    for (const Case& c : cases) EXPECT_EQ(TranscriptText::render(transcriptOf(c.words)), c.text) << c.name;
}

TEST(TranscriptText, OnlyTheWordsOfASpan) {
    const Transcript t = transcriptOf({word("one", 1, 2, "S1"), word("two", 5, 6, "S1"), word("three", 9, 10, "S2")});
    // "three" runs from 9 to 10 and so ends past the span's 9.6, yet it is kept. "one" lies wholly
    // before the span and is dropped.
    EXPECT_EQ(TranscriptText::render(t, TimeSpan{4, 9.6}), "[00:05.00] S1: two (pause 3.0 s)\n[00:09.00] S2: three");
    EXPECT_EQ(TranscriptText::render(t, TimeSpan{2.5, 4}), "");
}
