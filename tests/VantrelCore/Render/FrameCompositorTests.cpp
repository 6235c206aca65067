#include "Render/FrameCompositor.h"

#include "FrameCompositorTestFrames.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// A 16:9 source whose left half is red and right half blue, with a white top
// quarter: enough to see which part of it a pane shows.
DecodedFrame halves(int width = 192, int height = 108) {
    return yuvFrame(width, height, [=](int x, int y) {
        if (y < height / 4) return white;
        return x < width / 2 ? red : blue;
    });
}

LayoutSegment segmentOf(std::vector<Pane> panes) {
    LayoutSegment segment;
    segment.span = {0, 10};
    segment.panes = std::move(panes);
    return segment;
}

Pane pane(NormRect dest, NormRect crop, bool fit = false) { return Pane{dest, {CropKey{0, crop, false}}, fit}; }

std::shared_ptr<const Image> solidImage(int width, int height, std::uint32_t pixel) {
    auto image = std::make_shared<Image>(width, height);
    std::fill(image->pixels.begin(), image->pixels.end(), pixel);
    return image;
}

TEST(FrameCompositorFill, WithoutSegmentTheCentreOfTheSourceFillsTheFrame) {
    const FrameCompositor compositor(108, 192, 192, 108);
    ComposedFrame out;
    compositor.compose(halves(), nullptr, 0, {}, out);
    ASSERT_EQ(out.width(), 108);
    ASSERT_EQ(out.height(), 192);
    // Scaled by 1920/1080: the source's middle 60.75 columns span the width,
    // so its red/blue edge lies on the frame's centre line and nothing is black.
    EXPECT_TRUE(near(rgbAt(out, 2, 150), red, 6)) << rgbAt(out, 2, 150);
    EXPECT_TRUE(near(rgbAt(out, 50, 150), red, 6)) << rgbAt(out, 50, 150);
    EXPECT_TRUE(near(rgbAt(out, 58, 150), blue, 6)) << rgbAt(out, 58, 150);
    EXPECT_TRUE(near(rgbAt(out, 105, 150), blue, 6)) << rgbAt(out, 105, 150);
    // The white quarter covers the top 27 source rows: 48 output rows.
    EXPECT_TRUE(near(rgbAt(out, 20, 44), white, 6)) << rgbAt(out, 20, 44);
    EXPECT_TRUE(near(rgbAt(out, 20, 52), red, 6)) << rgbAt(out, 20, 52);
}

TEST(FrameCompositorFill, PanesGoToTheirDestinationsAndCropsAreTakenAtTheTime) {
    const FrameCompositor compositor(100, 100, 192, 108);
    // Upper pane: the left half of the source's lower part (red); lower pane:
    // a crop gliding from the red half to the blue half between 0 s and 2 s.
    Pane gliding{{0, 0.5, 1, 0.5}, {CropKey{0, {0.1, 0.5, 0.2, 0.1}, false}, CropKey{2, {0.7, 0.5, 0.2, 0.1}, false}}, false};
    const LayoutSegment segment = segmentOf({pane({0, 0, 1, 0.5}, {0, 0.5, 0.5, 0.5}), gliding});
    ComposedFrame out;
    struct Case {
        double at;
        RGB lower;
    } cases[] = {{0, red}, {2, blue}, {5, blue}};
    for (const Case& c : cases) {
        compositor.compose(halves(), &segment, c.at, {}, out);
        EXPECT_TRUE(near(rgbAt(out, 50, 20), red, 6)) << c.at << rgbAt(out, 50, 20);
        EXPECT_TRUE(near(rgbAt(out, 50, 80), c.lower, 6)) << c.at << rgbAt(out, 50, 80);
    }
}

