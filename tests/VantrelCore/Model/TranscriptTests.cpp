/*
 * Tests the Transcript queries: the speaker at a time, the words in a span, snapping to word
 * edges, speaker names and unsure words. Also tests the text normal forms, transcript JSON, and
 * the Loudness track's decibels, base64 form and quiet hops. Most of the query tests use the
 * five-word sample, whose word midpoints are noted beside it.
 */
#include "Model/TextRules.h"
#include "Model/Transcript.h"
#include "Model/VantrelJSON.h"

#include "Shorthands.h"

#include <gtest/gtest.h>

using namespace vantrel;
using Word = Transcript::Word;

namespace {
// Words with gaps between them and alternating speakers. "stretched" lasts 2.6 s, which makes it
// the case for the rule that limits how early a word may start.
Transcript sample() {
    Transcript t;
    t.language = "en-US";
    t.duration = 20;
    t.engine = "parakeet";
    t.speakers = {{"S1", "Speaker 1", 2.5}, {"S2", "Ana", 1}};
    t.words = {
        {"Hello,", 1.0, 1.5, "S1", 0.9, std::nullopt}, // midpoint 1.25
        {"um", 1.6, 2.0, "S1", std::nullopt, true},    // midpoint 1.8
        {"world", 3.0, 3.5, "S2"},                     // midpoint 3.25
        {"again", 3.6, 4.0, "S1"},                     // midpoint 3.8
        {"stretched", 5.0, 7.6, "S2"},                 // midpoint 6.3, long
    };
    return t;
}

} // namespace

// With no words, every query gives a neutral result: index 0, no speaker, no words, and both snaps
// return their input unchanged.
TEST(Transcript, QueriesOnAnEmptyTranscript) {
    const Transcript t;
    EXPECT_EQ(t.firstWordIndex(3), 0u);
    EXPECT_FALSE(t.speaker(1));
    EXPECT_TRUE(t.wordsIn(TimeSpan{0, 100}).empty());
    EXPECT_EQ(t.snapStart(2.3), 2.3);
    EXPECT_EQ(t.snapEnd(2.3), 2.3);
}

