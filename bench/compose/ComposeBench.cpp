// Figures for each step of composing one 1080 x 1920 output frame from a
// 1920 x 1080 source, single-threaded: fill pane, fit pane, overlay blend and
// a whole frame, plus the BGRA-to-YUV conversion that composing in YUV saves.

#include "Render/FrameCompositor.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace vantrel;

namespace {

constexpr int sourceWidth = 1920, sourceHeight = 1080;
constexpr int outputWidth = 1080, outputHeight = 1920;

// A busy picture (gradients and a grid) so no step profits from flat areas.
DecodedFrame sourceFrame() {
    // The deleter calls av_frame_free, so the frame's buffers are released when the last holder of
    // this shared_ptr, including the returned DecodedFrame, lets go.
    std::shared_ptr<AVFrame> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = sourceWidth;
    frame->height = sourceHeight;
    frame->colorspace = AVCOL_SPC_BT709;
    // With alignment 0 the library picks its own row padding, so every write below indexes rows by
    // linesize rather than by width.
    av_frame_get_buffer(frame.get(), 0);
    // Luma is an XOR ramp, (x ^ y) % 200, plus 19 on alternate 40-pixel checker squares, so values
    // run from 16 to 234; for x = 41, y = 0 that is 16 + 41 + 19 = 76.
    for (int y = 0; y < sourceHeight; ++y)
        for (int x = 0; x < sourceWidth; ++x)
            frame->data[0][y * frame->linesize[0] + x] = static_cast<std::uint8_t>(16 + ((x ^ y) % 200 + (x / 40 + y / 40) % 2 * 19));
    // The chroma planes of 4:2:0 are half size both ways, 960 x 540; U ramps along x and V along
    // y, each within 64..191.
    for (int y = 0; y < sourceHeight / 2; ++y)
        for (int x = 0; x < sourceWidth / 2; ++x) {
            frame->data[1][y * frame->linesize[1] + x] = static_cast<std::uint8_t>(64 + x % 128);
            frame->data[2][y * frame->linesize[2] + x] = static_cast<std::uint8_t>(64 + y % 128);
        }
    return DecodedFrame(frame, 0, 0);
}

// A caption-like overlay: a band of opaque and soft pixels with transparent gaps.
std::shared_ptr<const Image> overlayImage(int width, int height) {
    auto image = std::make_shared<Image>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Cells of 24 x 24 pixels whose diagonal index is a multiple of 3 stay fully
            // transparent; in the others the first 20 columns are opaque and the last 4 take alpha
            // 128. For x = 30, y = 0: 30 / 24 = 1 is not a multiple of 3, and 30 % 24 = 6 < 20, so
            // alpha is 255.
            const std::uint32_t a = (x / 24 + y / 24) % 3 == 0 ? 0 : (x % 24 < 20 ? 255 : 128);
            // Alpha goes in the top byte and each colour byte is derived from it (a, 3a/4, a/2),
            // so no colour byte exceeds alpha: 255 gives 255, 191, 127, and 128 gives 128, 96, 64.
            image->at(x, y) = a << 24 | (a << 16) | (a * 3 / 4 << 8) | (a / 2);
        }
    return image;
}

// Every single-pane benchmark draws into the whole portrait output.
const FrameRect wholeOutput{0, 0, outputWidth, outputHeight};

void BM_FillPane(benchmark::State& state) {
    const DecodedFrame source = sourceFrame();
    ComposedFrame out(outputWidth, outputHeight);
    // The centred 9:16 crop of a 16:9 source, slightly off the pixel grid as a gliding crop is.
    const FrameRect crop{789.3, 0.4, 607.5 * 0.5625 + 0.2, 1079.2};
    for (auto _ : state) {
        // The same output is rewritten on each iteration; DoNotOptimize on its plane keeps the
        // compiler from dropping that work.
        FrameCompositor::fillPane(source, crop, wholeOutput, out);
        benchmark::DoNotOptimize(out.plane(0));
    }
}
BENCHMARK(BM_FillPane)->Unit(benchmark::kMillisecond);

