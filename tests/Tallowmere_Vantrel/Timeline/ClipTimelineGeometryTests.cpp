// Where the clip, its zones, the ruler's ticks and the playhead stand on the time line.
#include "Timeline/ClipTimelineGeometry.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Base inputs for the tests: a 1000-point-wide area showing a 30 s clip cut from 40 s to 70 s of a
// 600 s source, with no bumpers and zoom left at its default.
TimelineInputs thirtySeconds() {
    TimelineInputs in;
    in.width = 1000;
    in.firstStart = 40;
    in.lastEnd = 70;
    in.sourceLength = 600;
    in.outputDuration = 30;
    return in;
}

TEST(ClipTimelineGeometry, ZonesShowOnlyWhereTheSourceGoesOnBeyondTheClip) {
    struct Case {
        double firstStart, lastEnd, sourceLength;
        double left, right;
    };
    // Each row is start, end, source length and the expected left and right insets: 64 where the
    // source runs on past that edge, 12 where it does not. The switch lies between 0.3 s and 0.31
    // s of spare source, so 0.3 s before the clip, or 0.3 s after an end at 99.7 s, gives no zone.
    const Case cases[] = {
        {0.3, 10, 100, 12, 64},   {0.31, 10, 100, 64, 64}, {0, 10, 10, 12, 12},
        {5, 99.7, 100, 64, 12},   {5, 99.69, 100, 64, 64},
        {5, 12, 12, 64, 12}, // without project info the clip's end is the source's end
    };
    for (const Case& c : cases) {
        TimelineInputs in = thirtySeconds();
        in.firstStart = c.firstStart;
        in.lastEnd = c.lastEnd;
        in.sourceLength = c.sourceLength;
        const TimelineGeometry g = timelineGeometry(in);
        EXPECT_EQ(g.leftInset, c.left) << c.firstStart;
        EXPECT_EQ(g.rightInset, c.right) << c.lastEnd;
        // A zone is reported exactly when its inset is wider than the plain 12-point margin.
        EXPECT_EQ(g.startZone(), c.left > 12);
        EXPECT_EQ(g.endZone(), c.right > 12);
    }
}

TEST(ClipTimelineGeometry, AtZoomOneTheLineFillsTheAreaExactly) {
    const TimelineGeometry g = timelineGeometry(thirtySeconds());
    // With 64-point insets on each side, the 30 s clip gets (1000 - 88 - 128) / 30 = 784 / 30 ≈
    // 26.13 points per second, which is why clipWidth comes out at 784.
    EXPECT_NEAR(g.pps, (1000.0 - 88 - 128) / 30, 1e-9);
    EXPECT_NEAR(g.pps, 26.13, 0.01);
    EXPECT_DOUBLE_EQ(g.clipX, 64);
    EXPECT_NEAR(g.clipWidth, 784, 1e-9);
    EXPECT_NEAR(g.contentWidth + 16, 1000 - 72, 1e-9) << "nothing scrolls at zoom 1";
}

TEST(ClipTimelineGeometry, BumpersSitBesideTheClipOnTheSameScale) {
    TimelineInputs in = thirtySeconds();
    in.introLength = 3;
    in.outroLength = 2;
    const TimelineGeometry g = timelineGeometry(in);
    // The 3 s intro and 2 s outro join the 30 s of output in the divisor, so all three parts share
    // one scale.
    EXPECT_NEAR(g.pps, (1000.0 - 88 - 128) / 35, 1e-9);
    EXPECT_NEAR(g.introWidth, 3 * g.pps, 1e-9);
    EXPECT_NEAR(g.clipX, 64 + 3 * g.pps, 1e-9);
    // The end zone's 64 points separate the clip's end from the outro's start.
    EXPECT_NEAR(g.outroX, g.clipX + g.clipWidth + 64, 1e-9);
    EXPECT_NEAR(g.contentWidth, g.outroX + 2 * g.pps, 1e-9);
}

TEST(ClipTimelineGeometry, TinyAreasAndEmptyClipsStillLayOut) {
    TimelineInputs in = thirtySeconds();
    in.width = 50; // content taken as 200 points wide
    // At width 50 the content counts as 200 points, giving (200 - 128) / 30 = 2.4 points per
    // second.
    EXPECT_NEAR(timelineGeometry(in).pps, (200.0 - 128) / 30, 1e-9);
    in.outputDuration = 0; // the line counts as half a second
    // With a zero duration, the same 72 points spread over half a second give 144 points per
    // second.
    EXPECT_NEAR(timelineGeometry(in).pps, (200.0 - 128) / 0.5, 1e-9);
}

TEST(ClipTimelineGeometry, ZoomStepsByHalvesBetweenOneAndTwelve) {
    // Each zoomedIn multiplies by 1.5 until the next step would pass 12; from 11.390625 it stops
    // at 12 and then stays there.
    const double steps[] = {1.5, 2.25, 3.375, 5.0625, 7.59375, 11.390625, 12, 12};
    double zoom = 1;
    for (double expected : steps) {
        zoom = zoomedIn(zoom);
        EXPECT_DOUBLE_EQ(zoom, expected);
    }
    // zoomedOut divides by 1.5 but never goes below 1: 1.2 becomes 1 rather than 0.8, and 12
    // becomes 8.
    EXPECT_DOUBLE_EQ(zoomedOut(1), 1);
    EXPECT_DOUBLE_EQ(zoomedOut(1.2), 1);
    EXPECT_DOUBLE_EQ(zoomedOut(12), 8);
    TimelineInputs in = thirtySeconds();
    in.zoom = 2;
    // Zoom scales the 912-point area before the 128 points are taken off: (1824 - 128) / 30 ≈
    // 56.53.
    EXPECT_NEAR(timelineGeometry(in).pps, ((1000.0 - 88) * 2 - 128) / 30, 1e-9);
}

