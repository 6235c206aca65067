/*
 * Checks how word fixes rewrite a transcript and how phrases are found in it. A WordFix pairs a
 * time span with replacement text, and Transcript::fixed applies a list of them in order of start.
 * Transcript::heard maps a fixed word back to the stored text. Clip::fix, unfix and fixEvery edit
 * a clip's fix list, which the tests pass back through fixed to see the result.
 * PhraseLocator::locate matches normalised phrases either in a Transcript or in the compact Words
 * list that Transcript::readDocument fills from a JSON file, and the last test requires both to
 * give the same matches.
 */
#include "Model/Clip.h"
#include "Model/PhraseLocator.h"
#include "Model/VantrelJSON.h"

#include "Shorthands.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <utility>

using namespace vantrel;
using Word = Transcript::Word;

namespace {
// Only the word list is filled; every other Transcript member keeps its default.
Transcript transcriptOf(std::vector<Word> words) {
    Transcript t;
    t.words = std::move(words);
    return t;
}
// "we met jon at the show , jon said" with one word per 0.5 s.
Transcript meeting() {
    std::vector<Word> words;
    const char* list[] = {"We", "met", "(Jon,", "at", "the", "show.", "Jon", "said", "hi"};
    double t = 10;
    for (const char* text : list) {
        // Words last 0.4 s with a 0.1 s gap, so the nine run from 10.0 to 14.4, inside the 10–14.5
        // clips used below.
        words.push_back({text, t, t + 0.4, "S1", 0.9});
        t += 0.5;
    }
    return transcriptOf(words);
}
} // namespace

TEST(WordFixes, ProportionalRespelling) {
    const Transcript stored = transcriptOf({{"tenser", 10.0, 10.4, "S1", 0.8}, {"flow", 10.5, 11.0, "S2", 0.7}});
    // Two stored words get three tokens, so times are split by letter count, 3, 4 and 4 of 11.
    // That gives boundaries 10 + 3/11 ≈ 10.273 and 10 + 7/11 ≈ 10.636, which are compared exactly
    // and so are rounded to milliseconds.
    const auto fixed = stored.fixed({{10.0, 11.0, "Ten sors flow"}}).words;
    ASSERT_EQ(fixed.size(), 3u);
    const double times[][2] = {{10.0, 10.273}, {10.273, 10.636}, {10.636, 11.0}};
    // The middle word starts inside "tenser" and keeps S1 even though it runs past that word's
    // end.
    const char* speakers[] = {"S1", "S1", "S2"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fixed[i].start, times[i][0]) << i;
        EXPECT_EQ(fixed[i].end, times[i][1]) << i;
        EXPECT_EQ(fixed[i].speaker, speakers[i]) << i;
        EXPECT_FALSE(fixed[i].confidence);
    }
    EXPECT_EQ(texts(fixed), (std::vector<std::string>{"Ten", "sors", "flow"}));
}

TEST(WordFixes, OneForOneAndSkippedFixes) {
    const Transcript stored = transcriptOf({{"Um,", 1, 1.5, "S1", 0.5, true}, {"hello", 2, 2.5, "S1", 0.9}});
    // An empty list, a whitespace-only text and a span touching no word each leave the transcript
    // equal to the stored one.
    EXPECT_EQ(stored.fixed({}), stored);
    EXPECT_EQ(stored.fixed({{1, 3, "   "}}), stored);
    EXPECT_EQ(stored.fixed({{5, 6, "x"}}), stored);

    // Equal token counts replace one for one, so "um" takes the place and the 1–1.5 timing of
    // "Um,".
    const auto same = stored.fixed({{1, 1.5, "um"}}).words[0];
    EXPECT_EQ(same.filler, true) << "same normal form keeps the mark";
    EXPECT_FALSE(same.confidence);
    EXPECT_EQ(same.start, 1);
    const auto other = stored.fixed({{1, 1.5, "Well"}}).words[0];
    EXPECT_FALSE(other.filler);
    EXPECT_EQ(stored.fixed({{2, 2.5, "uh"}}).words[1].filler, true) << "a hard filler is marked";

    // Coverage tolerance: midpoint 2.25.
    EXPECT_EQ(stored.fixed({{2.0, 2.2495, "x"}}).words[1].text, "x");
    // "hello" runs 2.0–2.5: a fix ending 0.5 ms short of the midpoint still takes it, while one
    // ending 2 ms short leaves it alone.
    EXPECT_EQ(stored.fixed({{2.0, 2.248, "x"}}).words[1].text, "hello");
}

TEST(WordFixes, FixesApplyInOrderOfStart) {
    const Transcript stored = transcriptOf({{"a", 1, 1.4}, {"b", 1.5, 2.0}});
    // The later-starting fix rewrites the word made by the earlier one.
    const auto words = stored.fixed({{1.4, 2.0, "c"}, {1.0, 2.0, "x y"}}).words;
    // Once sorted, "x y" goes first and replaces a and b one for one (y at 1.5–2.0). "c" over
    // 1.4–2.0 then covers y's midpoint 1.75 but not x's 1.2.
    EXPECT_EQ(texts(words), (std::vector<std::string>{"x", "c"}));
}

