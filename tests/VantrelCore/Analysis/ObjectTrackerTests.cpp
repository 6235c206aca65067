#include "Analysis/ObjectTracker.h"
#include "Media/VantrelError.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace vantrel;
using ObjectTracker::Point;

TEST(ObjectTracker, SmoothingWindowFollowsTheStepRate) {
    const std::vector<Point> path{{0, 0, 1}, {1, 3, 1}, {2, 6, 1}, {3, 0, 4}, {4, 3, 4}};
    struct Case {
        double fps;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {1, {1.5, 3, 3, 3, 1.5}},       // radius 1
        {3, {1.5, 3, 3, 3, 1.5}},       // ⌊3⌋ / 2 = 1
        {4, {3, 2.25, 2.4, 3, 3}},      // radius 2
        {0.5, {1.5, 3, 3, 3, 1.5}},
    };
    for (const Case& c : cases) {
        const auto smoothed = ObjectTracker::smooth(path, c.fps);
        ASSERT_EQ(smoothed.size(), path.size());
        for (std::size_t i = 0; i < path.size(); ++i) {
            EXPECT_DOUBLE_EQ(smoothed[i].x, c.xs[i]) << c.fps << " " << i;
            EXPECT_EQ(smoothed[i].t, path[i].t);
        }
    }
    const std::vector<Point> two{{0, 0, 0}, {0.1, 1, 1}};
    EXPECT_EQ(ObjectTracker::smooth(two, 10), two);
}

TEST(ObjectTracker, FollowsAMovingSquareUntilTheShotChanges) {
    // The white square is 120 px wide at x = 40 + 120 t, y = 100 on a 640 × 360
    // frame; the seed holds it with a margin of black around.
    const NormRect seed{20.0 / 640, 80.0 / 360, 160.0 / 640, 160.0 / 360};
    std::vector<double> fractions;
    const auto path = ObjectTracker::track(test::media("shots.mp4"), {0, 0.8}, seed, 5,
                                           [&](double f) { fractions.push_back(f); });
    ASSERT_EQ(path.size(), 5u); // 0, 0.2, 0.4, 0.6 and 0.8: the end is included
    EXPECT_EQ(path[0].t, 0);
    EXPECT_NEAR(path[4].t, 0.8, 1e-9);
    // Smoothed over ±2 points the middle of the path lies on the true motion.
    EXPECT_NEAR(path[2].x, (100 + 120 * 0.4) / 640, 0.03);
    EXPECT_NEAR(path[2].y, 160.0 / 360, 0.03);
    EXPECT_LT(path[0].x, path[4].x);
    ASSERT_EQ(fractions.size(), 5u);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);

    // At 2 s the picture becomes a slide: the subject is lost and the path ends there.
    const NormRect late{(20 + 120 * 1.5) / 640, 80.0 / 360, 160.0 / 640, 160.0 / 360};
    const auto lost = ObjectTracker::track(test::media("shots.mp4"), {1.5, 2.5}, late, 5, {});
    ASSERT_FALSE(lost.empty());
    EXPECT_LT(lost.back().t, 2.05);
}

TEST(ObjectTracker, EmptyAndFailingRuns) {
    const NormRect seed{0.4, 0.3, 0.2, 0.2};
    EXPECT_TRUE(ObjectTracker::track(test::media("shots.mp4"), {2, 1}, seed, 10, {}).empty());
    EXPECT_THROW(ObjectTracker::track(test::media("audio-only.m4a"), {0, 1}, seed, 10, {}), VantrelError);
    EXPECT_THROW(ObjectTracker::track(test::media("audio-only.m4a"), {2, 1}, seed, 10, {}), VantrelError);
}