TEST(FrameCompositorFill, ScalingKeepsSubPixelPositions) {
    // A grey ramp: luma rises by 219/255 per column, so every output pixel
    // tells which source position it was sampled from.
    const DecodedFrame ramp = yuvFrame(256, 64, [](int x, int) { return RGB{x, x, x}; });
    auto lumaOfColumn = [](double u) { return 16 + 219.0 / 255.0 * u; };
    struct Case {
        FrameRect crop;
        FrameRect destination;
        double k;
    } cases[] = {{{40.3, 0, 100.5, 64}, {0, 0, 201, 128}, 2},
                 {{40.3, 0, 100, 64}, {0, 0, 50, 32}, 0.5},
                 {{60.7, 10.25, 50, 20}, {3, 4, 75, 30}, 1.5}};
    for (const Case& c : cases) {
        ComposedFrame out(220, 140);
        out.fill(0, 0, 0);
        FrameCompositor::fillPane(ramp, c.crop, c.destination, out);
        for (double fraction : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            const int x = static_cast<int>(c.destination.x + fraction * c.destination.width);
            const double u = (x + 0.5 - c.destination.x) / c.k + c.crop.x - 0.5;
            EXPECT_NEAR(lumaAt(out, x, static_cast<int>(c.destination.midY())), lumaOfColumn(u), 1.0) << c.k << " at " << x;
        }
        // Nothing outside the destination is touched.
        EXPECT_EQ(lumaAt(out, static_cast<int>(c.destination.maxX()) + 1, 2), 16);
    }
}

TEST(FrameCompositorFill, CropPastTheEdgeStretchesEdgePixelsNeverBlack) {
    // Green with a two-pixel red left edge and blue bottom rows (whole chroma samples).
    const DecodedFrame source = yuvFrame(64, 64, [](int x, int y) {
        if (y >= 62) return blue;
        return x < 2 ? red : green;
    });
    const FrameCompositor compositor(64, 64, 64, 64);
    ComposedFrame out;
    for (const NormRect crop : {NormRect{-0.5, 0, 1, 1}, NormRect{-0.25, 0.5, 0.75, 0.75}}) {
        const LayoutSegment segment = segmentOf({pane({0, 0, 1, 1}, crop)});
        compositor.compose(source, &segment, 0, {}, out);
        // The part left of the picture repeats its red edge column.
        EXPECT_TRUE(near(rgbAt(out, 2, 10), red, 8)) << rgbAt(out, 2, 10);
        EXPECT_TRUE(near(rgbAt(out, 48, 10), green, 8)) << rgbAt(out, 48, 10);
    }
    // Below the picture its last row repeats.
    const LayoutSegment low = segmentOf({pane({0, 0, 1, 1}, {0.25, 0.75, 0.5, 0.5})});
    compositor.compose(source, &low, 0, {}, out);
    EXPECT_TRUE(near(rgbAt(out, 32, 60), blue, 8)) << rgbAt(out, 32, 60);
    EXPECT_GT(lumaAt(out, 32, 10), 100);
}

TEST(FrameCompositorFill, AbsurdCropsFromDocumentsComposeWithoutHarm) {
    // Crops come from files the agent writes: none of these may crash, hang or grow memory.
    const NormRect crops[] = {{NAN, 0, 1, 1},   {0, 0, INFINITY, 1}, {0, 0, 1e12, 1e12}, {1e12, -1e12, 0.5, 0.5},
                              {0, 0, 1e-12, 1e-12}, {0.2, 0.2, -0.5, 0.5}, {0, 0, 0, 0}};
    const FrameCompositor compositor(54, 96, 192, 108);
    ComposedFrame out;
    for (const NormRect& crop : crops)
        for (bool fit : {false, true}) {
            const LayoutSegment segment = segmentOf({pane({0, 0, 1, 1}, crop, fit)});
            compositor.compose(halves(), &segment, 0, {}, out);
            EXPECT_EQ(out.width(), 54);
            EXPECT_EQ(out.height(), 96);
        }
    // A crop far past the picture shows the nearest edge pixel.
    const LayoutSegment far = segmentOf({pane({0, 0, 1, 1}, {1e12, 0.9, 0.5, 0.05})});
    compositor.compose(halves(), &far, 0, {}, out);
    EXPECT_TRUE(near(rgbAt(out, 27, 48), blue, 6)) << rgbAt(out, 27, 48);
}

TEST(FrameCompositorFit, WholeCropAcrossTheWidthOverADimmedBlurOfItself) {
    // Orange: the background's colour follows the colour controls exactly.
    const RGB orange{255, 128, 0};
    const FrameCompositor compositor(216, 384, 192, 108);
    const LayoutSegment segment = segmentOf({pane({0, 0, 1, 1}, {0, 0, 1, 1}, true)});
    ComposedFrame out;
    compositor.compose(solidFrame(192, 108, orange), &segment, 0, {}, out);
    // The crop scaled by 216/192: 121.5 rows high, centred (rows 131…252).
    for (int y : {135, 192, 248}) EXPECT_TRUE(near(rgbAt(out, 100, y), orange, 6)) << y << rgbAt(out, 100, y);
    // Saturation 0.8 towards Rec. 709 grey, then brightness −0.25: (169, 68, 0).
    for (int y : {4, 60, 125, 258, 380}) EXPECT_TRUE(near(rgbAt(out, 100, y), (RGB{169, 68, 0}), 6)) << y << rgbAt(out, 100, y);
}

