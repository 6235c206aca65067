/*
 * Checks the PlaybackLine helpers that treat playback as one line of intro, clip and outro
 * lengths. locate turns a line time into a phase and a time inside that phase, and lineTime turns
 * it back. playFrom decides where pressing play goes on from, or gives nothing when there is
 * nothing worth playing.
 */
#include "Preview/PlaybackLine.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace PlaybackLine;

// Lengths reads as intro, clip, outro. With both{3,10,2}, line time 13 is clip 10 and 14 is outro
// 1. Times outside the line are clamped, so -1 lands at intro 0 and 99 at outro 2.
TEST(PlaybackLine, LocatesLineTimesAndBack) {
    const Lengths both{3, 10, 2};
    const Lengths none{0, 10, 0};
    struct Case {
        Lengths lengths;
        double x;
        Place place;
    } cases[] = {
        {both, 2.0, {Phase::intro, 2.0}},  {both, 3.0, {Phase::clip, 0}},    {both, 13.0, {Phase::clip, 10}},
        {both, 14.0, {Phase::outro, 1.0}}, {both, 99, {Phase::outro, 2.0}},  {both, -1, {Phase::intro, 0}},
        {none, 12.0, {Phase::clip, 10}},   {none, 4.0, {Phase::clip, 4.0}},
    };
    for (const Case& c : cases) {
        const Place place = locate(c.x, c.lengths);
        EXPECT_EQ(place, c.place) << c.x;
        // Mapping a located place back must give x clamped to [0, total()], so the round trip
        // loses nothing inside the line.
        EXPECT_DOUBLE_EQ(lineTime(place, c.lengths), std::clamp(c.x, 0.0, c.lengths.total())) << c.x;
    }
}

// A place in the middle of a phase plays on from itself. At the clip's end (9.97 of 10 counts as
// the end) play moves to the outro, or with no outro restarts at intro 0, or at clip 0 when there
// is no intro either. A 0.03 s clip with no outro gives nullopt rather than replaying forever, but
// an outro still lets it go on.
TEST(PlaybackLine, PlayGoesOnOrStartsOver) {
    struct Case {
        Lengths lengths;
        Place at;
        std::optional<Place> from;
    } cases[] = {
        {{3, 10, 2}, {Phase::intro, 1}, Place{Phase::intro, 1}},
        {{3, 10, 2}, {Phase::clip, 4}, Place{Phase::clip, 4}},
        {{3, 10, 2}, {Phase::clip, 9.97}, Place{Phase::outro, 0}},   // at the clip's end: the outro
        {{3, 10, 0}, {Phase::clip, 10}, Place{Phase::intro, 0}},      // no outro: the line starts over
        {{0, 10, 0}, {Phase::clip, 10}, Place{Phase::clip, 0}},
        {{3, 10, 2}, {Phase::outro, 1.96}, Place{Phase::intro, 0}},   // at the outro's end
        {{0, 0.03, 0}, {Phase::clip, 0.03}, std::nullopt},           // too short to play: no endless replay
        {{0, 0.03, 0}, {Phase::clip, 0}, std::nullopt},
        {{0, 0.03, 1}, {Phase::clip, 0.03}, Place{Phase::outro, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(playFrom(c.at, c.lengths), c.from) << c.at.time;
}

} // namespace
} // namespace vantrel