void BM_FitPane(benchmark::State& state) {
    const DecodedFrame source = sourceFrame();
    ComposedFrame out(outputWidth, outputHeight);
    // The whole 16:9 source is the crop, so the fit step has to scale all 1920 x 1080 pixels into
    // the portrait pane.
    const FrameRect crop{0, 0, sourceWidth, sourceHeight};
    for (auto _ : state) {
        FrameCompositor::fitPane(source, crop, wholeOutput, out);
        benchmark::DoNotOptimize(out.plane(0));
    }
}
BENCHMARK(BM_FitPane)->Unit(benchmark::kMillisecond);

std::vector<OverlayLayer> typicalOverlays() {
    // Captions, hook and logo at their usual sizes.
    return {{overlayImage(900, 260), 90, 500, 1}, {overlayImage(1000, 300), 40, 1400, 0.8}, {overlayImage(180, 180), 860, 40, 1}};
}

void BM_OverlayBlend(benchmark::State& state) {
    ComposedFrame out(outputWidth, outputHeight);
    // The output is filled only once, so each timed iteration blends the overlays onto the result
    // of the one before.
    out.fill(30, 60, 90);
    const auto overlays = typicalOverlays();
    for (auto _ : state) {
        FrameCompositor::layOver(out, overlays);
        benchmark::DoNotOptimize(out.plane(0));
    }
}
BENCHMARK(BM_OverlayBlend)->Unit(benchmark::kMillisecond);

void BM_WholeFrame(benchmark::State& state) {
    const DecodedFrame source = sourceFrame();
    // The compositor and segment are built outside the loop, so only compose itself is timed.
    const FrameCompositor compositor(outputWidth, outputHeight, sourceWidth, sourceHeight);
    LayoutSegment segment;
    segment.span = {0, 10};
    // Argument 0 is one full-output pane whose crop is 0.3164 x 1920 = 607.5 pixels wide and the
    // full 1080 high, a 9:16 window; 0.3418 + 0.3164 / 2 = 0.5 centres it. Argument 1 stacks two
    // half-height panes, the upper one taking the whole source, which the label calls the fit
    // pane.
    if (state.range(0) == 0) {
        segment.panes = {Pane{{0, 0, 1, 1}, {CropKey{0, {0.3418, 0, 0.3164, 1}, false}}, false}};
    } else {
        segment.panes = {Pane{{0, 0, 1, 0.5}, {CropKey{0, {0, 0, 1, 1}, false}}, true},
                         Pane{{0, 0.5, 1, 0.5}, {CropKey{0, {0.35, 0.1, 0.3, 0.5}, false}}, false}};
    }
    const auto overlays = typicalOverlays();
    ComposedFrame out;
    for (auto _ : state) {
        compositor.compose(source, &segment, 1, overlays, out);
        benchmark::DoNotOptimize(out.plane(0));
    }
    state.SetLabel(state.range(0) == 0 ? "fill pane + 3 overlays" : "fit pane over fill pane + 3 overlays");
}
BENCHMARK(BM_WholeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What a BGRA composition would add per frame before the encoder.
void BM_BGRAToYUVConversion(benchmark::State& state) {
    // A constant-colour BGRA picture at output size stands for the frame a BGRA composition would
    // hand over.
    cv::Mat bgra(outputHeight, outputWidth, CV_8UC4, cv::Scalar(40, 80, 120, 255));
    ffmpeg::ScaleContext scale(sws_getContext(outputWidth, outputHeight, AV_PIX_FMT_BGRA, outputWidth, outputHeight,
                                              AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
    ComposedFrame out(outputWidth, outputHeight);
    // Packed BGRA has a single plane, so only the first source pointer and stride are set, the
    // stride coming from the Mat's row step.
    const std::uint8_t* planes[4] = {bgra.data, nullptr, nullptr, nullptr};
    const int strides[4] = {static_cast<int>(bgra.step[0]), 0, 0, 0};
    // The conversion writes into the ComposedFrame's own three planes and strides, so it touches
    // the same buffers as composing in YUV.
    std::uint8_t* target[4] = {out.plane(0), out.plane(1), out.plane(2), nullptr};
    const int targetStrides[4] = {out.stride(0), out.stride(1), out.stride(2), 0};
    for (auto _ : state) {
        // The whole picture goes through as one slice, starting at row 0 and covering all
        // outputHeight rows.
        sws_scale(scale.get(), planes, strides, 0, outputHeight, target, targetStrides);
        benchmark::DoNotOptimize(out.plane(0));
    }
}
BENCHMARK(BM_BGRAToYUVConversion)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