TEST(FrameCompositorFit, BandsShowTheSamePictureBlurred) {
    const FrameCompositor compositor(216, 384, 192, 108);
    const LayoutSegment segment = segmentOf({pane({0, 0, 1, 1}, {0, 0, 1, 1}, true)});
    ComposedFrame out;
    compositor.compose(halves(), &segment, 0, {}, out);
    // Foreground: the sharp halves.
    EXPECT_TRUE(near(rgbAt(out, 20, 220), red, 8)) << rgbAt(out, 20, 220);
    EXPECT_TRUE(near(rgbAt(out, 196, 220), blue, 8)) << rgbAt(out, 196, 220);
    // Band below: reddish on the left, bluish on the right, a soft edge between.
    const RGB left = rgbAt(out, 5, 330), right = rgbAt(out, 210, 330), middle = rgbAt(out, 108, 330);
    EXPECT_GT(left.r, left.b + 40) << left;
    EXPECT_GT(right.b, right.r + 40) << right;
    EXPECT_LT(left.r, 200) << left; // darkened
    int steepest = 0;
    for (int x = 1; x < 216; ++x) steepest = std::max(steepest, std::abs(rgbAt(out, x, 330).r - rgbAt(out, x - 1, 330).r));
    EXPECT_LT(steepest, 12);
    EXPECT_GT(middle.r, 20);
    EXPECT_GT(middle.b, 20);
}

TEST(FrameCompositorFit, ACropOfThePanesShapeLooksAsFilled) {
    const FrameCompositor compositor(120, 80, 192, 108);
    const NormRect crop{0.1, 0.2, 0.5, 0.5 * 192 / 108 * 80 / 120}; // 3:2 like the upper pane
    const LayoutSegment fitted = segmentOf({pane({0, 0, 1, 0.5}, crop, true), pane({0, 0.5, 1, 0.5}, crop, true)});
    const LayoutSegment filled = segmentOf({pane({0, 0, 1, 0.5}, crop), pane({0, 0.5, 1, 0.5}, crop)});
    ComposedFrame a, b;
    compositor.compose(halves(), &fitted, 0, {}, a);
    compositor.compose(halves(), &filled, 0, {}, b);
    // The upper pane is 120 x 40, 3:1: the crop (3:2) fits narrower, with blurred sides.
    EXPECT_LT(lumaAt(a, 2, 20), lumaAt(b, 2, 20));
    const LayoutSegment wide = segmentOf({pane({0, 0, 1, 1}, crop, true)});
    const LayoutSegment wideFilled = segmentOf({pane({0, 0, 1, 1}, crop)});
    compositor.compose(halves(), &wide, 0, {}, a);
    compositor.compose(halves(), &wideFilled, 0, {}, b);
    for (int y = 0; y < 80; y += 3)
        for (int x = 0; x < 120; x += 3) ASSERT_NEAR(lumaAt(a, x, y), lumaAt(b, x, y), 1) << x << "," << y;
}

TEST(FrameCompositorFit, ACropReachingPastThePictureShowsTheBlurBesideIt) {
    const FrameCompositor compositor(100, 100, 100, 100);
    // The crop's right half lies outside the picture: only its left half is drawn sharp.
    const LayoutSegment segment = segmentOf({pane({0, 0, 1, 1}, {0.5, 0, 1, 1}, true)});
    ComposedFrame out;
    compositor.compose(solidFrame(100, 100, green), &segment, 0, {}, out);
    EXPECT_TRUE(near(rgbAt(out, 25, 50), green, 6)) << rgbAt(out, 25, 50);
    EXPECT_LT(lumaAt(out, 75, 50), lumaAt(out, 25, 50) - 30);
    EXPECT_GT(lumaAt(out, 75, 50), 40);
}

