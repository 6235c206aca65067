/*
 * Checks how readingStretches splits a time span into reading stretches from key-frame times, a
 * grid step and a shortest stretch length. Each case in the table is run, and the returned
 * stretches are compared one by one with the expected start and end times.
 */
#include "Analysis/ReadingStretches.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantrel;

// Boundaries fall on the grid from the span's start, at the first grid point at
// or after a key frame is shown (within a millisecond), and leave no stretch
// shorter than the shortest.
TEST(ReadingStretches, CutsAtKeyFramesOnTheGrid) {
    // NaN stands for a key-frame time that cannot be read; its case expects that time to be
    // skipped, leaving only the cut at 8.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        TimeSpan span;
        std::vector<double> keys;
        double grid, shortest;
        std::vector<TimeSpan> expected;
    } cases[] = {
        {"no index", {0, 60}, {}, 1, 5, {{0, 60}}},
        {"key frames every 2.5 s", {0, 20}, {0, 2.5, 5, 7.5, 10, 12.5, 15, 17.5}, 1, 5,
         {{0, 5}, {5, 10}, {10, 15}, {15, 20}}},
        {"a key frame shown between grid points", {0, 20}, {7.93, 13.05}, 1, 5, {{0, 8}, {8, 14}, {14, 20}}},
        {"a key frame shown within a millisecond of a grid point", {0, 20}, {4.0004, 9.0015}, 1, 4,
         {{0, 4}, {4, 10}, {10, 20}}},
        {"the grid runs from the span's start", {0.25, 30}, {9.5, 19.5}, 1, 5,
         {{0.25, 10.25}, {10.25, 20.25}, {20.25, 30}}},
        {"a finer grid follows the key frame closer", {0, 20}, {7.93, 13.05}, 0.1, 5,
         {{0, 8}, {8, 13.1}, {13.1, 20}}},
        {"a short last stretch is joined to the one before", {0, 13}, {6, 11}, 1, 5, {{0, 6}, {6, 13}}},
        {"key frames before the span", {30, 50}, {0, 10, 20, 29.9, 40}, 1, 5, {{30, 40}, {40, 50}}},
        {"a span too short to cut", {0, 9}, {0, 2, 4, 6, 8}, 1, 5, {{0, 9}}},
        {"unreadable key frame times", {0, 20}, {nan, 8}, 1, 5, {{0, 8}, {8, 20}}},
    };
    for (const auto& c : cases) {
        // For example, with span 0 to 13, keys 6 and 11, and shortest 5, the stretch from 11 to 13
        // is only 2 long, so it is joined into 6 to 13.
        const auto stretches = readingStretches(c.span, c.keys, c.grid, c.shortest);
        ASSERT_EQ(stretches.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            // The tolerance of 1e-9 allows for grid points like 13.1, which are not exact in
            // binary floating point.
            EXPECT_NEAR(stretches[i].start, c.expected[i].start, 1e-9) << c.what << " #" << i;
            EXPECT_NEAR(stretches[i].end, c.expected[i].end, 1e-9) << c.what << " #" << i;
        }
    }
}
