#include "Media/ContactSheet.h"

#include "../Overlay/ShippedFonts.h"
#include "FrameIndex.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ContactSheet, GeometryOfTheGrid) {
    const ContactSheet::Geometry g = ContactSheet::geometry(1080, 1920, 6, 4, 180);
    EXPECT_EQ(g.thumbHeight, 320);
    EXPECT_EQ(g.rows, 2);
    EXPECT_EQ(g.width, 760);
    EXPECT_EQ(g.height, 720);
    EXPECT_EQ(g.cellX(5), 196); // row 1, column 1
    EXPECT_EQ(g.cellY(5), 8 + 320 + 36);
    EXPECT_EQ(ContactSheet::geometry(1080, 1920, 0, 4, 180).height, 8);

    // Frames sit in the middle of their share of the span; an empty or
    // reversed span asks every frame at its start.
    EXPECT_DOUBLE_EQ(ContactSheet::frameTime({10, 14}, 0, 4), 10.5);
    EXPECT_DOUBLE_EQ(ContactSheet::frameTime({10, 14}, 3, 4), 13.5);
    EXPECT_DOUBLE_EQ(ContactSheet::frameTime({10, 10}, 2, 4), 10);
    EXPECT_DOUBLE_EQ(ContactSheet::frameTime({10, 8}, 2, 4), 10);
}

TEST(ContactSheet, LabelsNameTimeLayoutAndSpeaker) {
    LayoutSegment split;
    split.layout = LayoutMode::split;
    EXPECT_EQ(ContactSheet::label(12.34, &split), "12.3 s  split");
    split.speaker = "S1";
    EXPECT_EQ(ContactSheet::label(12.36, &split), "12.4 s  split \u00b7 S1");
    EXPECT_EQ(ContactSheet::label(0, nullptr), "0.0 s  none");
}

TEST(ContactSheet, CellsShowTheFramesAtTheirTimes) {
    test::useShippedFonts(); // the same pixels on every machine
    LayoutPlan plan;
    plan.aspect = Aspect::landscape;
    std::vector<const LayoutSegment*> segments;
    const auto compose = [&](const DecodedFrame& frame, const LayoutSegment* segment, double) {
        segments.push_back(segment);
        return frame.image(DecodedFrame::Format::bgra, 320, 180);
    };
    const cv::Mat sheet = ContactSheet::make(test::media("frame-index.mp4"), plan, {1, 2}, 4, 2, 160, compose);
    const ContactSheet::Geometry g = ContactSheet::geometry(1920, 1080, 4, 2, 160);
    ASSERT_EQ(sheet.cols, g.width);
    ASSERT_EQ(sheet.rows, g.height);
    // 1.125, 1.375, 1.625 and 1.875 s show frames 33, 41, 48 and 56.
    const int expected[] = {33, 41, 48, 56};
    for (int i = 0; i < 4; ++i) {
        const cv::Mat cell = sheet(cv::Rect(g.cellX(i), g.cellY(i), g.thumbWidth, g.thumbHeight));
        EXPECT_EQ(test::frameIndexOf(cell), expected[i]) << i;
        // The label strip under the thumbnail holds light text on the grey.
        double lightest = 0;
        cv::Mat strip;
        cv::extractChannel(sheet(cv::Rect(g.cellX(i), g.cellY(i) + g.thumbHeight, g.thumbWidth, 28)), strip, 1);
        cv::minMaxLoc(strip, nullptr, &lightest);
        EXPECT_GT(lightest, 150) << i;
    }
    // Without segments every frame is composed whole, with none.
    ASSERT_EQ(segments.size(), 4u);
    for (const LayoutSegment* segment : segments) EXPECT_EQ(segment, nullptr);
    EXPECT_EQ(sheet.at<cv::Vec4b>(2, 2), cv::Vec4b(31, 31, 31, 255));
}

} // namespace
} // namespace vantrel
