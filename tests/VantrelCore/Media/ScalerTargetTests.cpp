/*
 * Checks that scalerTarget leaves spare bytes after a picture to take what sws_scale writes past
 * its end, and that the picture itself is still converted whole.
 */
#include "Media/ScalerTarget.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <vector>

using namespace vantrel;

// swscale's vector code writes past the last pixel of a narrow picture, by
// dozens of bytes on this machine's processors; the target keeps room for
// that and the picture itself comes out whole.
TEST(ScalerTarget, TakesTheScalersOverreachInItsSpareBytes) {
    constexpr int width = 2, height = 2;
    // A 2 x 2 4:2:0 picture has one chroma sample per plane. Y = 120 with neutral chroma 128
    // converts in full range to gray BGRA (120, 120, 120, 255).
    std::vector<std::uint8_t> y(width * height, 120), u(1, 128), v(1, 128);
    const std::uint8_t* source[4] = {y.data(), u.data(), v.data(), nullptr};
    const int sourceStride[4] = {width, 1, 1, 0};
    SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_YUVJ420P, width, height, AV_PIX_FMT_BGRA, SWS_AREA,
                                        nullptr, nullptr, nullptr);
    ASSERT_TRUE(scaler);

    cv::Mat target = scalerTarget(height, width, CV_8UC4);
    ASSERT_TRUE(target.isContinuous());
    ASSERT_EQ(target.size(), cv::Size(width, height));
    std::uint8_t* end = target.data + target.total() * target.elemSize();
    // The allocation behind the Mat must hold the pixels plus scalerOverreach spare bytes. Those
    // spare bytes are filled with 0xAB to show which ones get written.
    ASSERT_GE(target.u->size, target.total() * target.elemSize() + scalerOverreach);
    std::fill(end, end + scalerOverreach, 0xAB);

    std::uint8_t* destination[4] = {target.data, nullptr, nullptr, nullptr};
    const int destinationStride[4] = {static_cast<int>(target.step[0]), 0, 0, 0};
    sws_scale(scaler, source, sourceStride, 0, height, destination, destinationStride);
    sws_freeContext(scaler);

    // After the loop, reached is one past the last spare byte that changed, or 0 if none changed.
    std::size_t reached = 0;
    for (std::size_t i = 0; i < scalerOverreach; ++i)
        if (end[i] != 0xAB)
            reached = i + 1;
    // At least the final spare byte must stay untouched, so the scaler's overreach stays within
    // the room kept for it.
    EXPECT_LT(reached, scalerOverreach);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            EXPECT_EQ(target.at<cv::Vec4b>(r, c), cv::Vec4b(120, 120, 120, 255)) << r << " " << c;
}