// Inside a word, its speaker is returned. Shortly after a word ends, its speaker is still
// returned: 0.2 s after "um" gives S1 and 0.2 s after "stretched" gives S2. At 0.3 s after "um",
// or 0.26 s after "again", no speaker is returned.
TEST(Transcript, SpeakerAtATimeLooksAtTwoWordsWithATail) {
    const Transcript t = sample();
    struct Case {
        double at;
        std::optional<std::string> speaker;
    } cases[] = {
        {0.5, std::nullopt}, {1.0, "S1"},         {2.2, "S1"},         // 0.2 s after "um"
        {2.3, std::nullopt}, {3.0, "S2"},         {3.6, "S2"},         // start of "again", 0.1 s after "world"
        {3.9, "S1"},         {4.26, std::nullopt}, {7.8, "S2"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.speaker(c.at), c.speaker) << c.at;
}

// A word is in the span when its midpoint is at or past the start and before the end. "stretched",
// with midpoint 6.3, is left out of [6, 8) because it starts 1.0 s early, but it is kept in [5.5,
// 8), where it starts exactly 0.5 s early.
TEST(Transcript, WordsInASpanGoByMidpoint) {
    const Transcript t = sample();
    struct Case {
        TimeSpan span;
        std::vector<std::string> words;
    } cases[] = {
        {{1.25, 3.25}, {"Hello,", "um"}},    // midpoint on the start is in, on the end is out
        {{0, 100}, {"Hello,", "um", "world", "again", "stretched"}},
        {{6.0, 8.0}, {}},                    // "stretched" starts more than 0.5 s before the span
        {{5.5, 8.0}, {"stretched"}},
        {{4.0, 4.5}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(texts(t.wordsIn(c.span)), c.words) << c.span.start;
}

// snapStart takes the nearest word start. 1.3 goes to 1.0, since 1.6 is farther. 4.5 goes to 5.0,
// which is 0.5 away against 0.9 for 3.6. Any time past the last word goes to the last start.
TEST(Transcript, SnapsToTheNearestWordEdge) {
    const Transcript t = sample();
    EXPECT_EQ(t.snapStart(1.3), 1.0);
    EXPECT_EQ(t.snapStart(3.3), 3.0);   // halfway between 3.0 and 3.6: the earlier start
    EXPECT_EQ(t.snapStart(4.5), 5.0);
    EXPECT_EQ(t.snapStart(100), 5.0);
    EXPECT_EQ(t.snapEnd(3.55), 3.5);    // ends of "um", "world" (before) and "again" (first at or after)
    EXPECT_EQ(t.snapEnd(2.7), 2.0);     // candidates 1.5, 2.0, 3.5
    EXPECT_EQ(t.snapEnd(2.75), 2.0);    // tie between 2.0 and 3.5: the earlier
    EXPECT_EQ(t.snapEnd(0), 1.5);
}

// Names are looked up by speaker id. An unknown id or no id gives no name.
TEST(Transcript, SpeakerNames) {
    const Transcript t = sample();
    EXPECT_EQ(t.speakerName("S2"), "Ana");
    EXPECT_FALSE(t.speakerName("S9"));
    EXPECT_FALSE(t.speakerName(std::nullopt));
}

// A word is unsure only when its confidence is below 0.4 and it has more than two characters. The
// cases show that punctuation doesn't count ("ok," and "\"Ab!\"" are not unsure) and that
// characters are counted as user-perceived ones.
TEST(Transcript, UnsureWordsNeedLowConfidenceAndMoreThanTwoCharacters) {
    struct Case {
        const char* text;
        std::optional<double> confidence;
        bool unsure;
    } cases[] = {
        {"ok,", 0.1, false}, {"stream", 0.39, true}, {"stream", 0.4, false}, {"stream", std::nullopt, false},
        {"\"Ab!\"", 0.1, false}, {"née", 0.1, true}, {"e\u0301e", 0.1, false}, // two user-perceived characters
    };
    for (const auto& c : cases) {
        Word w{c.text, 0, 1};
        w.confidence = c.confidence;
        EXPECT_EQ(w.isUnsure(), c.unsure) << c.text;
    }
}

// Plain ASCII words take a short road; it must end where ICU's does.
TEST(TextRules, AsciiNormalFormIsIcusOwn) {
    // Tries each of the 128 ASCII codes in five positions and compares wordNormalForm with the
    // general path, lowercasing and then trimming.
    for (int code = 0; code < 128; ++code) {
        const std::string c(1, char(code));
        for (const std::string& text : {c, c + "Ab" + c, "A" + c + "b", c + c + "Z", "Z" + c + c})
            EXPECT_EQ(wordNormalForm(text), trimmedPunctuationAndBlanks(lowercased(text))) << "character " << code;
    }
}

// Only the ends are trimmed, so an inner apostrophe or space stays. A tab at the end is trimmed,
// but a newline at the end is kept.
TEST(TextRules, NormalFormLowerCasesAndTrimsPunctuationAndBlanks) {
    struct Case {
        const char* text;
        const char* normal;
    } cases[] = {{"Hello,", "hello"}, {"  «Ça va?»\t", "ça va"}, {"#AI", "ai"}, {"don't", "don't"},
                 {"🔥!", "🔥"},       {"...", ""},               {"line\n", "line\n"}};
    for (const auto& c : cases) EXPECT_EQ(wordNormalForm(c.text), c.normal) << c.text;
    // The emoji with its skin tone modifier counts as one character, so with the space and "ok"
    // the count is 4.
    EXPECT_EQ(characterCount("👍🏽 ok"), 4u);
    EXPECT_EQ(characterCount(""), 0u);
    // U+2028 counts as a newline here. trimmedWhitespace keeps the leading newline but trims the
    // tab.
    EXPECT_EQ(trimmedWhitespaceAndNewlines("\n\t a b \u2028"), "a b");
    EXPECT_EQ(trimmedWhitespace("\n a \t"), "\n a");
}

// Absent loudness is left out of the text, and a false filler is written back. A word with no
// filler and one with a false filler both read as not filler.
TEST(Transcript, JsonKeepsOptionalsAsWrittenAndRequiresTheLists) {
    Transcript t = sample();
    t.words[2].filler = false;
    const std::string text = VantrelJSON::encode(t);
    EXPECT_NE(text.find("\"talk_time\""), std::string::npos);
    EXPECT_EQ(text.find("loudness"), std::string::npos);
    EXPECT_NE(text.find("\"filler\": false"), std::string::npos) << "a false filler mark is written back";
    const Transcript back = VantrelJSON::decode<Transcript>(text);
    EXPECT_EQ(back, t);
    EXPECT_FALSE(back.words[2].isFiller());
    EXPECT_FALSE(back.words[3].isFiller());

    const char* minimal = R"({"version": 1, "language": "en", "duration": 1, "engine": "x", "speakers": [],
                              "words": [], "silences": []})";
    EXPECT_NO_THROW(VantrelJSON::decode<Transcript>(minimal));
    // Replacing a required key with an unrelated key must make decoding throw DocumentError.
    for (const char* key : {"\"silences\": []", "\"version\": 1"}) {
        std::string broken = minimal;
        broken.replace(broken.find(key), std::string(key).size(), "\"other\": 0");
        EXPECT_THROW(VantrelJSON::decode<Transcript>(broken), DocumentError) << key;
    }
}

TEST(Loudness, EnergiesBecomeClampedWholeDecibels) {
    EXPECT_EQ(Loudness::fromEnergy({-0.4f, 3.2f, -12.5f, -200.f}).db, (std::vector<std::int8_t>{0, 0, -13, -127}));
}

// Round trips cover tracks of 0 to 4 values, so every amount of padding is tried. Bad text,
// whether of the wrong length, with padding inside, a trailing newline, a character outside the
// alphabet or nothing but padding, gives an empty track rather than an exception.
TEST(Loudness, Base64FormAndInvalidText) {
    const Loudness track{{-40, -127, 0}};
    EXPECT_EQ(track.base64(), "2IEA");
    for (const Loudness& l : {Loudness{}, Loudness{{-1}}, Loudness{{-1, -2}}, track, Loudness{{-5, -6, -7, -8}}})
        EXPECT_EQ(Loudness::fromBase64(l.base64()), l);
    for (const char* bad : {"2IE", "2I=A", "2IEA\n", "2I-A", "====", "2I==2IEA"})
        EXPECT_TRUE(Loudness::fromBase64(bad).db.empty()) << bad;

    Transcript t = sample();
    const std::string withTrack = R"({"version": 1, "language": "en", "duration": 1, "engine": "x",
        "speakers": [], "words": [], "silences": [], "loudness": "2IEA"})";
    EXPECT_EQ(VantrelJSON::decode<Transcript>(withTrack).loudness, track);
    // In a transcript, invalid base64 gives a present but empty track, and an empty track reports
    // no quiet time.
    std::string invalid = withTrack;
    invalid.replace(invalid.find("2IEA"), 4, "%%%%");
    const auto empty = VantrelJSON::decode<Transcript>(invalid).loudness;
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->db.empty());
    EXPECT_FALSE(empty->firstQuiet({0, 10}));
    // A number where the base64 text belongs is a type error and throws, unlike invalid text.
    std::string number = withTrack;
    number.replace(number.find("\"2IEA\""), 6, "12");
    EXPECT_THROW(VantrelJSON::decode<Transcript>(number), DocumentError);
}

