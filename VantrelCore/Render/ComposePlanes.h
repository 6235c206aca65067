#pragma once
// Views of 8-bit picture planes and a decoded frame seen as upright YUV 4:2:0
// (BT.709, limited range), the one pixel format of composition.

#include "Media/DecodedFrame.h"
#include "Media/FFmpegHandles.h"

#include <cstdint>

namespace vantrel {

struct PlaneView {
    const std::uint8_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

struct PlaneTarget {
    std::uint8_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
};

// Pixels [x0, x1) x [y0, y1) of a plane.
struct PixelArea {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// A decoded frame's planes as composition reads them. Frames already in
// that form (the usual H.264 case) are read in place; any other format,
// range, matrix or rotation is converted once, here.
class ComposeSource {
public:
    explicit ComposeSource(const DecodedFrame& frame);

    int width() const { return width_; }
    int height() const { return height_; }
    PlaneView plane(int index) const { return planes_[index]; }

private:
    ffmpeg::Frame converted_;
    PlaneView planes_[3];
    int width_ = 0;
    int height_ = 0;
};

} // namespace vantrel
