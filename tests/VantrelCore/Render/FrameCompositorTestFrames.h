#pragma once
// Source frames made in memory for composition tests: YUV 4:2:0 tagged
// BT.709 (read in place) or other layouts (converted), painted by a function
// of the upright pixel position; and the colour of a composed pixel.

#include "Media/DecodedFrame.h"
#include "Render/ComposeColour.h"
#include "Render/ComposedFrame.h"

#include <functional>
#include <memory>
#include <ostream>

namespace vantrel::test {

struct RGB {
    int r = 0, g = 0, b = 0;
    int operator[](int i) const { return i == 0 ? r : i == 1 ? g : b; }
    bool operator==(const RGB&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const RGB& c) {
        return out << '(' << c.r << ", " << c.g << ", " << c.b << ')';
    }
};
using Painter = std::function<RGB(int x, int y)>;

inline std::shared_ptr<const AVFrame> allocated(AVPixelFormat format, int width, int height) {
    std::shared_ptr<AVFrame> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    frame->format = format;
    frame->width = width;
    frame->height = height;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_range = AVCOL_RANGE_MPEG;
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
    return frame;
}

// A YUV 4:2:0 frame; each chroma sample takes the colour of its top-left pixel.
inline DecodedFrame yuvFrame(int width, int height, const Painter& paint) {
    auto frame = allocated(AV_PIX_FMT_YUV420P, width, height);
    AVFrame* f = const_cast<AVFrame*>(frame.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const RGB c = paint(x, y);
            const auto yuv = ComposeColour::fromRGB(c[0], c[1], c[2]);
            f->data[0][y * f->linesize[0] + x] = yuv.y;
            if (x % 2 == 0 && y % 2 == 0) {
                f->data[1][(y / 2) * f->linesize[1] + x / 2] = yuv.u;
                f->data[2][(y / 2) * f->linesize[2] + x / 2] = yuv.v;
            }
        }
    return DecodedFrame(frame, 0, 0);
}

// The same picture stored as packed RGB turned a quarter anticlockwise, with
// the clockwise quarter turn that makes it upright recorded.
inline DecodedFrame sidewaysRGBFrame(int width, int height, const Painter& paint) {
    auto frame = allocated(AV_PIX_FMT_RGB24, height, width);
    AVFrame* f = const_cast<AVFrame*>(frame.get());
    f->color_range = AVCOL_RANGE_JPEG;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Upright (x, y) lies at stored column y, row width - 1 - x.
            std::uint8_t* p = &f->data[0][(width - 1 - x) * f->linesize[0] + y * 3];
            const RGB c = paint(x, y);
            p[0] = static_cast<std::uint8_t>(c[0]), p[1] = static_cast<std::uint8_t>(c[1]), p[2] = static_cast<std::uint8_t>(c[2]);
        }
    return DecodedFrame(frame, 0, 1);
}

inline DecodedFrame solidFrame(int width, int height, RGB colour) {
    return yuvFrame(width, height, [colour](int, int) { return colour; });
}

inline RGB rgbAt(const ComposedFrame& frame, int x, int y) {
    double r, g, b;
    ComposeColour::yuvToRgb(frame.plane(0)[y * frame.stride(0) + x], frame.plane(1)[(y / 2) * frame.stride(1) + x / 2],
                            frame.plane(2)[(y / 2) * frame.stride(2) + x / 2], r, g, b);
    return {ComposeColour::toByte(r), ComposeColour::toByte(g), ComposeColour::toByte(b)};
}

inline int lumaAt(const ComposedFrame& frame, int x, int y) { return frame.plane(0)[y * frame.stride(0) + x]; }

inline bool near(const RGB& a, const RGB& b, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

constexpr RGB red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};

} // namespace vantrel::test
