// The line of intro, clip and outro: where a line seek lands, what play does
// at each end, what the clip's end leads to; the engine runs for the clip's uncovered spans.
#include "EditorScreen/PlaybackLine.h"
#include "EditorScreen/SpanAnalysis.h"

#include <gtest/gtest.h>

using namespace vantrel;
using Line::Phase;
using Line::PlayStep;

// With lengths {3, 10, 4} the line runs 0 to 17, and placeOnLine subtracts the phases before x: x
// = 8 is 8 − 3 = 5 into the clip and x = 15 is 15 − 13 = 2 into the outro. Both boundaries belong
// to the clip, so x = 3 is clip 0 rather than intro 3, and x = 13 is clip 10 rather than outro 0.
TEST(PlaybackLine, ALineSeekLandsInTheRightPhase) {
    const Line::Lengths both{3, 10, 4};
    const Line::Lengths clipOnly{0, 10, 0};
    struct Case {
        const char* name;
        double x;
        Line::Lengths lengths;
        Line::Place want;
    };
    const Case cases[] = {
        {"inside the intro", 2, both, {Phase::intro, 2}},
        {"the intro's end is the clip's start", 3, both, {Phase::clip, 0}},
        {"inside the clip", 8, both, {Phase::clip, 5}},
        {"the clip's end stays in the clip", 13, both, {Phase::clip, 10}},
        {"inside the outro", 15, both, {Phase::outro, 2}},
        {"past the line: the outro's last moment", 99, both, {Phase::outro, 4}},
        {"before the line", -1, both, {Phase::intro, 0}},
        {"no bumpers, past the end", 99, clipOnly, {Phase::clip, 10}},
        {"no bumpers, before the start", -1, clipOnly, {Phase::clip, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Line::Place got = Line::placeOnLine(c.x, c.lengths);
        EXPECT_EQ(got.phase, c.want.phase);
        EXPECT_DOUBLE_EQ(got.at, c.want.at);
        // lineTime undoes placeOnLine only up to clamping: x = −1 comes back as 0, and x = 99
        // comes back as total(), which is 17 with bumpers or 10 without.
        EXPECT_DOUBLE_EQ(Line::lineTime(got, c.lengths), std::clamp(c.x, 0.0, c.lengths.total()));
    }
}

// playStep treats a place a few hundredths of a second short of its phase's end as the end, so
// 9.97 of a 10 s clip and 3.96 of a 4 s outro both count. At the clip's end the outro follows if
// it has length; otherwise the line restarts.
TEST(PlaybackLine, PlayAtEachEndStartsWhatComesNext) {
    const Line::Lengths withOutro{0, 10, 4};
    const Line::Lengths withIntro{3, 10, 0};
    const Line::Lengths bare{0, 10, 0};
    struct Case {
        const char* name;
        Line::Place place;
        Line::Lengths lengths;
        PlayStep want;
    };
    const Case cases[] = {
        {"mid-clip", {Phase::clip, 5}, bare, PlayStep::playClip},
        {"0.03 s before the end with an outro", {Phase::clip, 9.97}, withOutro, PlayStep::startOutro},
        {"0.03 s before the end without one", {Phase::clip, 9.97}, withIntro, PlayStep::restartLine},
        {"at the end of a bare clip", {Phase::clip, 10}, bare, PlayStep::restartLine},
        {"in the intro", {Phase::intro, 1}, withIntro, PlayStep::playIntro},
        {"mid-outro", {Phase::outro, 2}, withOutro, PlayStep::playOutro},
        {"at the outro's end", {Phase::outro, 3.96}, withOutro, PlayStep::restartLine},
        // Restarting would land at the end again at once: nothing, no loop.
        {"a clip under 0.05 s alone", {Phase::clip, 0}, {0, 0.04, 0}, PlayStep::nothing},
        {"a clip under 0.05 s after an intro", {Phase::clip, 0}, {3, 0.04, 0}, PlayStep::restartLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Line::playStep(c.place, c.lengths), c.want);
    }
    // The first argument of clipEnded decides first. False gives nothing even when there is an
    // outro. True gives startOutro, or stop when there is no outro.
    EXPECT_EQ(Line::clipEnded(true, withOutro), Line::ClipEnd::startOutro);
    EXPECT_EQ(Line::clipEnded(true, bare), Line::ClipEnd::stop);
    EXPECT_EQ(Line::clipEnded(false, withOutro), Line::ClipEnd::nothing);
}

// missing lists the clip's story spans that no analysed span covers. With analysed {10, 40} and
// story {10, 40}, {95, 120}, only 95 to 120 is left. With no story set, nothing is missing,
// whether or not an analysis exists.
TEST(SpanAnalysis, OneRunPerUncoveredSpanWithPlainArguments) {
    Clip clip;
    clip.start = 10;
    clip.end = 40;
    VisualAnalysis analysis;
    analysis.analysed = {{10, 40}};
    EXPECT_TRUE(SpanAnalysis::missing(clip, &analysis).empty());
    EXPECT_TRUE(SpanAnalysis::missing(clip, nullptr).empty()) << "nothing to extend";

    clip.story = {{10, 40}, {95, 120}};
    const auto missing = SpanAnalysis::missing(clip, &analysis);
    ASSERT_EQ(missing.size(), 1u);
    // arguments passes the path as one list element, with its quotes and semicolon untouched. It
    // writes the span's ends in the engine's number form: 95 as "95.0", and 73.45 as it is.
    EXPECT_EQ(SpanAnalysis::arguments("/videos/My \"talk\"; rm -rf ~", missing[0]),
              (QStringList{"analyse", "/videos/My \"talk\"; rm -rf ~", "--start", "95.0", "--end", "120.0"}));
    EXPECT_EQ(SpanAnalysis::arguments("/e", {73.45, 80}),
              (QStringList{"analyse", "/e", "--start", "73.45", "--end", "80.0"}));
}
