/*
 * Pins down the filmstrip's stills: one per 1.5 s rounded down, held to 6…40 (6 for zero,
 * negative, NaN or infinite lengths), each centred in its equal share.
 */
#include "Editor/FilmstripPosters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantrel;

TEST(FilmstripPosters, OnePerSecondAndAHalfBetweenSixAndForty) {
    const struct {
        double seconds;
        int count;
    } cases[] = {{5, 6}, {30, 20}, {120, 40}, {0, 6}, {-3, 6}, {10.4, 6}, {10.5, 7}, {61.4, 40}, {3600, 40},
                 {std::numeric_limits<double>::quiet_NaN(), 6}, {std::numeric_limits<double>::infinity(), 6}};
    for (const auto& row : cases) EXPECT_EQ(filmstripPosterCount(row.seconds), row.count) << row.seconds;
}

TEST(FilmstripPosters, EachStillIsInTheMiddleOfItsShare) {
    const std::vector<double> times = filmstripPosterTimes(30);
    ASSERT_EQ(times.size(), 20u);
    // 30 s in 20 shares of 1.5 s puts the first still at 0.75 and the last at 29.25.
    EXPECT_DOUBLE_EQ(times.front(), 0.75);
    EXPECT_DOUBLE_EQ(times.back(), 29.25);
    for (double t : filmstripPosterTimes(0)) EXPECT_EQ(t, 0);
}
