// The marks of the video row and the trim by edge drag or nudge.
#include "Timeline/VideoTrackMarks.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using Reason = CutList::Removal::Reason;

// Ten seconds from 10 s, split at 12, 15 and 18, the part 12–15 deleted;
// three pauses and a filler cut inside, one pause just past the clip.
struct CutClip {
    Clip clip;
    CutList cuts;
    CutClip() {
        clip.id = "c01";
        clip.start = 10;
        clip.end = 20;
        clip.splits = {12, 15, 18};
        clip.removed = {{12, 15}};
        // The kept stretches add up to 1 + 0.5 + 1 + 0.6 + 1.8 + 0.7 = 5.6 s of output.
        cuts.kept = {{10, 11}, {11.5, 12}, {15, 16}, {16.4, 17}, {17.2, 19}, {19.3, 20}};
        // Each removal is a source span, a reason and an anchor. The last pause, 20–20.5, lies
        // past the clip's end.
        cuts.removed = {{{11, 11.5}, Reason::pause, 11},    {{12, 15}, Reason::deleted, 12},
                        {{16, 16.4}, Reason::filler, 16.05}, {{17, 17.2}, Reason::pause, 17},
                        {{19, 19.3}, Reason::pause, 19},    {{20, 20.5}, Reason::pause, 20}};
    }
};

// Splits at 12, 15 and 18 make parts 0 to 3. Part 1 is deleted, so the outlines carry indexes 0, 2
// and 3. Part 0 maps to 1 + 0.5 = 1.5 s of output, part 2 to 1 + 0.6 + 0.8 = 2.4 s (1.5–3.9), and
// part 3 to 1 + 0.7 = 1.7 s (3.9–5.6).
TEST(VideoTrackMarks, OutlinesCountDeletedPartsButDrawOnlyLiveOnes) {
    const CutClip c;
    const std::vector<OutlinedPart> parts = outlinedParts(c.clip, &c.cuts);
    ASSERT_EQ(parts.size(), 3u);
    const int indices[] = {0, 2, 3};
    const TimeSpan spans[] = {{0, 1.5}, {1.5, 3.9}, {3.9, 5.6}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].index, indices[i]);
        EXPECT_NEAR(parts[i].output.start, spans[i].start, 1e-9);
        EXPECT_NEAR(parts[i].output.end, spans[i].end, 1e-9);
    }
    EXPECT_TRUE(outlinedParts(c.clip, nullptr).empty()) << "nothing maps before the first build";
}

// Only pause and filler removals inside the clip get ticks, 4 of the 6, leaving out the deleted
// part and the pause past 20. Each tick sits where its cut falls in the output. The filler
// anchored at 16.05 ticks at 2.5, the output point where the stretch 15–16 ends.
TEST(VideoTrackMarks, PausesAndFillersGetTicksAndDeletedPartsRestoreButtons) {
    const CutClip c;
    const std::vector<CutMark> ticks = cutMarks(&c.cuts);
    ASSERT_EQ(ticks.size(), 4u);
    const double times[] = {1, 2.5, 3.1, 4.9};
    const double anchors[] = {11, 16.05, 17, 19};
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i].time, times[i], 1e-9);
        EXPECT_DOUBLE_EQ(ticks[i].removal.anchor, anchors[i]);
        // A tick's x is time × pps less 4.5, so the first is 1 × 10 − 4.5 = 5.5.
        EXPECT_NEAR(ticks[i].x(10), times[i] * 10 - 4.5, 1e-9);
    }
    EXPECT_EQ(ticks[1].removal.reason, Reason::filler);

    // There is one restore mark, for part 1, at output 1.5, where part 0 ends and part 2 begins.
    // Its x at 10 per second is 15 − 9 = 6.
    const std::vector<RestoreMark> restores = restoreMarks(c.clip, &c.cuts);
    ASSERT_EQ(restores.size(), 1u);
    EXPECT_EQ(restores[0].index, 1);
    EXPECT_NEAR(restores[0].position, 1.5, 1e-9);
    EXPECT_NEAR(restores[0].x(10), 6, 1e-9);
}

// A deleted last part in an 8 s output gives 7.95, 0.05 before the output's end. A deleted first
// part gives 0. With no cut list a mark is still made, at 0, unlike outlines.
TEST(VideoTrackMarks, RestoreButtonsStandWhereTheDeletedPartWas) {
    Clip clip;
    clip.start = 10;
    clip.end = 20;
    clip.splits = {18};
    clip.removed = {{18, 20}};
    CutList cuts;
    cuts.kept = {{10, 18}};
    const std::vector<RestoreMark> last = restoreMarks(clip, &cuts);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_NEAR(last[0].position, 7.95, 1e-9) << "a deleted last part: just before its start";

    clip.splits = {12};
    clip.removed = {{10, 12}};
    cuts.kept = {{12, 20}};
    ASSERT_EQ(restoreMarks(clip, &cuts).size(), 1u);
    EXPECT_NEAR(restoreMarks(clip, &cuts)[0].position, 0, 1e-9) << "a deleted first part";

    const std::vector<RestoreMark> unbuilt = restoreMarks(clip, nullptr);
    ASSERT_EQ(unbuilt.size(), 1u);
    EXPECT_DOUBLE_EQ(unbuilt[0].position, 0);
}