// 1000 hops in 10 s makes each hop 10 ms, and times map to hop centres.
TEST(Loudness, QuietHopsNeedATenDecibelDrop) {
    // 10 s of −20 dB with a dip to −40 dB (hops 500–509) and −36 dB (hop 510).
    Loudness track;
    track.db.assign(1000, -20);
    for (size_t i = 500; i < 510; ++i) track.db[i] = -40;
    track.db[510] = -36;
    // Hop 500 starts at 5.0, and its centre at 5.005 is the first quiet time.
    EXPECT_EQ(track.firstQuiet({4.5, 5.5}), 5.005);
    // Hop 510, at -36 dB, is still 16 dB below -20, so it counts as quiet. Its centre is 5.105.
    EXPECT_EQ(track.lastQuiet({4.5, 5.5}), 5.105);
    // At least two quiet hops are needed. [5.0, 5.02) covers hops 500 and 501, while [5.0, 5.01)
    // covers only hop 500.
    EXPECT_EQ(track.quietHops({5.0, 5.02}), (std::vector<size_t>{500, 501}));
    EXPECT_TRUE(track.quietHops({5.0, 5.01}).empty()) << "one hop";
    EXPECT_TRUE(track.quietHops({1.0, 3.0}).empty()) << "no drop";
    EXPECT_TRUE(track.quietHops({20.0, 21.0}).empty()) << "past the track";

    // -29 dB is only 9 dB below -20, which is short of the 10 dB drop, so no time is quiet.
    Loudness shallow;
    shallow.db.assign(1000, -20);
    for (size_t i = 500; i < 510; ++i) shallow.db[i] = -29;
    EXPECT_FALSE(shallow.firstQuiet({4.5, 5.5}));
}

// Words that differ only in 0.0 against -0.0 are equal and must hash alike, while a different
// speaker must change the hash.
TEST(Transcript, EqualWordsHashAlike) {
    const Word a{"hi", 0.0, 1, "S1", 0.5};
    const Word b{"hi", -0.0, 1, "S1", 0.5};
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Word>{}(a), std::hash<Word>{}(b));
    EXPECT_NE(std::hash<Word>{}(a), std::hash<Word>{}(Word{"hi", 0, 1, "S2", 0.5}));
}