TEST(WordFixes, WhatWasHeard) {
    const Transcript stored = transcriptOf({{"tenser", 10.0, 10.4}, {"flow", 10.5, 11.0}});
    const std::vector<WordFix> oneForOne{{10.0, 11.0, "tensor flow"}};
    const auto fixed = stored.fixed(oneForOne).words;
    // "flow" is unchanged by the fix, so nothing was heard differently for it.
    EXPECT_EQ(stored.heard(fixed[0], oneForOne), "tenser");
    EXPECT_FALSE(stored.heard(fixed[1], oneForOne));
    const std::vector<WordFix> merged{{10.0, 11.0, "tensorflow"}};
    // When one token replaces two stored words, what was heard joins their texts with a space.
    EXPECT_EQ(stored.heard(stored.fixed(merged).words[0], merged), "tenser flow");
    EXPECT_FALSE(stored.heard({"other", 20, 21}, merged));
}

TEST(WordFixes, FixingASelection) {
    const Transcript stored = meeting();
    Clip clip{"c01", 10, 14.5};
    // Back to what was heard: nothing stored.
    clip.fix({stored.words[2]}, "(Jon,", stored);
    EXPECT_TRUE(clip.fixes.empty());
    // An empty selection or a blank text adds no fix either.
    clip.fix({}, "x", stored);
    clip.fix({stored.words[2]}, "  \n ", stored);
    EXPECT_TRUE(clip.fixes.empty());

    clip.fix({stored.words[3], stored.words[4], stored.words[5]}, "AT THE SHOW", stored);
    ASSERT_EQ(clip.fixes.size(), 1u);
    const WordFix threeWords = clip.fixes[0];
    // One word inside the three-word fix: same span, the other corrected words kept.
    const auto fixedWords = stored.fixed(clip.fixes).words;
    // Index 4 is the corrected "THE", since the one-for-one fix keeps the count at nine words.
    clip.fix({fixedWords[4]}, "a", stored);
    ASSERT_EQ(clip.fixes.size(), 1u);
    EXPECT_EQ(clip.fixes[0].span(), threeWords.span());
    EXPECT_EQ(clip.fixes[0].text, "AT a SHOW");

    // Word 0 starts at 10.0, before the fix that starts at 11.5.
    clip.fix({stored.words[0]}, "Wee", stored);
    EXPECT_EQ(clip.fixes.front().text, "Wee") << "kept in order of start";
    // Word 8, "hi", lies under no fix, so nothing is removed.
    clip.unfix(stored.words[8]);
    EXPECT_EQ(clip.fixes.size(), 2u);
    // Pushed straight into the list, bypassing fix, so that a second fix also covers word 4 at
    // 12.0–12.4.
    clip.fixes.push_back({12.0, 13.0, "overlap"});
    clip.unfix(stored.words[4]);
    EXPECT_EQ(clip.fixes.size(), 1u) << "both fixes covering the word go";
}

TEST(WordFixes, FindAndFixEvery) {
    const Transcript stored = meeting();
    Clip clip{"c01", 10, 14.5};
    // Case and the punctuation around a word are ignored.
    EXPECT_EQ(texts(clip.wordsReading("JON", stored)), (std::vector<std::string>{"(Jon,", "Jon"}));
    EXPECT_TRUE(clip.wordsReading("met jon", stored).empty());
    EXPECT_TRUE(clip.wordsReading("...", stored).empty());
    Clip early{"c02", 10, 12};
    // Clip c02 ends at 12, so the "Jon" at 13.0 is left out.
    EXPECT_EQ(early.wordsReading("jon", stored).size(), 1u) << "only words inside the clip";

    // The count returned is how many words were rewritten.
    EXPECT_EQ(clip.fixEvery("nobody", "x", stored), 0);
    EXPECT_TRUE(clip.fixes.empty());
    EXPECT_EQ(clip.fixEvery("jon", "John!", stored), 2);
    // Each stored word keeps its own punctuation, and the replacement's "!" is dropped.
    EXPECT_EQ(texts(stored.fixed(clip.fixes).words),
              (std::vector<std::string>{"We", "met", "(John,", "at", "the", "show.", "John", "said", "hi"}));
}