TEST(FrameCompositorCompose, EmptyPaneListGivesBlackWithOverlaysInOrder) {
    const FrameCompositor compositor(64, 48, 192, 108);
    const LayoutSegment empty = segmentOf({});
    // Opaque red, then half-transparent white over part of it (premultiplied).
    std::vector<OverlayLayer> overlays{{solidImage(10, 10, 0xFFFF0000), 4, 2, 1},
                                       {solidImage(10, 10, 0x80808080), 8, 2, 1},
                                       {solidImage(6, 6, 0xFFFFFFFF), 40, 30, 0.5}};
    ComposedFrame out;
    compositor.compose(halves(), &empty, 0, overlays, out);
    EXPECT_TRUE(near(rgbAt(out, 30, 20), black, 2)) << rgbAt(out, 30, 20);
    // Positions count from the bottom-left: the red square spans rows 36…45.
    EXPECT_TRUE(near(rgbAt(out, 5, 44), red, 6)) << rgbAt(out, 5, 44);
    EXPECT_TRUE(near(rgbAt(out, 5, 34), black, 2)) << rgbAt(out, 5, 34);
    EXPECT_TRUE(near(rgbAt(out, 12, 42), (RGB{255, 128, 128}), 8)) << rgbAt(out, 12, 42);
    EXPECT_TRUE(near(rgbAt(out, 16, 42), (RGB{128, 128, 128}), 8)) << rgbAt(out, 16, 42);
    // Layer alpha halves the whole image.
    EXPECT_TRUE(near(rgbAt(out, 42, 14), (RGB{128, 128, 128}), 8)) << rgbAt(out, 42, 14);
}

TEST(FrameCompositorCompose, OverlayPixelsFollowPremultipliedSourceOver) {
    // Varied colours and alphas at an odd position, wide enough for whole
    // vector blocks and ragged ends, over a frame of known colour.
    auto image = std::make_shared<Image>(37, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 37; ++x) {
            const std::uint32_t a = (x * 7 + y * 29) % 256, r = a * ((x * 3) % 5) / 4, g = a * (y % 3) / 2, b = a * (x % 2);
            image->at(x, y) = a << 24 | r << 16 | g << 8 | b;
        }
    const RGB under{40, 160, 90};
    ComposedFrame out(64, 32);
    out.fill(under.r, under.g, under.b);
    const double alpha = 0.6;
    FrameCompositor::layOver(out, {{image, 5, 32 - 3 - 9, alpha}}); // top-left corner at (5, 3)

    double yUnder, uUnder, vUnder;
    ComposeColour::rgbToYuv(under.r, under.g, under.b, yUnder, uUnder, vUnder);
    yUnder = std::round(yUnder), uUnder = std::round(uUnder), vUnder = std::round(vUnder);
    // Premultiplied source-over in YUV: the image's colour (offsets weighted by alpha) plus what shows through.
    auto blended = [&](int x, int y, int plane) {
        const std::uint32_t p = image->at(x, y);
        const double a = alphaOf(p) * alpha / 255, r = redOf(p) * alpha, g = greenOf(p) * alpha, b = blueOf(p) * alpha;
        double yy, uu, vv;
        ComposeColour::rgbToYuv(r, g, b, yy, uu, vv);
        const double own[3] = {yy - 16 + 16 * a, uu - 128 + 128 * a, vv - 128 + 128 * a};
        const double below[3] = {yUnder, uUnder, vUnder};
        return own[plane] + below[plane] * (1 - a);
    };
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_NEAR(lumaAt(out, 5 + x, 3 + y), blended(x, y, 0), 1.01) << x << "," << y;
    // Chroma samples wholly over the image take the mean of their four pixels.
    for (int cy = 2; cy < 6; ++cy)
        for (int cx = 3; cx < 20; ++cx)
            for (int plane = 1; plane < 3; ++plane) {
                double mean = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) mean += blended(2 * cx + dx - 5, 2 * cy + dy - 3, plane) / 4;
                ASSERT_NEAR(out.plane(plane)[cy * out.stride(plane) + cx], mean, 1.51) << cx << "," << cy << " plane " << plane;
            }
    // Beside the image nothing changes.
    EXPECT_NEAR(lumaAt(out, 4, 5), yUnder, 0.01);
    EXPECT_NEAR(lumaAt(out, 42, 5), yUnder, 0.01);
}

