/*
 * Draws the panes of a layout into a planar YUV frame whose two chroma planes are half the size of
 * the luma plane, then lays overlay images on top. compose resets the frame to the output size,
 * paints it black and draws each pane as either fill or fit. fill scales the crop to cover its
 * pane. fit shows the whole crop over a blurred, recoloured fill of itself, built in a per-thread
 * scratch buffer and drawn only in the bands the foreground leaves open. The only state that
 * outlives a call is that thread_local scratch.
 */
#include "Render/FrameCompositor.h"

#include "Render/ComposeBlend.h"
#include "Render/ComposeBlur.h"
#include "Render/ComposeColour.h"
#include "Render/ComposePlanes.h"
#include "Render/ComposeResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vantrel {

namespace {

// The fit background is blurred at this fraction of its size and scaled back
// up: a blur this wide leaves nothing that the smaller picture loses.
constexpr int blurReduction = 8;

PlaneTarget targetOf(ComposedFrame& out, int index) {
    return {out.plane(index), out.stride(index), out.planeWidth(index), out.planeHeight(index)};
}

// The frame pixels whose centres a rectangle covers (for chroma, of a plane at half size).
PixelArea areaOf(const FrameRect& rect, double planeScale = 1) {
    // Kept within reach of int; areas are cut to the frame later.
    auto edge = [planeScale](double v) { return static_cast<int>(std::lround(std::clamp(v * planeScale, -1e8, 1e8))); };
    // Each edge is rounded on its own. For example, x = 10.4 and width 20 give x0 = 10 and x1 =
    // lround(30.4) = 30; at chroma scale 0.5 they give 5 and 15.
    return {edge(rect.x), edge(rect.y), edge(rect.maxX()), edge(rect.maxY())};
}

// When the areas don't meet, this leaves x1 < x0 or y1 < y0, which callers catch with empty() or
// with loops that run zero times.
PixelArea intersect(PixelArea a, const PixelArea& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Summing the four fields tests them all at once: a NaN or an infinity in any field makes the sum
// non-finite.
bool usable(const FrameRect& rect) { return rect.width > 0 && rect.height > 0 && std::isfinite(rect.x + rect.y + rect.width + rect.height); }

// Draws the source mapped by target = k * source + offset into one area of each plane.
void drawMapped(const ComposeSource& source, ComposedFrame& out, const FrameRect& area, double k, double offsetX,
                double offsetY) {
    // Chroma source and target are both at half size, so the scale k stays the same while areas
    // and offsets are halved.
    resample(source.plane(0), targetOf(out, 0), areaOf(area), {k, offsetX}, {k, offsetY});
    for (int i = 1; i < 3; ++i)
        resample(source.plane(i), targetOf(out, i), areaOf(area, 0.5), {k, offsetX / 2}, {k, offsetY / 2});
}

void fill(const ComposeSource& source, const FrameRect& src, const FrameRect& dst, ComposedFrame& out) {
    if (!usable(src) || !usable(dst)) return;
    // The larger ratio makes the crop cover the pane. For a 1920x1080 crop into a 1080x1920 pane,
    // k = max(0.5625, 1.778) = 1.778, giving a 3413x1920 picture; drawMapped only writes inside
    // dst, so the overflow is cut off.
    const double k = std::max(dst.width / src.width, dst.height / src.height);
    // The scaled crop's overflow is split evenly on both sides, and the crop's own origin is moved
    // to the pane. In the example above, offsetX = dst.x - (3413 - 1080) / 2 - k * src.x.
    const double offsetX = dst.x - (k * src.width - dst.width) / 2 - k * src.x;
    const double offsetY = dst.y - (k * src.height - dst.height) / 2 - k * src.y;
    drawMapped(source, out, dst, k, offsetX, offsetY);
}

// Core Image's colour controls (saturation mixed towards Rec. 709 luma, then
// brightness added, contrast 1) on one YUV pixel.
void colourControls(std::uint8_t& y, std::uint8_t& u, std::uint8_t& v) {
    // Works in 0..1 RGB. Pure red (1, 0, 0) has grey 0.2125, so red becomes 0.2125 + 0.7875 * 0.8
    // - 0.25 = 0.5925, and green and blue fall to 0.0425 - 0.25, which is clamped to 0.
    double r, g, b;
    ComposeColour::yuvToRgb(y, u, v, r, g, b);
    r /= 255, g /= 255, b /= 255;
    const double grey = 0.2125 * r + 0.7154 * g + 0.0721 * b;
    auto adjust = [grey](double c) {
        return std::clamp(grey + (c - grey) * FrameCompositor::fitSaturation + FrameCompositor::fitBrightness, 0.0, 1.0) *
               255;
    };
    double fy, fu, fv;
    ComposeColour::rgbToYuv(adjust(r), adjust(g), adjust(b), fy, fu, fv);
    y = ComposeColour::toByte(fy), u = ComposeColour::toByte(fu), v = ComposeColour::toByte(fv);
}

// Kept thread_local in fit, so each thread reuses its own buffers from frame to frame and threads
// never share them.
struct BlurScratch {
    std::vector<std::uint8_t> planes[3];
};

void fit(const ComposeSource& source, const FrameRect& src, const FrameRect& dst, ComposedFrame& out) {
    if (!usable(src) || !usable(dst)) return;
    // A pane lying wholly outside the frame draws nothing.
    const PixelArea whole = intersect(areaOf(dst), {0, 0, out.width(), out.height()});
    if (whole.empty()) return;

    // The foreground: the whole crop (as far as the picture reaches) scaled to fit, centred.
    const double k = std::min(dst.height / src.height, dst.width / src.width);
    // The smaller ratio fits the whole crop inside the pane, centred on its midpoint. A 1920x1080
    // crop in a 1080x1920 pane gets k = 0.5625, which makes it 1080x607.5 with bands of 656.25
    // above and below.
    const double offsetX = dst.midX() - k * src.width / 2 - k * src.x;
    const double offsetY = dst.midY() - k * src.height / 2 - k * src.y;
    // Only the part of the crop inside the source picture counts as foreground. It is mapped to
    // output pixels here and cut to the pane below.
    const double shownX0 = std::max(src.x, 0.0), shownY0 = std::max(src.y, 0.0);
    const double shownX1 = std::min(src.maxX(), double(source.width())), shownY1 = std::min(src.maxY(), double(source.height()));
    FrameRect shown{k * shownX0 + offsetX, k * shownY0 + offsetY, k * (shownX1 - shownX0), k * (shownY1 - shownY0)};
    // A crop lying wholly outside the source has no foreground, so only the blurred background is
    // drawn.
    const bool hasForeground = shownX1 > shownX0 && shownY1 > shownY0;
    if (hasForeground) {
        const double x0 = std::max(shown.x, dst.x), y0 = std::max(shown.y, dst.y);
        shown = {x0, y0, std::min(shown.maxX(), dst.maxX()) - x0, std::min(shown.maxY(), dst.maxY()) - y0};
    }

    // Each plane's destination area and the part of it the foreground covers.
    PixelArea outer[3], inner[3];
    bool covered = true;
    for (int i = 0; i < 3; ++i) {
        const double planeScale = i == 0 ? 1 : 0.5;
        const PixelArea bounds{0, 0, out.planeWidth(i), out.planeHeight(i)};
        outer[i] = intersect(areaOf(dst, planeScale), bounds);
        inner[i] = hasForeground && usable(shown) ? intersect(areaOf(shown, planeScale), bounds) : PixelArea{};
        // Checked on each plane separately, because rounding at half size can leave a chroma
        // sliver that the luma plane does not have.
        covered = covered && !inner[i].empty() && inner[i].x0 <= outer[i].x0 && inner[i].y0 <= outer[i].y0 &&
                  inner[i].x1 >= outer[i].x1 && inner[i].y1 >= outer[i].y1;
    }
    if (covered) { // a crop of the pane's own shape leaves no band to blur
        drawMapped(source, out, shown, k, offsetX, offsetY);
        return;
    }

    // The background: the filled pane, small, blurred and dimmed (4:4:4 at that size).
    const int smallWidth = std::max(1, static_cast<int>(std::ceil(dst.width / blurReduction)));
    const int smallHeight = std::max(1, static_cast<int>(std::ceil(dst.height / blurReduction)));
    const double reduceX = dst.width / smallWidth, reduceY = dst.height / smallHeight;
    // These are the same cover mapping as fill, so the background is the filled pane.
    const double kFill = std::max(dst.width / src.width, dst.height / src.height);
    const double fillX = dst.x - (kFill * src.width - dst.width) / 2 - kFill * src.x;
    const double fillY = dst.y - (kFill * src.height - dst.height) / 2 - kFill * src.y;
    thread_local BlurScratch scratch;
    const PixelArea smallArea{0, 0, smallWidth, smallHeight};
    for (int i = 0; i < 3; ++i) {
        auto& plane = scratch.planes[i];
        // All three small planes have the full small size, because colourControls below needs one
        // Y, U and V per pixel.
        plane.resize(static_cast<std::size_t>(smallWidth) * smallHeight);
        const PlaneTarget target{plane.data(), smallWidth, smallWidth, smallHeight};
        // The source is mapped into small-plane coordinates as (kFill * sourcePixel + fillX -
        // dst.x) / reduce. One chroma sample spans two source pixels, which doubles the scale.
        const double planeScale = i == 0 ? 1 : 2; // source chroma is at half size
        // Triangle filtering is plenty for a picture about to be blurred.
        resample(source.plane(i), target, smallArea, {kFill * planeScale / reduceX, (fillX - dst.x) / reduceX},
                 {kFill * planeScale / reduceY, (fillY - dst.y) / reduceY}, ResampleKernel::linear);
        // Edge pixels repeat beyond the pane, as the fill is clamped before blurring.
        gaussianBlur(plane, smallWidth, smallHeight, FrameCompositor::fitBlurSigma / reduceX,
                     FrameCompositor::fitBlurSigma / reduceY);
    }
    // The colour change runs after the blur, on each small pixel's Y, U and V together.
    for (std::size_t p = 0; p < scratch.planes[0].size(); ++p)
        colourControls(scratch.planes[0][p], scratch.planes[1][p], scratch.planes[2][p]);

    // Background only where the foreground won't cover it: up to four bands per plane.
    for (int i = 0; i < 3; ++i) {
        const double planeScale = i == 0 ? 1 : 0.5;
        const PixelArea& o = outer[i];
        const PixelArea& n = inner[i];
        const PlaneView small{scratch.planes[i].data(), smallWidth, smallWidth, smallHeight};
        // This is the inverse of the reduction: output = reduce * small + dst.x, halved for the
        // chroma planes.
        const AxisMapping mapX{reduceX * planeScale, dst.x * planeScale};
        const AxisMapping mapY{reduceY * planeScale, dst.y * planeScale};
        const PlaneTarget target = targetOf(out, i);
        // With no foreground in this plane, the whole pane area gets the background.
        if (n.empty()) {
            resample(small, target, o, mapX, mapY, ResampleKernel::linear);
            continue;
        }
        // These are the top and bottom bands at full width, then the left and right bands between
        // them, so no pixel is drawn twice.
        resample(small, target, {o.x0, o.y0, o.x1, n.y0}, mapX, mapY, ResampleKernel::linear);
        resample(small, target, {o.x0, n.y1, o.x1, o.y1}, mapX, mapY, ResampleKernel::linear);
        resample(small, target, {o.x0, n.y0, n.x0, n.y1}, mapX, mapY, ResampleKernel::linear);
        resample(small, target, {n.x1, n.y0, o.x1, n.y1}, mapX, mapY, ResampleKernel::linear);
    }
    // The foreground goes on last, over the background bands.
    if (hasForeground && usable(shown)) drawMapped(source, out, shown, k, offsetX, offsetY);
}

// The crop can change over time, so it is read at source time `at` before being turned into source
// pixels.
void drawPane(const ComposeSource& source, const Pane& pane, double at, FrameSize sourceSize, FrameSize outputSize,
              ComposedFrame& out) {
    const FrameRect src = FrameRect::of(pane.crop(at), sourceSize);
    const FrameRect dst = FrameRect::of(pane.dest, outputSize);
    if (pane.fit)
        fit(source, src, dst, out);
    else
        fill(source, src, dst, out);
}

} // namespace

// The output size is held to at least 1x1; the source size is stored as given.
FrameCompositor::FrameCompositor(int outputWidth, int outputHeight, int sourceWidth, int sourceHeight)
    : outputWidth_(std::max(outputWidth, 1)), outputHeight_(std::max(outputHeight, 1)), sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight) {}

