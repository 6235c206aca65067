/*
 * Checks TimeSpan's half-open bounds, its intersection, subtraction and merging of spans, hashing
 * that agrees with equality, and JSON decoding. Each test compares the results against spans
 * written out by hand.
 */
#include "Model/TimeSpan.h"
#include "Model/VantrelJSON.h"

#include "Printers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using Spans = std::vector<TimeSpan>;

// A span holds its start but not its end, so {3, 3} holds no time at all. A reversed span and a
// NaN end must both give a duration of 0.
TEST(TimeSpan, BoundariesAreStartInclusiveEndExclusive) {
    const TimeSpan span{2, 5};
    EXPECT_TRUE(span.contains(2));
    EXPECT_FALSE(span.contains(5));
    EXPECT_FALSE((TimeSpan{3, 3}).contains(3));
    EXPECT_EQ((TimeSpan{5, 2}).duration(), 0);
    // A NaN duration would fail this check, because NaN compares equal to nothing.
    EXPECT_EQ((TimeSpan{0, std::nan("")}).duration(), 0);
    EXPECT_EQ(span.duration(), 3);

    // Touching spans neither overlap nor intersect.
    EXPECT_FALSE((TimeSpan{0, 5}).overlaps({5, 8}));
    // The intersection is tested as a bool, so touching spans must give an empty result. Spans
    // that truly overlap give the shared part: {0, 5} and {3, 8} share {3, 5}.
    EXPECT_FALSE((TimeSpan{0, 5}).intersection({5, 8}));
    EXPECT_EQ((TimeSpan{0, 5}).intersection({3, 8}), (TimeSpan{3, 5}));
    // An empty span strictly inside another overlaps it.
    EXPECT_TRUE((TimeSpan{0, 10}).overlaps({4, 4}));
}

// subtracting returns, in order, the pieces of span that lie outside other. An empty span strictly
// inside still cuts {0, 10} into two pieces at 4.
TEST(TimeSpan, Subtracting) {
    struct Case {
        TimeSpan span, other;
        Spans expected;
    } cases[] = {
        {{2, 8}, {0, 10}, {}},                       // covered entirely
        {{0, 10}, {3, 4}, {{0, 3}, {4, 10}}},        // strictly inside
        {{0, 10}, {4, 4}, {{0, 4}, {4, 10}}},        // empty span inside
        {{0, 5}, {5, 8}, {{0, 5}}},                  // only touches
        {{0, 10}, {-2, 3}, {{3, 10}}},               // covers the start
        {{0, 10}, {7, 12}, {{0, 7}}},                // covers the end
    };
    // The message names the subtracted span, so a failing case can be found.
    for (const auto& c : cases)
        EXPECT_EQ(c.span.subtracting(c.other), c.expected) << c.other.start << "–" << c.other.end;
}

// merging sorts the spans by start and joins those that overlap, touch or lie within a small gap.
// A gap of 0.05 after 5 joins; a gap of 0.06 keeps the spans apart.
TEST(TimeSpan, Merging) {
    struct Case {
        Spans input, expected;
    } cases[] = {
        {{}, {}},
        {{{0, 5}, {5, 8}}, {{0, 8}}},
        {{{0, 5}, {5.05, 6}}, {{0, 6}}},
        {{{0, 5}, {5.06, 6}}, {{0, 5}, {5.06, 6}}},
        {{{0, 10}, {2, 4}}, {{0, 10}}},
        {{{7, 9}, {0, 1}, {3, 4}}, {{0, 1}, {3, 4}, {7, 9}}},
        {{{1, 2}, {1, 5}}, {{1, 5}}},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeSpan::merging(c.input), c.expected) << c.input.size();
}

// As doubles, -0.0 == 0.0, so these spans are equal and must hash alike. Hashing the raw bits of
// the doubles would tell them apart.
TEST(TimeSpan, HashAgreesWithEqualityForNegativeZero) {
    EXPECT_EQ((TimeSpan{-0.0, 1}), (TimeSpan{0.0, 1}));
    EXPECT_EQ(std::hash<TimeSpan>{}({-0.0, 1}), std::hash<TimeSpan>{}({0.0, 1}));
}

// Decoding keeps a reversed span exactly as written. It throws DocumentError when end is missing,
// and also when end is null.
TEST(TimeSpan, JsonNeedsBothKeysAndKeepsReversedSpans) {
    EXPECT_EQ(VantrelJSON::decode<TimeSpan>(R"({"start": 9, "end": 3.5})"), (TimeSpan{9, 3.5}));
    EXPECT_THROW(VantrelJSON::decode<TimeSpan>(R"({"start": 9})"), DocumentError);
    EXPECT_THROW(VantrelJSON::decode<TimeSpan>(R"({"start": 9, "end": null})"), DocumentError);
}
