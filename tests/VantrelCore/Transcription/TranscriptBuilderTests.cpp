#include "Transcription/TranscriptBuilder.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

std::vector<std::optional<std::string>> speakersOf(const Transcript& t) {
    std::vector<std::optional<std::string>> result;
    for (const auto& w : t.words) result.push_back(w.speaker);
    return result;
}

using Speakers = std::vector<std::optional<std::string>>;

} // namespace

TEST(TranscriptBuilder, KeepsTheMostTalkativeSpeakersAndFillsGaps) {
    // Raw labels with 50, 120 and 30 s of turns; two are kept.
    const std::vector<SpeakerTurn> turns{{"a", 0, 50}, {"c", 50, 80}, {"b", 80, 200}};
    const std::vector<RawWord> words{{"x", 10, 11}, {"y", 60, 61}, {"z", 100, 101}};
    const Transcript t = TranscriptBuilder::build(words, turns, 200, "en-US", "pocketsphinx", 2);
    ASSERT_EQ(t.speakers.size(), 2u);
    EXPECT_EQ(t.speakers[0], (Transcript::Speaker{"S1", "Speaker 1", 1.0}));
    EXPECT_EQ(t.speakers[1], (Transcript::Speaker{"S2", "Speaker 2", 2.0}));  // its own word and the gap-filled one
    // "y" lies in the dropped label's turn and takes the speaker of the word before it.
    EXPECT_EQ(speakersOf(t), (Speakers{"S2", "S2", "S1"}));
    EXPECT_EQ(t.version, 1);
    EXPECT_EQ(t.language, "en-US");
    EXPECT_EQ(t.engine, "pocketsphinx");

    // At the very start, a run without a speaker takes the first speaker found.
    const Transcript early = TranscriptBuilder::build({{"y", 60, 61}, {"z", 100, 101}}, turns, 200, "en", "e", 2);
    EXPECT_EQ(speakersOf(early), (Speakers{"S1", "S1"}));

    // Nobody kept: no speakers at all.
    for (int most : {0, -1}) {
        const Transcript none = TranscriptBuilder::build(words, turns, 200, "en", "e", most);
        EXPECT_TRUE(none.speakers.empty());
        EXPECT_EQ(speakersOf(none), (Speakers{std::nullopt, std::nullopt, std::nullopt}));
    }
    // No turns (diarization off): no speakers, no word has one.
    const Transcript alone = TranscriptBuilder::build(words, {}, 200, "en", "e", 4);
    EXPECT_TRUE(alone.speakers.empty());
    EXPECT_EQ(speakersOf(alone), (Speakers{std::nullopt, std::nullopt, std::nullopt}));
    // A kept speaker no word ended up with is still listed, with talk time 0.
    const Transcript silent = TranscriptBuilder::build({{"x", 10, 11}}, {{"a", 0, 50}, {"b", 100, 120}}, 200, "en", "e", 2);
    ASSERT_EQ(silent.speakers.size(), 2u);
    EXPECT_EQ(silent.speakers[1].talkTime, 0);
}

