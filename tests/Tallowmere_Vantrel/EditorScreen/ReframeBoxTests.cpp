// The reframe stage's arithmetic: the still's place, and the box moved,
// zoomed at the clip's shape and resized by its grips, never leaving the
// frame; the subtitle and the short time labels.
#include "EditorScreen/ReframeBox.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

void expectBox(const NormRect& got, const NormRect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.w, want.w, 1e-9);
    EXPECT_NEAR(got.h, want.h, 1e-9);
}

// A 16:9 still 320 × 180 points at the origin: 32 points are 0.1 across, 18 points 0.1 down.
const QRectF still(0, 0, 320, 180);
constexpr double sixteenNine = 16.0 / 9.0;

Reframe::Grip gripOf(bool left, bool top, bool right, bool bottom) { return {left, top, right, bottom}; }

} // namespace

TEST(ReframeBox, TheStillFitsTheStageLessItsMargin) {
    // Room 352 × 152: the height limits.
    const QRectF tall = Reframe::stillRect({400, 200}, sixteenNine);
    EXPECT_NEAR(tall.height(), 152, 1e-9);
    EXPECT_NEAR(tall.width(), 152 * sixteenNine, 1e-9);
    EXPECT_NEAR(tall.x(), (400 - 152 * sixteenNine) / 2, 1e-9);
    // Room 352 × 552: the width limits.
    const QRectF wide = Reframe::stillRect({400, 600}, sixteenNine);
    EXPECT_NEAR(wide.width(), 352, 1e-9);
    EXPECT_NEAR(wide.y(), (600 - 198) / 2, 1e-9);
    // A stage smaller than the margin keeps a 1-point still.
    EXPECT_GE(Reframe::stillRect({10, 10}, sixteenNine).width(), 1);
}

TEST(ReframeBox, MovingKeepsTheSizeAndTheFrame) {
    const NormRect start{0.3, 0.2, 0.4, 0.5};
    expectBox(Reframe::moveBox(start, 32, 18, still), {0.4, 0.3, 0.4, 0.5});
    // Far past any edge: touching it, size unchanged.
    expectBox(Reframe::moveBox(start, 5000, 5000, still), {0.6, 0.5, 0.4, 0.5});
    expectBox(Reframe::moveBox(start, -5000, -5000, still), {0, 0, 0.4, 0.5});
}

TEST(ReframeBox, ZoomingKeepsTheOutputShapeOnTheSourcesPixels) {
    // Vertical output on a 16:9 source: width = h · (9/16) / (16/9).
    const double perHeight = (9.0 / 16.0) / sixteenNine;
    const NormRect start{0.2, 0.1, 0.5 * perHeight, 0.5};
    // A purely horizontal drag leaves the height.
    expectBox(Reframe::zoomBox(start, 0, still, Aspect::vertical, sixteenNine), start);
    // Down 18 points: 0.1 taller, from the top-left corner.
    expectBox(Reframe::zoomBox(start, 18, still, Aspect::vertical, sixteenNine), {0.2, 0.1, 0.6 * perHeight, 0.6});
    // Never under 0.15 nor over 1; at 1 the corner is pushed back up.
    EXPECT_NEAR(Reframe::zoomBox(start, -900, still, Aspect::vertical, sixteenNine).h, 0.15, 1e-9);
    expectBox(Reframe::zoomBox(start, 900, still, Aspect::vertical, sixteenNine), {0.2, 0, perHeight, 1});
    // Square output: height 1 is 0.5625 wide; landscape: the whole frame.
    EXPECT_NEAR(Reframe::zoomBox({0, 0, 0.3, 0.5}, 900, still, Aspect::square, sixteenNine).w, 0.5625, 1e-9);
    expectBox(Reframe::zoomBox({0.1, 0.1, 0.5, 0.5}, 900, still, Aspect::landscape, sixteenNine), {0, 0, 1, 1});
    // A box grown past the right edge moves left to stay inside.
    const NormRect right = Reframe::zoomBox({0.9, 0.0, 0.1, 0.3}, 90, still, Aspect::square, sixteenNine);
    EXPECT_NEAR(right.x + right.w, 1, 1e-9);
}

TEST(ReframeBox, ResizingMovesTheGripsEdgesWithinLimits) {
    const NormRect start{0.2, 0.2, 0.4, 0.4};
    struct Case {
        const char* name;
        Reframe::Grip grip;
        double dx, dy;
        NormRect want;
    };
    const Case cases[] = {
        {"right edge out", gripOf(false, false, true, false), 32, 0, {0.2, 0.2, 0.5, 0.4}},
        {"left edge past the right one", gripOf(true, false, false, false), 3200, 0, {0.52, 0.2, 0.08, 0.4}},
        {"top-left past bottom-right", gripOf(true, true, false, false), 3200, 1800, {0.52, 0.52, 0.08, 0.08}},
        {"bottom edge past the frame", gripOf(false, false, false, true), 0, 1800, {0.2, 0.2, 0.4, 0.8}},
        {"top-right corner out", gripOf(false, true, true, false), 3200, -1800, {0.2, 0, 0.8, 0.6}},
        {"left edge past the frame", gripOf(true, false, false, false), -3200, 50, {0, 0.2, 0.6, 0.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectBox(Reframe::resizeBox(start, c.grip, c.dx, c.dy, still), c.want);
    }
    // Eight grips: four corners and four edges, in order round the box from top-left.
    int corners = 0;
    for (const auto& grip : Reframe::grips()) corners += grip.corner();
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(Reframe::gripPoint(Reframe::grips()[1], QRectF(10, 20, 100, 50)), QPointF(60, 20));
    EXPECT_EQ(Reframe::gripPoint(Reframe::grips()[4], QRectF(10, 20, 100, 50)), QPointF(110, 70));
}

TEST(ReframeBox, SubtitleAndTimeLabels) {
    EXPECT_EQ(Reframe::subtitle(TimeSpan{2.5, 12}, false, true),
              "2.5 s to 0:12 of the clip. Drag the box, or its corner to zoom. Split the clip first to frame only part of it.");
    EXPECT_EQ(Reframe::subtitle(TimeSpan{0, 3}, true, false),
              "0:00 to 0:03 of the clip. Drag the box, or any edge or corner. Everything inside it shows in the clip.");
    EXPECT_FALSE(Reframe::subtitle(std::nullopt, true, true));

    const std::pair<double, const char*> labels[] = {{2.5, "2.5 s"}, {9.5, "9.5 s"}, {9.96, "10.0 s"}, {3, "0:03"},
                                                     {0, "0:00"},    {-3, "0:00"},   {10.5, "0:10"},   {75.9, "1:15"},
                                                     {3725, "62:05"}};
    for (const auto& [seconds, text] : labels) EXPECT_EQ(Reframe::timeLabel(seconds), text) << seconds;
}
