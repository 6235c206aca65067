#include "Analysis/FrameSampler.h"
#include "Analysis/LumaReduction.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

extern "C" {
#include <libavutil/frame.h>
}

#include <cmath>
#include <cstdint>
#include <vector>

using namespace vantrel;

namespace {

cv::Mat reduced(const std::vector<std::uint8_t>& data, int stride, int width, int height, int factor, bool fullRange) {
    cv::Mat out(height / factor, width / factor, CV_8UC1, cv::Scalar(77));
    reduceLuma(LumaPlane{data.data(), stride, width, height, fullRange}, factor, out);
    return out;
}

} // namespace

// Each pixel is the mean of its block, for every whole factor the common
// sizes need, with rows padded past the picture's width and rows and columns
// past the last whole block left out.
TEST(LumaReduction, AveragesEachBlockOfThePlane) {
    for (const int factor : {1, 2, 3, 4, 6, 16}) {
        const int width = 7 * factor + factor / 2, height = 5 * factor + (factor > 1 ? 1 : 0), stride = width + 13;
        std::vector<std::uint8_t> data(static_cast<std::size_t>(stride) * height);
        cv::RNG random(static_cast<std::uint64_t>(factor));
        for (std::uint8_t& value : data)
            value = static_cast<std::uint8_t>(random.uniform(0, 256));
        // The worst case for the sums: every pixel at the top of the range.
        std::vector<std::uint8_t> white(data.size(), 255);
        for (const auto* plane : {&data, &white}) {
            const cv::Mat out = reduced(*plane, stride, width, height, factor, true);
            ASSERT_EQ(out.size(), cv::Size(7, 5)) << factor;
            for (int y = 0; y < out.rows; ++y)
                for (int x = 0; x < out.cols; ++x) {
                    double sum = 0;
                    for (int dy = 0; dy < factor; ++dy)
                        for (int dx = 0; dx < factor; ++dx)
                            sum += (*plane)[static_cast<std::size_t>((y * factor + dy) * stride + x * factor + dx)];
                    EXPECT_EQ(out.at<std::uint8_t>(y, x), std::floor(sum / (factor * factor) + 0.5))
                        << "factor " << factor << " at " << x << "," << y;
                }
        }
    }
}

// Limited-range luma is stretched: black at 16 and white at 235 become 0 and
// 255, what lies outside is clipped, and the mean is rounded once (19.5
// gives 4; rounded to 20 first, it would give 5).
TEST(LumaReduction, StretchesLimitedRangeLuma) {
    const struct {
        std::uint8_t a, b; // the two values of a 2 × 2 block, two of each
        int limited, full;
    } cases[] = {{16, 16, 0, 16},  {235, 235, 255, 235}, {0, 10, 0, 5},     {250, 255, 255, 253},
                 {128, 128, 130, 128}, {17, 18, 2, 18}, {19, 20, 4, 20}};
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> block{c.a, c.b, c.b, c.a};
        EXPECT_EQ(reduced(block, 2, 2, 2, 2, false).at<std::uint8_t>(0, 0), c.limited) << int(c.a) << "/" << int(c.b);
        EXPECT_EQ(reduced(block, 2, 2, 2, 2, true).at<std::uint8_t>(0, 0), c.full) << int(c.a) << "/" << int(c.b);
    }
}

TEST(LumaReduction, RefusesFactorsAndTargetsThatDoNotFit) {
    const std::vector<std::uint8_t> data(64 * 64, 100);
    cv::Mat out(32, 32, CV_8UC1);
    EXPECT_THROW(reduceLuma(LumaPlane{data.data(), 64, 64, 64, true}, 0, out), std::invalid_argument);
    EXPECT_THROW(reduceLuma(LumaPlane{data.data(), 64, 64, 64, true}, 17, out), std::invalid_argument);
    EXPECT_THROW(reduceLuma(LumaPlane{data.data(), 64, 64, 64, true}, 3, out), std::invalid_argument);
    cv::Mat colour(32, 32, CV_8UC3);
    EXPECT_THROW(reduceLuma(LumaPlane{data.data(), 64, 64, 64, true}, 2, colour), std::invalid_argument);
}

// A 720p picture goes the whole-factor way, one of 1000 × 562 the general
// scaler's: both give the sampled luma at 360 lines, stretched alike.
TEST(LumaReduction, SamplesLargePicturesAsTheGeneralScalerDoes) {
    for (const cv::Size size : {cv::Size(1280, 720), cv::Size(1000, 562)}) {
        ffmpeg::Frame frame = ffmpeg::makeFrame();
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = size.width;
        frame->height = size.height;
        ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
        // Black and white bars under a gentle ramp, in limited range.
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                frame->data[0][y * frame->linesize[0] + x] =
                    static_cast<std::uint8_t>((x / 40) % 2 ? 235 : 16 + (y * 100) / size.height);
        for (int plane = 1; plane < 3; ++plane)
            for (int y = 0; y < (size.height + 1) / 2; ++y)
                std::fill_n(frame->data[plane] + y * frame->linesize[plane], (size.width + 1) / 2, std::uint8_t{128});
        const AnalysisFrame sampled = FrameSampler::convert(FrameSampler::DuePicture{0, std::move(frame), 0});
        ASSERT_EQ(sampled.luma.rows, 360) << size;
        // A white column's middle and a dark one's top.
        const int white = 40 * sampled.luma.cols / size.width + 2;
        EXPECT_GE(sampled.luma.at<std::uint8_t>(180, white), 254) << size;
        EXPECT_LE(sampled.luma.at<std::uint8_t>(0, 2), 1) << size;
        // The ramp in the dark bars: 16 + 100 · y / height stretched.
        const int y = 270;
        const double expected = (100.0 * (y + 0.5) / 360) * 255 / 219;
        EXPECT_NEAR(sampled.luma.at<std::uint8_t>(y, 2), expected, 2) << size;
    }
}
