/*
 * Tests working out the times to sample around a moment, naming stills after their time, and
 * grabbing the frames nearest the asked times into JPEG files scaled to a size. It also tests
 * writing a JPEG and the errors that name the file that failed. The frame-index fixture codes each
 * frame's number in its pixels, and frameIndexOf reads that number back, so every grabbed still
 * can be checked against the exact frame.
 */
#include "Media/FrameGrabber.h"
#include "Media/VantrelError.h"

#include "FrameIndex.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <opencv2/imgcodecs.hpp>

namespace vantrel {
namespace {

TEST(FrameGrabber, TimesAroundAMoment) {
    struct Case {
        double at, around;
        int count;
        std::vector<double> times;
    };
    // Times are spread evenly over at±around, so 10±2 with 5 times steps by 1. Times below zero
    // clamp to 0, so 0.5±2 with 3 times gives 0, 0.5, 2.5. A count of 1 or less gives just the
    // moment, and a NaN moment becomes 0.
    const Case cases[] = {
        {10, 2, 5, {8, 9, 10, 11, 12}},
        {0.5, 2, 3, {0, 0.5, 2.5}},
        {7, 3, 1, {7}},
        {7, 3, 0, {7}},
        {7, 3, -2, {7}},
        {std::numeric_limits<double>::quiet_NaN(), 1, 1, {0}},
    };
    for (const Case& c : cases) {
        const auto times = FrameGrabber::timesAround(c.at, c.around, c.count);
        ASSERT_EQ(times.size(), c.times.size());
        for (size_t i = 0; i < times.size(); ++i) EXPECT_DOUBLE_EQ(times[i], c.times[i]);
    }
}

TEST(FrameGrabber, StillNamesCarryTheFramesTime) {
    // Names hold the seconds to three decimals, padded to five whole digits and widened when
    // needed. Negative and NaN times name frame 0.
    const std::pair<double, const char*> cases[] = {
        {12.5, "frame-00012.500.jpg"},
        {0, "frame-00000.000.jpg"},
        {1.0 / 3.0, "frame-00000.333.jpg"},
        {123456.25, "frame-123456.250.jpg"},
        {-1, "frame-00000.000.jpg"},
        {std::numeric_limits<double>::quiet_NaN(), "frame-00000.000.jpg"},
    };
    for (const auto& [seconds, name] : cases) EXPECT_EQ(FrameGrabber::stillName(seconds), name);
}

TEST(FrameGrabber, GrabsTheNearestFramesInTheAskedOrder) {
    test::TemporaryFolder folder;
    const auto into = folder / "frames";
    // 2.51 s lies nearest frame 75 (2.5 s); the last two resolve to one frame.
    const auto files = FrameGrabber::grab(test::media("frame-index.mp4"), {1.0, 2.51, 0.2, 3.0, 3.0}, 0, into);
    // At 30 frames a second, 0.2 s is frame 6 and 1.0 s is frame 30.
    const std::pair<const char*, int> expected[] = {
        {"frame-00001.000.jpg", 30}, {"frame-00002.500.jpg", 75}, {"frame-00000.200.jpg", 6},
        {"frame-00003.000.jpg", 90}, {"frame-00003.000.jpg", 90},
    };
    ASSERT_EQ(files.size(), 5u);
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i], into / expected[i].first);
        const cv::Mat still = cv::imread(files[i].string());
        ASSERT_FALSE(still.empty());
        EXPECT_EQ(still.cols, 320);
        EXPECT_EQ(test::frameIndexOf(still), expected[i].second);
    }
}

TEST(FrameGrabber, PortraitStillsAreUprightAndFitTheBox) {
    test::TemporaryFolder folder;
    // At 1.0±0.5 s with two stills fitted into a 100-pixel box, the rotated picture comes out
    // upright, 100 tall and 56 wide.
    const auto files = FrameGrabber::grab(test::media("rotated.mp4"), 1.0, 0.5, 2, 100, folder.path());
    ASSERT_EQ(files.size(), 2u);
    const cv::Mat still = cv::imread(files[0].string());
    EXPECT_EQ(still.rows, 100);
    EXPECT_EQ(still.cols, 56);

    // No times gives no files, but the target folder is still created.
    const auto none = FrameGrabber::grab(test::media("rotated.mp4"), {}, 100, folder / "empty");
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "empty"));
}

TEST(FrameGrabber, JpegWriterNamesTheFileItCouldNotWrite) {
    test::TemporaryFolder folder;
    const cv::Mat image(20, 30, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    // A four-channel image is accepted and written at quality 0.85.
    FrameGrabber::writeJPEG(image, folder / "poster.jpg", 0.85);
    EXPECT_EQ(cv::imread((folder / "poster.jpg").string()).cols, 30);
    try {
        FrameGrabber::writeJPEG(image, folder / "missing/poster.jpg", 0.85);
        FAIL() << "expected writerFailed";
    } catch (const VantrelError& error) {
        // Writing into a missing folder fails with a message that names only the file.
        EXPECT_STREQ(error.what(), "Couldn't write the clip: can't create poster.jpg");
    }
    // A file with no picture track fails with VantrelError.
    EXPECT_THROW(FrameGrabber::grab(test::media("audio-only.m4a"), {0.5}, 0, folder.path()), VantrelError);
}

} // namespace
} // namespace vantrel
