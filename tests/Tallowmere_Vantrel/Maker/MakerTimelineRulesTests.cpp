// The maker timeline's arithmetic: the window it shows, the track's size,
// positions and the times under them, the ruler's step and ticks, and the
// drags of the clip box and its edges.

#include "Maker/MakerTimelineRules.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantrel;
using namespace vantrel::MakerTimeline;

TEST(MakerTimelineRules, TheWindowHoldsTheClipWithRoomAroundIt) {
    struct Case {
        bool around;
        TimeSpan span;
        double duration;
        Window expected;
    };
    const Case cases[] = {
        {true, {100, 130}, 3600, {82, 148}},   // 60 % of 30 s on each side
        {true, {3, 13}, 3600, {0, 23}},        // at least 10 s, not before 0
        {true, {3500, 3600}, 3600, {3440, 3600}}, // not past the end
        {true, {20, 10}, 100, {10, 20}},       // inverted: 10 s
        {true, {0, 0.5}, 0.5, {0, 1}},         // never narrower than 1 s, even past the video
        {false, {100, 130}, 3600, {0, 3600}},
        {false, {0, 0}, 0, {0, 1}},            // a whole episode of no length
    };
    for (const Case& c : cases)
        EXPECT_EQ(visibleRange(c.around, c.span, c.duration), c.expected) << c.span.start << "-" << c.span.end;
    EXPECT_EQ(duration(std::nullopt, {0, 0.3}), 1);
    EXPECT_EQ(duration(std::nullopt, {0, 42}), 42);
    EXPECT_EQ(duration(7200.0, {0, 42}), 7200);
}

TEST(MakerTimelineRules, TicksStandAtLeastEightyPointsApart) {
    struct Case {
        double width;
        Window window;
        double step;
        std::vector<double> ticks;
    };
    const Case cases[] = {
        // 5 s would put labels 60.6 pt apart.
        {800, {82, 148}, 10, {90, 100, 110, 120, 130, 140}},
        {800, {0, 5}, 0.5, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5}},
        // Two hours: even 300 s is 33 pt, so every 600 s.
        {800, {0, 7200}, 600, {0, 600, 1200, 1800, 2400, 3000, 3600, 4200, 4800, 5400, 6000, 6600, 7200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tickStep(c.width, c.window), c.step) << c.window.lo << "-" << c.window.hi;
        EXPECT_EQ(ticks(c.window, c.step), c.ticks) << c.window.lo << "-" << c.window.hi;
    }
}

TEST(MakerTimelineRules, PositionsAndTimesMapThroughTheWindow) {
    const Window window{82, 148};
    EXPECT_DOUBLE_EQ(x(115, window, 800), 400);
    EXPECT_DOUBLE_EQ(timeAt(400, window, 800, 3600), 115);
    EXPECT_EQ(timeAt(-2000, window, 800, 3600), 0);
    EXPECT_EQ(timeAt(1e6, {0, 10}, 800, 10), 10);
    EXPECT_EQ(clamp(std::numeric_limits<double>::quiet_NaN(), 10), 0);
    EXPECT_EQ(clamp(-1, 10), 0);
    EXPECT_EQ(clamp(5, 10), 5);

    EXPECT_EQ(trackWidth(500), 412);
    EXPECT_EQ(trackWidth(0), 200);
    EXPECT_EQ(trackHeight(0), 96);
    EXPECT_EQ(trackHeight(2), 136);
}

TEST(MakerTimelineRules, MovingTheBoxKeepsItsLengthInsideTheEpisode) {
    struct Case {
        TimeSpan atStart;
        double translation;
        double duration;
        TimeSpan expected;
    };
    const Window window{0, 100};
    const Case cases[] = {
        {{10, 20}, 10, 100, {20, 30}},
        {{10, 20}, -50, 100, {0, 10}},   // stops at the start
        {{10, 20}, 200, 100, {90, 100}}, // stops at the end
        {{0, 120}, 0, 100, {-20, 100}},  // too long to fit: the end wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(moved(c.atStart, c.translation, 100, window, c.duration), c.expected) << c.translation;
    // The translation counts in the window's seconds per point.
    EXPECT_EQ(moved({10, 20}, 50, 200, {0, 40}, 100), (TimeSpan{20, 30}));
}

TEST(MakerTimelineRules, DraggedEdgesStopASecondFromTheOtherEdge) {
    const TimeSpan span{10, 20};
    EXPECT_EQ(startDragged(span, 5), (TimeSpan{5, 20}));
    EXPECT_EQ(startDragged(span, 19.5), (TimeSpan{19, 20}));
    EXPECT_EQ(startDragged(span, 25), (TimeSpan{19, 20}));
    EXPECT_EQ(endDragged(span, 25), (TimeSpan{10, 25}));
    EXPECT_EQ(endDragged(span, 10.5), (TimeSpan{10, 11}));
    EXPECT_EQ(endDragged(span, 3), (TimeSpan{10, 11}));
}