void FrameCompositor::compose(const DecodedFrame& source, const LayoutSegment* segment, double at,
                              const std::vector<OverlayLayer>& overlays, ComposedFrame& out,
                              std::optional<FrameSize> sourceSize) const {
    out.reset(outputWidth_, outputHeight_);
    out.fill(0, 0, 0);
    if (segment)
        drawPanes(source, segment->panes, at, sourceSize.value_or(this->sourceSize()), out);
    else
        drawPanes(source, {Pane{NormRect{0, 0, 1, 1}, {}, false}}, at, sourceSize.value_or(this->sourceSize()), out);
    layOver(out, overlays);
}

void FrameCompositor::drawPanes(const DecodedFrame& source, const std::vector<Pane>& panes, double at,
                                FrameSize sourceSize, ComposedFrame& out) const {
    if (panes.empty()) return;
    // Wrapped once and shared by every pane drawn in this call.
    const ComposeSource planes(source);
    for (const Pane& pane : panes) drawPane(planes, pane, at, sourceSize, outputSize(), out);
}

cv::Mat FrameCompositor::image(const ComposedFrame& frame) const {
    cv::Mat converted = frame.bgra();
    if (converted.cols == outputWidth_ && converted.rows == outputHeight_) return converted;
    // Anything else is placed on black by its bottom-left corner, as the frame's origin lies there.
    cv::Mat result(outputHeight_, outputWidth_, CV_8UC4, cv::Scalar(0, 0, 0, 255));
    // Only the overlapping corner is copied. A 1080x1900 frame placed on a 1080x1920 image fills
    // rows 20 to 1919, and the top 20 rows stay black.
    const int width = std::min(converted.cols, outputWidth_);
    const int height = std::min(converted.rows, outputHeight_);
    if (width > 0 && height > 0)
        converted(cv::Rect(0, converted.rows - height, width, height)).copyTo(result(cv::Rect(0, outputHeight_ - height, width, height)));
    return result;
}