TEST(FrameCompositorCompose, OverlaysReachingPastTheFrameAreCut) {
    const FrameCompositor compositor(32, 32, 32, 32);
    ComposedFrame out;
    compositor.compose(solidFrame(32, 32, blue), nullptr, 0,
                       {{solidImage(20, 20, 0xFFFFFFFF), -10, -10, 1}, {solidImage(20, 20, 0xFFFFFFFF), 25, 25, 1}}, out);
    EXPECT_TRUE(near(rgbAt(out, 0, 31), white, 6));
    EXPECT_TRUE(near(rgbAt(out, 31, 0), white, 6));
    EXPECT_TRUE(near(rgbAt(out, 16, 16), blue, 6));
}

TEST(FrameCompositorCompose, ImageIsAlwaysExactlyTheOutputSize) {
    const FrameCompositor compositor(90, 160, 192, 108);
    ComposedFrame out;
    compositor.compose(halves(), nullptr, 0, {}, out);
    const cv::Mat image = compositor.image(out);
    EXPECT_EQ(image.cols, 90);
    EXPECT_EQ(image.rows, 160);
    EXPECT_EQ(image.type(), CV_8UC4);
    const cv::Vec4b pixel = image.at<cv::Vec4b>(150, 80);
    EXPECT_NEAR(pixel[0], 255, 6); // blue in BGRA
    EXPECT_NEAR(pixel[2], 0, 6);

    for (auto [w, h] : {std::pair{200, 300}, std::pair{20, 30}}) {
        ComposedFrame other(w, h);
        other.fill(255, 255, 255);
        const cv::Mat sized = compositor.image(other);
        EXPECT_EQ(sized.cols, 90);
        EXPECT_EQ(sized.rows, 160);
    }
}

TEST(FrameCompositorSource, TurnedAndPackedFramesComposeLikeUprightYUV) {
    const auto paint = [](int x, int y) { return y < 20 ? white : x < 80 ? red : blue; };
    const FrameCompositor compositor(60, 60, 160, 90);
    const LayoutSegment segment = segmentOf({pane({0, 0, 1, 1}, {0.3, 0, 0.4, 1})});
    ComposedFrame upright, turned;
    compositor.compose(yuvFrame(160, 90, paint), &segment, 0, {}, upright);
    compositor.compose(sidewaysRGBFrame(160, 90, paint), &segment, 0, {}, turned);
    for (auto [x, y] : {std::pair{5, 5}, std::pair{10, 40}, std::pair{50, 40}, std::pair{29, 50}})
        EXPECT_TRUE(near(rgbAt(upright, x, y), rgbAt(turned, x, y), 10)) << x << "," << y << rgbAt(upright, x, y)
                                                                       << rgbAt(turned, x, y);
}

TEST(FrameCompositorCompose, AFrameStillHeldByTheEncoderIsNeverDrawnOver) {
    ComposedFrame frame(10, 6);
    frame.fill(255, 255, 255);
    // What the writer keeps: another reference to the same buffer.
    ffmpeg::Frame held(av_frame_clone(&frame.yuv()));
    ASSERT_TRUE(held);
    frame.reset(10, 6);
    frame.fill(0, 0, 0);
    EXPECT_EQ(held->data[0][0], 235);
    EXPECT_EQ(frame.plane(0)[0], 16);
    // Odd sizes get chroma planes that cover the last column and row.
    frame.reset(9, 5);
    EXPECT_EQ(frame.planeWidth(1), 5);
    EXPECT_EQ(frame.planeHeight(2), 3);
    EXPECT_EQ(frame.yuv().format, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(frame.yuv().colorspace, AVCOL_SPC_BT709);
}

TEST(FrameCompositorCompose, ThreadsComposingAtOnceGetTheSameFrames) {
    const FrameCompositor compositor(108, 192, 192, 108);
    const DecodedFrame source = halves();
    const LayoutSegment segment =
        segmentOf({pane({0, 0, 1, 0.5}, {0, 0, 1, 1}, true), pane({0, 0.5, 1, 0.5}, {0.2, 0.2, 0.5, 0.5})});
    ComposedFrame expected;
    compositor.compose(source, &segment, 0, {}, expected);
    std::vector<ComposedFrame> results(4);
    {
        std::vector<std::jthread> threads;
        for (auto& result : results)
            threads.emplace_back([&] {
                for (int i = 0; i < 3; ++i) compositor.compose(source, &segment, 0, {}, result);
            });
    }
    for (const auto& result : results)
        for (int y = 0; y < 192; y += 7)
            for (int x = 0; x < 108; x += 5) ASSERT_EQ(lumaAt(result, x, y), lumaAt(expected, x, y)) << x << "," << y;
}

} // namespace
