/*
 * Tests CutList, which holds a clip's kept source spans in play order together with the removals
 * that produced them, and maps times between source and output. The first group builds lists by
 * hand to check mapping. The rest build them through CutList::cut from a clip description, a
 * Cleanup and a Transcript; the description holds start, end, brought-back times, deleted parts
 * and story parts, in that order. Those tests check pause and filler removal, how deleted parts
 * are trimmed, how story parts are extended and how short pieces are dropped. The last test reads
 * the same inputs from a Clip through CutList::make and feeds the result to CaptionPaginator.
 */
#include "Render/CutList.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using Reason = CutList::Removal::Reason;

namespace {

constexpr double epsilon = 1e-9;

Transcript::Word plainWord(const char* text, double start, double end) { return {text, start, end}; }

CutList kept(std::vector<TimeSpan> spans) { return {std::move(spans), {}}; }

TEST(CutListMaps, MapSourceAndOutputTimeAcrossTwoKeptSpans) {
    const CutList cuts = kept({{10, 12}, {20, 21}});
    EXPECT_DOUBLE_EQ(cuts.duration(), 3);

    // Span ends are exclusive except for the last one. Source 12 has no output time, while 21 maps
    // to 3, and a time a hair past 21 still clamps to 3. Times between spans or before the first
    // one have no output time.
    struct ToOutput {
        double source;
        std::optional<double> output;
    } toOutput[] = {{11, 1.0}, {12, std::nullopt}, {21, 3.0}, {21.00005, 3.0}, {15, std::nullopt}, {9.99, std::nullopt}};
    for (const auto& c : toOutput) {
        const auto output = cuts.outputTime(c.source);
        ASSERT_EQ(output.has_value(), c.output.has_value()) << c.source;
        if (output) {
            EXPECT_NEAR(*output, *c.output, epsilon) << c.source;
        }
    }

    // Output times clamp into the list. Output 2, the join, maps to the start of the second span
    // (20). Negative and NaN values map to 10, and anything from 3 upward maps to 21.
    struct ToSource {
        double output, source;
    } toSource[] = {{2, 20}, {2.5, 20.5}, {-1, 10}, {NAN, 10}, {3, 21}, {9, 21}, {0, 10}};
    for (const auto& c : toSource) EXPECT_NEAR(cuts.sourceTime(c.output), c.source, epsilon) << c.output;

    EXPECT_EQ(cuts.joins(), std::vector<double>{2});
    const auto stretches = cuts.stretches();
    ASSERT_EQ(stretches.size(), 1u);
    // An 8 s source gap between spans still yields one stretch covering source 10–21, while a 28 s
    // gap splits them. The second stretch then starts at output 2.
    EXPECT_EQ(stretches[0], (CutList::Stretch{{10, 21}, {0, 3}, {{10, 12}, {20, 21}}}));

    const auto apart = kept({{10, 12}, {40, 41}}).stretches();
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_EQ(apart[1], (CutList::Stretch{{40, 41}, {2, 3}, {{40, 41}}}));
}

TEST(CutListMaps, SqueezeRemovedPartsOutOfSourceSpans) {
    const CutList cuts = kept({{10, 12}, {20, 21}});
    // Source 11–20.5 maps to output 1–2.5 with the removed 12–20 squeezed out. A span wholly
    // inside the removed part, or of zero length, has no output span, and an oversized span clamps
    // to 0–3.
    EXPECT_EQ(cuts.outputSpan({11, 20.5}), (TimeSpan{1, 2.5}));
    EXPECT_EQ(cuts.outputSpan({13, 19}), std::nullopt);
    EXPECT_EQ(cuts.outputSpan({12, 12}), std::nullopt);
    EXPECT_EQ(cuts.outputSpan({0, 100}), (TimeSpan{0, 3}));
}

TEST(CutListMaps, AnEmptyListMapsNothing) {
    const CutList empty;
    EXPECT_EQ(empty.duration(), 0);
    EXPECT_EQ(empty.sourceTime(5), 0);
    EXPECT_EQ(empty.outputTime(0), std::nullopt);
    EXPECT_TRUE(empty.joins().empty());
    EXPECT_TRUE(empty.stretches().empty());
    EXPECT_EQ(empty.outputSpan({0, 1}), std::nullopt);
}

TEST(CutListPauses, ArePaddedByTheBreathAndSkippedWhenTooShortOrKept) {
    // With default padding, 0.04 s of the silence stays at each edge, so 5–5.5 becomes 5.04–5.46;
    // keepBreath leaves 0.12 s, giving 5.12–5.38. The threshold is compared with the whole silence
    // before padding: 0.5 s is removed at a threshold of 0.5 but not at 0.51. A brought-back time
    // cancels the pause when it matches the silence start to the hundredth.
    struct Case {
        TimeSpan silence;
        double threshold;
        bool breath;
        std::vector<double> keep;
        std::optional<TimeSpan> removal;
    } cases[] = {
        {{5, 5.5}, 0.4, false, {}, TimeSpan{5.04, 5.46}},   // 0.42 s
        {{5, 5.5}, 0.4, true, {}, TimeSpan{5.12, 5.38}},    // 0.26 s
        {{5, 5.3}, 0.25, true, {}, std::nullopt},           // 0.06 s left: too short
        {{5, 5.5}, 0.5, false, {}, TimeSpan{5.04, 5.46}},   // exactly at the threshold: removed
        {{5, 5.5}, 0.51, false, {}, std::nullopt},          // under it
        {{5, 5.5}, 0.4, false, {5.004}, std::nullopt},      // brought back (same hundredth)
        {{5, 5.5}, 0.4, false, {5.006}, TimeSpan{5.04, 5.46}},
        {{9.8, 11}, 0.4, false, {}, TimeSpan{9.84, 9.96}},  // clipped to the clip end, then too short
    };
    for (const auto& c : cases) {
        Transcript transcript;
        transcript.silences = {c.silence};
        Cleanup cleanup;
        cleanup.removePauses = true;
        cleanup.pauseThreshold = c.threshold;
        cleanup.keepBreath = c.breath;
        const CutList cuts = CutList::cut({0, 10, c.keep, {}, {}}, cleanup, transcript);
        // cut drops removals shorter than 0.15 s. That lets the table list a padded span such as
        // 9.84–9.96 (0.12 s) and still expect nothing.
        const bool expectRemoval = c.removal && c.removal->end - c.removal->start >= 0.15;
        ASSERT_EQ(cuts.removed.size(), expectRemoval ? 1u : 0u) << c.silence.start << " " << c.threshold;
        if (!expectRemoval) continue;
        EXPECT_NEAR(cuts.removed[0].span.start, c.removal->start, epsilon);
        EXPECT_NEAR(cuts.removed[0].span.end, c.removal->end, epsilon);
        EXPECT_EQ(cuts.removed[0].reason, Reason::pause);
        // The anchor is the silence's own start, the value a brought-back time is matched against.
        EXPECT_EQ(cuts.removed[0].anchor, c.silence.start);
        EXPECT_EQ(cuts.kept.size(), 2u);
        EXPECT_NEAR(cuts.duration(), 10 - (c.removal->end - c.removal->start), epsilon);
    }
}

TEST(CutListFillers, AreRemovedWhereTheirContextSetsThemApart) {
    // "um" is removed with no context, while "like" needs one: a comma or stop before it, its own
    // comma, or a pause over 0.25 s on either side. Removals are padded by 0.02 s, so "um" at
    // 1.3–1.5 cuts 1.28–1.52. Entries ignore case and extra spaces, and "you know" beats "you" to
    // cover both words.
    struct Case {
        const char* name;
        std::vector<Transcript::Word> words;
        std::vector<std::string> fillers;
        std::vector<TimeSpan> removals;
    } cases[] = {
        {"a hard filler anywhere",
         {plainWord("so", 1, 1.3), plainWord("um", 1.3, 1.5), plainWord("yes", 1.5, 1.8)}, {"um", "like"}, {{1.28, 1.52}}},
        {"a soft filler without context", {plainWord("i", 1, 1.2), plainWord("like", 1.2, 1.5), plainWord("cats", 1.5, 1.8)},
         {"um", "like"}, {}},
        {"after a comma", {plainWord("well,", 1, 1.2), plainWord("like", 1.2, 1.5), plainWord("cats", 1.5, 1.8)}, {"like"},
         {{1.18, 1.52}}},
        {"after a full stop", {plainWord("done.", 1, 1.2), plainWord("Like", 1.2, 1.5), plainWord("cats", 1.5, 1.8)}, {"like"},
         {{1.18, 1.52}}},
        {"written with a comma", {plainWord("i", 1, 1.2), plainWord("like,", 1.2, 1.5), plainWord("cats", 1.5, 1.8)}, {"like"},
         {{1.18, 1.52}}},
        {"after a long pause", {plainWord("i", 1, 1.2), plainWord("like", 1.46, 1.7), plainWord("cats", 1.7, 1.9)}, {"like"},
         {{1.44, 1.72}}},
        {"after a pause of exactly 0.25 s", {plainWord("i", 1, 1.25), plainWord("like", 1.5, 1.7), plainWord("cats", 1.7, 1.9)},
         {"like"}, {}},
        {"before a long pause", {plainWord("i", 1, 1.2), plainWord("like", 1.2, 1.5), plainWord("cats", 1.8, 2)}, {"like"},
         {{1.18, 1.52}}},
        {"the longer phrase wins", {plainWord("and,", 1, 1.2), plainWord("you", 1.2, 1.4), plainWord("know", 1.4, 1.6), plainWord("it", 1.6, 1.8)},
         {"you", "YOU  KNOW"}, {{1.18, 1.62}}},
        {"an empty entry never matches", {plainWord("um", 1, 1.2)}, {" ", ""}, {}},
    };
    for (const auto& c : cases) {
        Transcript transcript;
        transcript.words = c.words;
        Cleanup cleanup;
        cleanup.removeFillers = true;
        cleanup.fillerWords = c.fillers;
        const CutList cuts = CutList::cut({0, 10, {}, {}, {}}, cleanup, transcript);
        ASSERT_EQ(cuts.removed.size(), c.removals.size()) << c.name;
        for (std::size_t i = 0; i < c.removals.size(); ++i) {
            EXPECT_NEAR(cuts.removed[i].span.start, c.removals[i].start, epsilon) << c.name;
            EXPECT_NEAR(cuts.removed[i].span.end, c.removals[i].end, epsilon) << c.name;
            EXPECT_EQ(cuts.removed[i].reason, Reason::filler) << c.name;
        }
    }
}

TEST(CutListFillers, BroughtBackFillersStayAndTheNextWordIsExaminedAlone) {
    Transcript transcript;
    transcript.words = {plainWord("um", 1, 1.2), plainWord("uh", 1.2, 1.4), plainWord("ok", 1.4, 1.7)};
    Cleanup cleanup;
    cleanup.removeFillers = true;
    cleanup.fillerWords = {"um", "uh", "um uh"};
    // The kept time 1.0 brings back "um", so the phrase "um uh" cannot match. "uh" is examined
    // alone, giving one removal from 1.18 anchored at its start, 1.2.
    const CutList cuts = CutList::cut({0, 10, {1.0}, {}, {}}, cleanup, transcript);
    ASSERT_EQ(cuts.removed.size(), 1u);
    EXPECT_NEAR(cuts.removed[0].span.start, 1.18, epsilon);
    EXPECT_NEAR(cuts.removed[0].anchor, 1.2, epsilon);
}

// Words a (1.0–1.5), b (2.0–2.5), c (3.0–3.5); the user deletes from a's end to c's start.
Transcript threeWords(bool withSilences) {
    // With silences, the gaps between the three words are known pauses; without them, the cut can
    // only move to word edges.
    Transcript transcript;
    transcript.words = {plainWord("a", 1.0, 1.5), plainWord("b", 2.0, 2.5), plainWord("c", 3.0, 3.5)};
    if (withSilences) transcript.silences = {{1.5, 2.0}, {2.5, 3.0}};
    return transcript;
}

TEST(CutListDeletedParts, LeaveTheBreathOfSilenceWithTheKeptWords) {
    Cleanup cleanup;  // breath 0.04
    auto cuts = CutList::cut({0, 10, {}, {{1.5, 3.0}}, {}}, cleanup, threeWords(true));
    ASSERT_EQ(cuts.removed.size(), 1u);
    // The user's start 1.5 opens the silence after "a", so the cut begins 0.04 s into it, leaving
    // a breath. The end 3.0 closes the silence before "c", so the cut stops 0.04 s short. The
    // anchor stays where the user put the start.
    EXPECT_NEAR(cuts.removed[0].span.start, 1.54, epsilon);
    EXPECT_NEAR(cuts.removed[0].span.end, 2.96, epsilon);
    EXPECT_EQ(cuts.removed[0].reason, Reason::deleted);
    EXPECT_EQ(cuts.removed[0].anchor, 1.5);

    // Without silences or loudness the cut hugs the deleted word.
    cuts = CutList::cut({0, 10, {}, {{1.5, 3.0}}, {}}, cleanup, threeWords(false));
    ASSERT_EQ(cuts.removed.size(), 1u);
    // With no silences, the cut snaps to the deleted word "b" (2.0–2.5) padded by 0.01 s on each
    // side.
    EXPECT_NEAR(cuts.removed[0].span.start, 1.99, epsilon);
    EXPECT_NEAR(cuts.removed[0].span.end, 2.51, epsilon);

    // Edges never move more than 0.6 s from where the user put them.
    Transcript far = threeWords(false);
    far.words[1] = plainWord("b", 2.5, 2.6);
    cuts = CutList::cut({0, 10, {}, {{1.5, 3.0}}, {}}, cleanup, far);
    ASSERT_EQ(cuts.removed.size(), 1u);
    // Snapping to "b" at 2.5 would move the start by 0.99 s, so it stops at 1.5 + 0.6 = 2.1. The
    // end at 2.61 is within 0.6 s of 3.0 and is allowed.
    EXPECT_NEAR(cuts.removed[0].span.start, 2.1, epsilon);
    EXPECT_NEAR(cuts.removed[0].span.end, 2.61, epsilon);

    // A deleted part away from word edges is cut as given; one that trims to under 0.05 s adds nothing.
    cuts = CutList::cut({0, 10, {}, {{5, 6}, {7, 7.04}, {12, 13}}, {}}, cleanup, threeWords(true));
    // 7–7.04 is only 0.04 s, and 12–13 lies past the clip end of 10, so neither adds a removal.
    ASSERT_EQ(cuts.removed.size(), 1u);
    EXPECT_EQ(cuts.removed[0].span, (TimeSpan{5, 6}));
    EXPECT_EQ(cuts.kept, (std::vector<TimeSpan>{{0, 5}, {6, 10}}));
}

TEST(CutListStoryParts, ReachIntoTheNeighbouringSilenceButNotIntoOtherParts) {
    Transcript transcript;
    transcript.words = {plainWord("w1", 0.2, 0.8), plainWord("w2", 1.0, 2.0), plainWord("w3", 2.4, 3.0), plainWord("w4", 3.2, 4.0)};
    transcript.silences = {{0.8, 1.0}, {2.0, 2.4}};
    Cleanup cleanup;
    auto cuts = CutList::cut({1.0, 2.0, {}, {}, {{1.0, 2.0}}}, cleanup, transcript);
    ASSERT_EQ(cuts.kept.size(), 1u);
    // The part 1.0–2.0 reaches 0.04 s into the silence on each side, 0.8–1.0 and 2.0–2.4, giving
    // 0.96–2.04.
    EXPECT_NEAR(cuts.kept[0].start, 0.96, epsilon);
    EXPECT_NEAR(cuts.kept[0].end, 2.04, epsilon);

    // A part right after bounds the extension; parts keep their play order.
    cuts = CutList::cut({1.0, 3.0, {}, {}, {{2.02, 3.0}, {1.0, 2.0}}}, cleanup, transcript);
    // The part starting at 2.02 stops the earlier one from reaching 2.04, and the parts stay in
    // the order given rather than source order.
    ASSERT_EQ(cuts.kept.size(), 2u);
    EXPECT_NEAR(cuts.kept[0].start, 2.02, epsilon);
    EXPECT_NEAR(cuts.kept[1].end, 2.02, epsilon);
    EXPECT_NEAR(cuts.kept[1].start, 0.96, epsilon);
}

TEST(CutListPieces, WhenRemovalsLeaveNothingTheClipPlaysUncut) {
    Transcript transcript;
    transcript.silences = {{0, 0.9}, {1.0, 2.0}};
    Cleanup cleanup;
    cleanup.removePauses = true;
    cleanup.pauseThreshold = 0.3;
    const CutList cuts = CutList::cut({0, 2, {}, {}, {}}, cleanup, transcript);
    // Every piece left between the two removals would be shorter than 0.2 s. Nothing would remain,
    // so the whole clip 0–2 is kept while both removals are still listed.
    EXPECT_EQ(cuts.kept, (std::vector<TimeSpan>{{0, 2}}));
    EXPECT_EQ(cuts.removed.size(), 2u);

    // Pieces shorter than 0.2 s between removals are dropped.
    transcript.silences = {{1, 2}, {2.1, 3}};
    // The removals become 1.04–1.96 and 2.14–2.96. The 0.18 s piece between them is dropped,
    // leaving 0–1.04 and 2.96–5.
    const CutList gaps = CutList::cut({0, 5, {}, {}, {}}, cleanup, transcript);
    EXPECT_EQ(gaps.kept.size(), 2u);
    EXPECT_NEAR(gaps.kept[0].end, 1.04, epsilon);
    EXPECT_NEAR(gaps.kept[1].start, 2.96, epsilon);

    // An empty clip keeps its empty span.
    EXPECT_EQ(CutList::cut({4, 4, {}, {}, {}}, cleanup, transcript).kept, (std::vector<TimeSpan>{{4, 4}}));
}

} // namespace