void FrameCompositor::fillPane(const DecodedFrame& source, const FrameRect& sourceRect, const FrameRect& destination,
                               ComposedFrame& out) {
    fill(ComposeSource(source), sourceRect, destination, out);
}

void FrameCompositor::fitPane(const DecodedFrame& source, const FrameRect& sourceRect, const FrameRect& destination,
                              ComposedFrame& out) {
    fit(ComposeSource(source), sourceRect, destination, out);
}

void FrameCompositor::layOver(ComposedFrame& out, const std::vector<OverlayLayer>& overlays) {
    for (const OverlayLayer& layer : overlays) {
        if (!layer.image) continue;
        // x is used as the left edge directly, while the top edge comes from the layer given the
        // frame height, and both are rounded to whole pixels.
        const int left = static_cast<int>(std::lround(layer.x));
        const int top = static_cast<int>(std::lround(layer.top(out.height())));
        blendOver(out, *layer.image, left, top, layer.alpha);
    }
}

void FrameCompositor::fillRect(ComposedFrame& out, const FrameRect& rect, std::uint8_t red, std::uint8_t green,
                               std::uint8_t blue) {
    if (!usable(rect)) return;
    // The colour is converted once, then written row by row into each plane, with the chroma
    // planes at half size.
    const ComposeColour::YUV colour = ComposeColour::fromRGB(red, green, blue);
    const std::uint8_t values[3] = {colour.y, colour.u, colour.v};
    for (int i = 0; i < 3; ++i) {
        const PixelArea area =
            intersect(areaOf(rect, i == 0 ? 1 : 0.5), {0, 0, out.planeWidth(i), out.planeHeight(i)});
        // An empty area runs no rows, and the width is clamped so memset never receives a negative
        // count.
        for (int y = area.y0; y < area.y1; ++y)
            std::memset(out.plane(i) + static_cast<std::ptrdiff_t>(y) * out.stride(i) + area.x0, values[i],
                        std::max(area.x1 - area.x0, 0));
    }
}

} // namespace vantrel
