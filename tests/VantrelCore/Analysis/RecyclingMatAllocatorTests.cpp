#include "Analysis/RecyclingMatAllocator.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

cv::Mat picture(int rows, int cols, int type) {
    cv::Mat m;
    m.allocator = &recyclingMatAllocator();
    m.create(rows, cols, type);
    return m;
}

} // namespace

// A freed picture's memory serves the next picture of its size, and only once
// the last picture sharing it is gone; other sizes get memory of their own.
TEST(RecyclingMatAllocator, ReusesTheMemoryOfFreedPicturesOnly) {
    cv::Mat first = picture(360, 640, CV_8UC1);
    first.setTo(7);
    const uchar* memory = first.data;
    cv::Mat shared = first; // as a sample's picture is handed on
    first.release();
    cv::Mat meanwhile = picture(360, 640, CV_8UC1);
    EXPECT_NE(meanwhile.data, memory);
    EXPECT_EQ(cv::countNonZero(shared != 7), 0);
    shared.release();
    const cv::Mat again = picture(360, 640, CV_8UC1);
    EXPECT_EQ(again.data, memory);
    const cv::Mat colour = picture(360, 640, CV_8UC3);
    EXPECT_NE(colour.data, memory);
    EXPECT_EQ(colour.step[0], 640u * 3u);
}