#include "Model/Clip.h"
#include "Render/CaptionPaginator.h"

namespace {

// The clip's own documents: its word fixes and story parts reach the cutting and the paging.
TEST(ClipCutting, ReadsTheClipsFixesStoryAndEmoji) {
    Transcript transcript;
    transcript.words = {{"so", 1.0, 1.3, "S1"}, {"erm", 1.3, 1.5, "S1"}, {"kay", 1.5, 1.8, "S1"}};
    Clip clip;
    clip.start = 0;
    clip.end = 5;
    // The fix gives the word at 1.3–1.5 the text "um", so the filler list matches it even though
    // the transcript says "erm". The paginator reads the same clip and leaves the removed word out
    // of the captions.
    clip.fixes = {{1.3, 1.5, "um"}};
    clip.emoji = {{1.0, "👋"}};
    Style style;
    style.cleanup.removeFillers = true;
    style.cleanup.fillerWords = {"um"};
    style.captions.emoji = true;
    style.captions.maxWordsPerLine = 4;

    const CutList cuts = CutList::make(clip, style, transcript);
    ASSERT_EQ(cuts.removed.size(), 1u);  // the fixed word is the filler now
    EXPECT_EQ(cuts.removed[0].reason, Reason::filler);
    EXPECT_NEAR(cuts.removed[0].anchor, 1.3, epsilon);

    const auto pages = CaptionPaginator::pages(clip, style, transcript, cuts);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].text(), "so kay");
    EXPECT_EQ(pages[0].words[0].emoji, std::optional<std::string>("👋"));

    // The story plays 3–4 before 1–2. The first part has no words near it and stays exact, while
    // the filler removal splits 1–2 into two kept spans.
    clip.story = {{3, 4, std::nullopt}, {1, 2, std::nullopt}};
    const CutList story = CutList::make(clip, style, transcript);
    ASSERT_EQ(story.kept.size(), 3u);  // the second part is cut around its filler
    EXPECT_EQ(story.kept[0], (TimeSpan{3, 4}));
}

} // namespace
