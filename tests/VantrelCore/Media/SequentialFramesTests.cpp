#include "Media/SequentialFrames.h"
#include "Media/VantrelError.h"

#include "FrameIndex.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

int indexOf(const DecodedFrame* frame) {
    return frame ? test::frameIndexOf(frame->image(DecodedFrame::Format::gray)) : -1;
}

TEST(SequentialFrames, EveryOutputTimeGetsTheFrameShowingThen) {
    SequentialFrames frames(test::media("frame-index.mp4"), 0, 4);
    for (int i = 0; i < 120; ++i) {
        const DecodedFrame* frame = frames.frame(i / 30.0, 1 / 60.0);
        ASSERT_NE(frame, nullptr) << i;
        EXPECT_EQ(indexOf(frame), i);
        EXPECT_NEAR(frame->time(), i / 30.0, 1e-6);
    }
    // Past the last frame the last frame stays on.
    EXPECT_EQ(indexOf(frames.frame(10.0, 1 / 60.0)), 119);
    EXPECT_TRUE(frames.finished());
    EXPECT_EQ(indexOf(frames.frame(11.0, 1 / 60.0)), 119);
}

TEST(SequentialFrames, DoubleRateOutputShowsEachFrameTwice) {
    SequentialFrames frames(test::media("frame-index.mp4"), 0, 2.2);
    for (int i = 0; i < 120; ++i) EXPECT_EQ(indexOf(frames.frame(i / 60.0, 1 / 120.0)), i / 2) << i;
}

TEST(SequentialFrames, AStretchStartsWithTheFrameShowingAtItsStart) {
    struct Case {
        double start, end;
        double firstAsk;
        int first;
    };
    const Case cases[] = {
        {1.5, 2.5, 1.0, 45},        // asked before the range: the first frame of it
        {1.51, 2.5, 1.51, 45},      // the range starts between frames 45 and 46
        {1.5 - 0.001, 2.5, 1.5, 45},
        {0.0, 1.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SequentialFrames frames(test::media("frame-index.mp4"), c.start, c.end);
        EXPECT_EQ(indexOf(frames.frame(c.firstAsk, 1 / 60.0)), c.first);
    }

    SequentialFrames frames(test::media("frame-index.mp4"), 1.5, 2.5);
    // Before the first frame (minus the tolerance) nothing is stepped yet.
    EXPECT_EQ(indexOf(frames.frame(1.0, 1 / 60.0)), 45);
    // Exactly at the next frame's time minus the tolerance steps forward.
    EXPECT_EQ(indexOf(frames.frame(46 / 30.0 - 1 / 60.0, 1 / 60.0)), 46);
    EXPECT_EQ(indexOf(frames.frame(2.0, 1 / 60.0)), 60);
    // An earlier time than before keeps the frame now showing.
    EXPECT_EQ(indexOf(frames.frame(1.6, 1 / 60.0)), 60);
    // The range ends before 2.5 s: frame 74 is the last one.
    EXPECT_EQ(indexOf(frames.frame(3.5, 1 / 60.0)), 74);
}

TEST(SequentialFrames, RestartIsAsExactAsOpeningAgain) {
    // Key frames every 16 frames here: steps forward within an interval
    // decode on, the others seek; either way each stop shows the asked frame
    // and reads on frame by frame from it.
    struct Step {
        int from, to; // frames; the range ends at `to`
    };
    const Step steps[] = {
        {3, 20},    // first stop
        {5, 20},    // just ahead, frames already held
        {14, 40},   // ahead within the same interval
        {60, 80},   // several intervals ahead
        {10, 30},   // back
        {10, 30},   // the same again
        {115, 200}, // to the end, then past it
        {130, 140}, // a range past the last frame: nothing
        {0, 8},     // back to the start after the end
    };
    SequentialFrames frames(test::media("frame-index.mp4"), 0, 1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.from);
        frames.restart(step.from / 30.0, step.to / 30.0);
        if (step.from >= 120) {
            EXPECT_EQ(frames.frame(step.from / 30.0, 1 / 60.0), nullptr);
            continue;
        }
        const int last = std::min(step.to, 120) - 1;
        for (int i = step.from; i <= std::min(last, step.from + 5); ++i)
            EXPECT_EQ(indexOf(frames.frame(i / 30.0, 1 / 60.0)), i) << i;
        EXPECT_EQ(indexOf(frames.frame(step.to / 30.0 + 1, 1 / 60.0)), last);
    }
}

TEST(SequentialFrames, AHeldFrameShowsThroughItsWholeSpanAfterASeek) {
    // Frames 5, 12, 19, ... each show 0.3 s longer than the others. A seek
    // into such a span passes over unreferenced frames before it, which
    // must not cost the held frame itself, whatever its kind. Each moment is
    // reached by a reader opened there and by one coming back from the end.
    const auto timeOf = [](int frame) { return frame / 30.0 + (frame + 1) / 7 * 0.3; };
    SequentialFrames kept(test::media("held-frames.mp4"), 4.3, 5);
    for (int held = 5; held < 60; held += 7) {
        SCOPED_TRACE(held);
        const double next = timeOf(held + 1);
        for (double at : {timeOf(held), timeOf(held) + 0.05, timeOf(held) + 0.2, next - 0.02}) {
            SequentialFrames opened(test::media("held-frames.mp4"), at, 5);
            EXPECT_EQ(indexOf(opened.frame(at, 1 / 120.0)), held) << at;
            kept.restart(4.3, 5);
            kept.restart(at, 5);
            EXPECT_EQ(indexOf(kept.frame(at, 1 / 120.0)), held) << at;
        }
        // Playing on shows the frames after it at their own times.
        EXPECT_EQ(indexOf(kept.frame(next, 1 / 120.0)), held + 1);
        EXPECT_EQ(indexOf(kept.frame(timeOf(held + 2), 1 / 120.0)), held + 2);
    }
}

TEST(SequentialFrames, RangesWithoutFramesAndFilesWithoutPictures) {
    SequentialFrames past(test::media("frame-index.mp4"), 10, 11);
    EXPECT_EQ(past.frame(10.5, 1 / 60.0), nullptr);

    try {
        SequentialFrames sound(test::media("audio-only.m4a"), 0, 1);
        FAIL() << "expected noVideoTrack";
    } catch (const VantrelError& error) {
        EXPECT_EQ(error.kind(), VantrelError::Kind::noVideoTrack);
        EXPECT_STREQ(error.what(), "audio-only.m4a has no video track.");
    }
}

TEST(SequentialFrames, RotatedSourcesComeOutUpright) {
    SequentialFrames frames(test::media("rotated.mp4"), 0, 1);
    const DecodedFrame* frame = frames.frame(0.5, 1 / 60.0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 360);
    EXPECT_EQ(frame->height(), 640);
    const cv::Mat image = frame->image(DecodedFrame::Format::bgra, 90, 160);
    EXPECT_EQ(image.cols, 90);
    EXPECT_EQ(image.rows, 160);
    EXPECT_EQ(image.type(), CV_8UC4);
}

} // namespace
} // namespace vantrel