// Part 50–52 has no kept stretch, so it gets no mark. Part 1 maps to output 0–5, only 50 points at
// 10 per second, so its label is hidden. "Payoff" maps to 5–11.1, 61 points, so it is shown at x 5
// × 10 + 5 = 55 with a max width of 61 − 10 = 51. The untitled part's label uses its source start,
// 10 s.
TEST(VideoTrackMarks, StoryLabelsShowOnlyWhereThereIsRoom) {
    Clip clip;
    clip.story = {{10, 15, std::nullopt}, {30, 36.1, std::string("Payoff")}, {50, 52, std::nullopt}};
    clip.fitToStory();
    CutList cuts;
    cuts.kept = {{10, 15}, {30, 36.1}};
    const std::vector<StoryMark> marks = storyMarks(clip, &cuts);
    ASSERT_EQ(marks.size(), 2u) << "a part that maps nowhere is left out";
    EXPECT_EQ(marks[0].label, "Part 1 · from 0:10");
    EXPECT_FALSE(marks[0].shown(10)) << "50 points";
    EXPECT_EQ(marks[1].label, "Payoff");
    EXPECT_TRUE(marks[1].shown(10)) << "61 points";
    EXPECT_NEAR(marks[1].maxWidth(10), 51, 1e-9);
    EXPECT_NEAR(marks[1].x(10), 55, 1e-9);
}

// With 5 and 10 as the last arguments, the end edge starts at 5 × 10 = 50 points. A start of −2
// gives a 20-point preview at x −20 that lengthens. A start of +1 covers the cut 0–10. An end of
// −1 covers 40–50. An end of +2 adds 50–70 and lengthens.
TEST(VideoTrackMarks, TrimPreviewCoversWhatTheDragAddsOrCuts) {
    struct Case {
        TimelineEdge edge;
        double seconds;
        TrimPreview preview;
    };
    const Case cases[] = {
        {TimelineEdge::start, -2, {-20, 20, true}}, {TimelineEdge::start, 1, {0, 10, false}},
        {TimelineEdge::end, -1, {40, 10, false}},   {TimelineEdge::end, 2, {50, 20, true}},
    };
    for (const Case& c : cases) {
        const TrimPreview preview = trimPreview(c.edge, c.seconds, 5, 10);
        EXPECT_NEAR(preview.x, c.preview.x, 1e-9) << c.seconds;
        EXPECT_NEAR(preview.width, c.preview.width, 1e-9) << c.seconds;
        EXPECT_EQ(preview.lengthens, c.preview.lengthens) << c.seconds;
    }
    // The start handle rests at −2 and moves by seconds × 10. The end handle rests at 5 × 10 − 8 =
    // 42 and moves the same way, so 1 s gives 52.
    EXPECT_DOUBLE_EQ(handleX(TimelineEdge::start, 5, 10, std::nullopt), -2);
    EXPECT_DOUBLE_EQ(handleX(TimelineEdge::start, 5, 10, -2), -22);
    EXPECT_DOUBLE_EQ(handleX(TimelineEdge::end, 5, 10, std::nullopt), 42);
    EXPECT_DOUBLE_EQ(handleX(TimelineEdge::end, 5, 10, 1), 52);
}

// Drags and nudges return a new source bound for the moved edge only, leaving the other empty, and
// the third field is true only for drags. A nudge moves by exactly one second: the start with
// false gives 9, and the end with true gives 21.
TEST(VideoTrackMarks, DragsSnapAndNudgesMoveByExactlyOneSecond) {
    Clip plain;
    plain.start = 10;
    plain.end = 20;
    Clip story;
    // Story parts play 30–40 then 5–8, so the first part is not the earliest in source time. The
    // start trim therefore moves 30 to 31, and the end nudge moves 8 to 7.
    story.story = {{30, 40, std::nullopt}, {5, 8, std::nullopt}};
    story.fitToStory();
    struct Case {
        const Clip* clip;
        TrimRequest request;
        TrimRequest expected;
    };
    const Case cases[] = {
        {&plain, edgeDragTrim(plain, TimelineEdge::start, -2), {8, std::nullopt, true}},
        {&plain, edgeDragTrim(plain, TimelineEdge::end, 1.5), {std::nullopt, 21.5, true}},
        {&plain, nudgeTrim(plain, TimelineEdge::start, false), {9, std::nullopt, false}},
        {&plain, nudgeTrim(plain, TimelineEdge::end, true), {std::nullopt, 21, false}},
        // A story clip trims its first and last parts, in play order.
        {&story, edgeDragTrim(story, TimelineEdge::start, 1), {31, std::nullopt, true}},
        {&story, nudgeTrim(story, TimelineEdge::end, false), {std::nullopt, 7, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.request, c.expected);
}

} // namespace
} // namespace vantrel
