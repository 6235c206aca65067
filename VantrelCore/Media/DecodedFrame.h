#pragma once
// One decoded picture of a video, held as the decoder's own frame (usually
// YUV, shared, never copied) with its time and the stream's display rotation.
// Callers take it as packed BGR, BGRA or gray at the size they need, upright;
// the renderer may read the raw planes directly.

#include "Media/FFmpegHandles.h"

#include <memory>
#include <opencv2/core.hpp>

namespace vantrel {

class DecodedFrame {
public:
    enum class Format { bgr, bgra, gray };

    DecodedFrame() = default;
    DecodedFrame(std::shared_ptr<const AVFrame> raw, double time, int quarterTurns);

    // Presentation time in seconds on the file's own timeline.
    double time() const { return time_; }
    // The decoder's frame as stored in the file (not rotated).
    const AVFrame& raw() const { return *raw_; }
    // Quarter turns clockwise that make the stored picture upright.
    int quarterTurns() const { return quarterTurns_; }

    // The upright size in pixels.
    int width() const;
    int height() const;

    // The picture upright, converted to `format` and scaled to width x height
    // (0 for either keeps the upright size). BGRA comes out opaque.
    cv::Mat image(Format format, int width = 0, int height = 0) const;

    explicit operator bool() const { return raw_ != nullptr; }

private:
    std::shared_ptr<const AVFrame> raw_;
    double time_ = 0;
    int quarterTurns_ = 0;
};

} // namespace vantrel
