#include "Analysis/ReadingStretches.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantrel;

// Boundaries fall on the grid from the span's start, at least the lead-in after
// a key frame, and leave no stretch shorter than the shortest.
TEST(ReadingStretches, CutsAtKeyFramesOnTheGrid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        TimeSpan span;
        std::vector<double> keys;
        double grid, leadIn, shortest;
        std::vector<TimeSpan> expected;
    } cases[] = {
        {"no index", {0, 60}, {}, 1, 0.6, 5, {{0, 60}}},
        {"key frames every 2.5 s", {0, 20}, {0, 2.5, 5, 7.5, 10, 12.5, 15, 17.5}, 1, 0.6, 5,
         {{0, 6}, {6, 11}, {11, 20}}},
        {"a boundary on the grid stays there", {0, 20}, {4.4, 9.4}, 1, 0.6, 4, {{0, 5}, {5, 10}, {10, 20}}},
        {"the grid runs from the span's start", {0.25, 30}, {9.5, 19.5}, 1, 0.6, 5,
         {{0.25, 10.25}, {10.25, 20.25}, {20.25, 30}}},
        {"a short last stretch is joined to the one before", {0, 13}, {6, 9}, 1, 0.6, 5, {{0, 7}, {7, 13}}},
        {"key frames before the span", {30, 50}, {0, 10, 20, 29.9, 40}, 1, 0.6, 5, {{30, 41}, {41, 50}}},
        {"a span too short to cut", {0, 9}, {0, 2, 4, 6, 8}, 1, 0.6, 5, {{0, 9}}},
        {"unreadable key frame times", {0, 20}, {nan, 8}, 1, 0.6, 5, {{0, 9}, {9, 20}}},
    };
    for (const auto& c : cases) {
        const auto stretches = readingStretches(c.span, c.keys, c.grid, c.leadIn, c.shortest);
        ASSERT_EQ(stretches.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            EXPECT_NEAR(stretches[i].start, c.expected[i].start, 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(stretches[i].end, c.expected[i].end, 1e-9) << c.what << " #" << i;
        }
    }
}