TEST(ClipTimelineGeometry, RulerMajorStepKeepsLabelsSeventyPointsApart) {
    struct Case {
        double pps, step;
    };
    // The step chosen is the smallest listed step whose span reaches 70 points. At 139.9 pps half
    // a second spans only 69.95 points, so 1 s is used. At 4.66 pps, 15 s spans 69.9 points, which
    // pushes the step to 30 s. At 0.1 pps the step stays at 60.
    const Case cases[] = {{140, 0.5}, {139.9, 1}, {70, 1},   {35, 2},  {34.9, 5},  {26.13, 5},
                          {14, 5},    {7, 10},    {4.67, 15}, {4.66, 30}, {2.34, 30}, {2.3, 60}, {0.1, 60}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(rulerMajorStep(c.pps), c.step) << c.pps;
}

TEST(ClipTimelineGeometry, RulerTicksCarryLabelsAndThreeMinorsBetween) {
    const double pps = (1000.0 - 88 - 128) / 30;
    // At about 26.13 pps the major step is 5 s, so the 30 s clip gets seven labelled ticks, with
    // three minor ticks 1.25 s apart in each of the six gaps.
    const std::vector<RulerTick> ticks = rulerTicks(30, pps);
    std::vector<QString> labels;
    int minors = 0;
    for (const RulerTick& tick : ticks) {
        if (tick.major) labels.push_back(tick.label);
        else ++minors;
    }
    EXPECT_EQ(labels, (std::vector<QString>{"0:00", "0:05", "0:10", "0:15", "0:20", "0:25", "0:30"}));
    EXPECT_EQ(minors, 18) << "none past the end of the clip";
    EXPECT_DOUBLE_EQ(ticks.front().labelX, 10) << "the first label stands clear of the clip's edge";
    // Other labels sit 3 points right of their tick; ticks[4] is the 5 s major that follows the
    // first three minors.
    EXPECT_NEAR(ticks[4].labelX, pps * 5 + 3, 1e-9);
    EXPECT_NEAR(ticks[1].x, pps * 1.25, 1e-9);

    // A tick exactly at the end within a millisecond still shows.
    const std::vector<RulerTick> short_ = rulerTicks(1.9995, 70);
    EXPECT_EQ(short_.back().label, "0:02");
    // Zero points per second yields no ticks at all.
    EXPECT_TRUE(rulerTicks(10, 0).empty());
}

TEST(ClipTimelineGeometry, PlayheadDragParksInTheZonesAtTheClipsEnds) {
    TimelineInputs in = thirtySeconds();
    in.introLength = 2;
    in.outroLength = 3;
    const TimelineGeometry g = timelineGeometry(in);
    struct Case {
        double x, time;
    };
    // With a 2 s intro, 30 s clip and 3 s outro, line time runs 0–2 s in the intro, 2–32 s across
    // the clip and on from 32 s in the outro; points left of zero are held at 0.
    const Case cases[] = {
        {-5, 0},
        {g.introWidth / 2, 1},                       // inside the intro
        {g.introWidth + 1, 2},                       // the zone before the clip: its first frame
        {g.clipX + 10 * g.pps, 12},                  // inside the clip
        {g.clipX + g.clipWidth, 32},                 // its last moment
        {g.clipX + g.clipWidth + 20, 32},            // the zone after the clip: its last frame
        {g.outroX + g.pps, 33},                      // inside the outro
    };
    for (const Case& c : cases) EXPECT_NEAR(lineTimeAt(g, c.x, 2, 30), c.time, 1e-9) << c.x;

    // playheadX positions by phase: in a bumper it uses the bumper time (1.5), in the clip the
    // clip time (7), each scaled by pps from that part's left edge.
    EXPECT_NEAR(playheadX(g, LinePhase::intro, 7, 1.5), 1.5 * g.pps, 1e-9);
    EXPECT_NEAR(playheadX(g, LinePhase::clip, 7, 1.5), g.clipX + 7 * g.pps, 1e-9);
    EXPECT_NEAR(playheadX(g, LinePhase::outro, 7, 1.5), g.outroX + 1.5 * g.pps, 1e-9);
}

TEST(ClipTimelineGeometry, RulerPressesSeekWithinTheClip) {
    // Positions convert at 20 points per second and are held to 0–30 s: 100 points is 5 s, while
    // 1000 points would be 50 s and stops at 30.
    EXPECT_DOUBLE_EQ(rulerTimeAt(-10, 20, 30), 0);
    EXPECT_DOUBLE_EQ(rulerTimeAt(100, 20, 30), 5);
    EXPECT_DOUBLE_EQ(rulerTimeAt(1000, 20, 30), 30);
}

} // namespace
} // namespace vantrel