TEST(PhraseLocator, MatchesNormalisedWordsAndSkipsInnerFillers) {
    const Transcript t = transcriptOf({
        {"It", 1, 1.2, "S1"},      {"um", 1.3, 1.5, "S1", {}, true}, {"never", 1.6, 2, "S1"},
        {"works,", 2.1, 2.5, "S1"}, {"twice.", 2.6, 3, "S1"},        {"-", 3.1, 3.2},
        {"yeah", 4, 4.2},          {"yeah", 4.3, 4.5},               {"yeah", 4.6, 4.8},
        {"um", 5, 5.2, {}, {}, true}, {"it", 5.3, 5.5},               {"-", 5.6, 5.7},
        {"never", 5.8, 6},
    });
    using PhraseLocator::locate;
    EXPECT_TRUE(locate("", t).empty());
    EXPECT_TRUE(locate(" ?! ", t).empty());

    const auto full = locate("It never works, twice!", t);
    ASSERT_EQ(full.size(), 1u);
    // The filler "um" inside the span is skipped in matching but kept in the text. Differing
    // punctuation ("twice!" against "twice.") does not matter.
    EXPECT_EQ(full[0], (PhraseLocator::Match{1, 3, "S1", "It um never works, twice."}));
    EXPECT_EQ(locate("yeah yeah", t).size(), 2u) << "overlapping matches";
    EXPECT_EQ(locate("um it", t).size(), 1u) << "a filler equal to the token matches";
    // Only "It um never" at 1.0 matches; at 5.3 a dash stands between "it" and "never".
    EXPECT_TRUE(locate("it never", t).size() == 1u) << "a lone dash that is no filler breaks the match";
    EXPECT_TRUE(locate("never yeah ", t).empty());
    EXPECT_TRUE(locate("never yeah yeah yeah um it never works", t).empty());

    // Near 4.4, matches are ordered by the distance of their start: 4.3 (0.1), then 4.6 (0.2),
    // then 4.0 (0.4).
    const auto unnamed = locate("yeah", t, 4.4);
    ASSERT_EQ(unnamed.size(), 3u);
    EXPECT_EQ(unnamed[0].start, 4.3);
    EXPECT_FALSE(unnamed[0].speaker);
    EXPECT_EQ(VantrelJSON::encode(unnamed[0]).find("speaker"), std::string::npos);
}

TEST(PhraseLocator, NearestFirstWithStableTies) {
    const Transcript t = transcriptOf({{"go", 10, 10.5}, {"go", 95, 95.5}, {"go", 105, 105.5}, {"go", 130, 130.5}});
    std::vector<double> starts;
    for (const auto& m : PhraseLocator::locate("go", t, 100.0)) starts.push_back(m.start);
    // 95 and 105 are both 5 away from 100 and keep transcript order; 130 (30 away) comes before 10
    // (90 away).
    EXPECT_EQ(starts, (std::vector<double>{95, 105, 130, 10}));
}

// The command reads the words straight from the file into their compact list:
// the places found are those of the transcript itself.
TEST(PhraseLocator, WordsReadFromTheFileFindWhatTheTranscriptDoes) {
    Transcript t = transcriptOf({
        {"So,", 0.1, 0.3, "S1"},    {"um", 0.3, 0.4, "S1", 0.5, true}, {"it", 0.5, 0.6, "S1"},
        {"Never", 0.6, 0.8, "S1"}, {"works", 0.8, 1, {}},            {"it", 1.8, 1.9, "S2"},
        {"never", 1.9, 2.1, "S2"}, {"uh", 2.1, 2.2, "S3", {}, true}, {"works.", 2.2, 2.4, "S1"},
        {"Ça", 3, 3.2, "S2"},      {"va?", 3.2, 3.4, "S2"},          {"", 3.5, 3.6, "S1"},
    });
    test::TemporaryFolder folder;
    VantrelJSON::write(t, folder / "transcript.json");
    PhraseLocator::Words words;
    // Given a Words list, readDocument puts every word there and returns a transcript holding
    // none.
    const Transcript rest = Transcript::readDocument(folder / "transcript.json", words);
    EXPECT_TRUE(rest.words.empty());
    ASSERT_EQ(words.size(), t.words.size());

    for (const auto& [phrase, near] : std::vector<std::pair<std::string, std::optional<double>>>{
             {"it never works", std::nullopt}, {"it never works", 2.0}, {"so it", std::nullopt},
             {"ça va", std::nullopt},          {"works", 0.0},          {"never", 5.0}})
        EXPECT_EQ(PhraseLocator::locate(phrase, words, near), PhraseLocator::locate(phrase, t, near)) << phrase;
    const auto found = PhraseLocator::locate("never uh works", words);
    ASSERT_EQ(found.size(), 1u);
    // The match speaker is S2 although its last word, "works.", belongs to S1.
    EXPECT_EQ(found[0], (PhraseLocator::Match{1.9, 2.4, "S2", "never uh works."}));
    EXPECT_EQ(PhraseLocator::locate("it never works", words)[0].text, "it Never works");
    // The first "works", at 0.8 s, has no speaker.
    EXPECT_FALSE(PhraseLocator::locate("works", words)[0].speaker);

    // A document the quick reader turns down after some words (a \u escape in
    // the last one) is read again whole: no word is given twice.
    std::string text = VantrelJSON::encode(t);
    text.replace(text.rfind("\"\""), 2, "\"\\u00e9\"");
    std::ofstream(folder / "transcript.json", std::ios::binary | std::ios::trunc) << text;
    PhraseLocator::Words again;
    (void)Transcript::readDocument(folder / "transcript.json", again);
    ASSERT_EQ(again.size(), t.words.size());
    // Mirrors the file edit so both sides hold the same words.
    t.words.back().text = "é";
    EXPECT_EQ(PhraseLocator::locate("é", again), PhraseLocator::locate("é", t));
    EXPECT_EQ(PhraseLocator::locate("so it never", again), PhraseLocator::locate("so it never", t));
}