TEST(TranscriptBuilder, SpeakerRuleByOverlapThenNearness) {
    const std::vector<SpeakerTurn> turns{{"b", 5.0, 6.0}, {"a", 1.0, 2.0}, {"c", 9.0, 9.5}};
    struct Case {
        const char* name;
        RawWord word;
        std::optional<std::string> label;  // the raw label, before ids
    };
    const Case cases[] = {
        {"overlapping one turn", {"w", 1.75, 2.25}, "a"},
        {"overlap wins over nearness", {"w", 4.95, 5.1}, "b"},
        {"0.3 s after one, 0.4 s before the next: the first", {"w", 2.3, 4.6}, "a"},
        {"0.5 s from every turn: none", {"w", 7.0, 8.5}, std::nullopt},
        {"just under 0.5 s away: found", {"w", 6.49, 6.6}, "b"},
    };
    for (const Case& c : cases) {
        const Transcript t =
            TranscriptBuilder::build({c.word}, turns, 20, "en", "e", 3);
        // Ids follow total turn time: a and b have 1 s, c 0.5 s; equal totals keep first appearance (b, a).
        std::optional<std::string> expected;
        if (c.label == "b") expected = "S1";
        if (c.label == "a") expected = "S2";
        if (c.label == "c") expected = "S3";
        EXPECT_EQ(t.words.at(0).speaker, expected) << c.name;
    }
    // A word overlapping two turns by 0.25 s each.
    const Transcript both = TranscriptBuilder::build({{"w", 1.75, 5.25}}, {{"x", 0, 2.0}, {"y", 5.0, 9}}, 20, "en", "e", 2);
    EXPECT_EQ(both.words[0].speaker, "S2");  // x is shorter, so S2; it starts first, so it wins
}

TEST(TranscriptBuilder, CleansWordsAndMarksFillers) {
    const std::vector<RawWord> raw{
        {"Um,", 3.0, 3.2},         {"UH-HUH.", 4.0, 4.3},    {"hmmm", 5.0, 5.2},  {" ", 6.0, 6.1},
        {".", 7.0, 7.1},            {"late", 12.5, 12.4},      {"point", 12.0, 12.0, 0.12345},
        {"first", 1.00049, 1.5004, 0.9996},
    };
    const Transcript t = TranscriptBuilder::build(raw, {}, 20.0004, "en", "e", 2);
    std::vector<std::string> texts;
    for (const auto& w : t.words) texts.push_back(w.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "Um,", "UH-HUH.", "hmmm", ".", "point"}));
    EXPECT_EQ(t.words[0].start, 1.0);  // millisecond values
    EXPECT_EQ(t.words[0].end, 1.5);
    EXPECT_EQ(t.words[0].confidence, 1.0);
    EXPECT_EQ(t.words[1].filler, true);
    EXPECT_EQ(t.words[2].filler, true);
    EXPECT_EQ(t.words[3].filler, std::nullopt);  // an extra letter is no filler
    EXPECT_EQ(t.words[4].filler, std::nullopt);
    EXPECT_EQ(t.words[5].start, 12.0);  // a word lasts at least 10 ms
    EXPECT_EQ(t.words[5].end, 12.01);
    EXPECT_EQ(t.words[5].confidence, 0.123);
    EXPECT_EQ(t.duration, 20.0);
    EXPECT_EQ(TranscriptBuilder::normalised("\t\xC2\xA0\xE2\x80\x9CUh-Huh!\xE2\x80\x9D "), "uh-huh");
}

TEST(TranscriptBuilder, SilencesFromTheAudioOrBetweenWords) {
    struct Case {
        const char* name;
        std::vector<RawWord> words;
        double duration;
        std::optional<std::vector<TimeSpan>> audio;
        std::vector<TimeSpan> expected;
    };
    const Case cases[] = {
        {"short gaps are not silences", {{"a", 1.0, 1.5}, {"b", 1.7, 2.0}}, 2.2, std::nullopt, {{0, 1.0}}},
        {"gaps between and after", {{"a", 0.1, 0.5}, {"b", 0.9, 1.0}}, 1.5, std::nullopt, {{0.5, 0.9}, {1.0, 1.5}}},
        {"no words, long source", {}, 0.3, std::nullopt, {{0, 0.3}}},
        {"no words, short source", {}, 0.29, std::nullopt, {}},
        {"an empty audio list means none", {{"a", 5, 6}}, 10, std::vector<TimeSpan>{}, {}},
        {"audio silences kept in order, to the millisecond", {}, 10,
         std::vector<TimeSpan>{{3.0004, 4.0006}, {1, 2}}, {{3.0, 4.001}, {1, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranscriptBuilder::build(c.words, {}, c.duration, "en", "e", 1, c.audio).silences, c.expected) << c.name;
}
