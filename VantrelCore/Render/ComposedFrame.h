#pragma once
// One composed output frame: planar YUV 4:2:0, BT.709 limited range, the
// format the encoder takes without conversion. A worker keeps one and
// composes into it frame after frame; its buffer is only reallocated when the
// size changes or the encoder still holds a reference to it.

#include "Media/FFmpegHandles.h"

#include <cstdint>
#include <opencv2/core.hpp>

namespace vantrel {

class ComposedFrame {
public:
    ComposedFrame() = default;
    ComposedFrame(int width, int height) { reset(width, height); }
    ComposedFrame(ComposedFrame&&) noexcept = default;
    ComposedFrame& operator=(ComposedFrame&&) noexcept = default;

    // Makes the frame width x height (even sizes are not required) and
    // writable; the pixels are left as they were when nothing had to change.
    void reset(int width, int height);

    int width() const { return frame_ ? frame_->width : 0; }
    int height() const { return frame_ ? frame_->height : 0; }
    explicit operator bool() const { return frame_ != nullptr; }

    // The frame for the encoder (AV_PIX_FMT_YUV420P, tagged BT.709, limited range).
    const AVFrame& yuv() const { return *frame_; }

    // Planes 0 (Y), 1 (U) and 2 (V); chroma planes are (width + 1) / 2 by (height + 1) / 2.
    std::uint8_t* plane(int index) { return frame_->data[index]; }
    const std::uint8_t* plane(int index) const { return frame_->data[index]; }
    int stride(int index) const { return frame_->linesize[index]; }
    int planeWidth(int index) const { return index == 0 ? width() : (width() + 1) / 2; }
    int planeHeight(int index) const { return index == 0 ? height() : (height() + 1) / 2; }

    // Fills the whole frame with one colour (8-bit R, G, B).
    void fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // The frame as opaque 8-bit BGRA, for previews, posters and stills.
    cv::Mat bgra() const;

private:
    ffmpeg::Frame frame_;
};

} // namespace vantrel
