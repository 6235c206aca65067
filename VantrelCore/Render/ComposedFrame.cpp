/*
 * Manages the reusable output frame. reset allocates a tagged BT.709 limited-range 4:2:0 frame
 * only when the size changes, and otherwise just makes the current buffer writable. fill paints
 * one RGB colour after converting it to YUV. bgra converts the frame to full-range BGRA through a
 * per-thread scaler context.
 */
#include "Render/ComposedFrame.h"

#include "Render/ComposeColour.h"

#include "Media/ScalerTarget.h"

#include <cstring>
#include <new>

namespace vantrel {

void ComposedFrame::reset(int width, int height) {
    // A new frame is made only when none exists or the size differs; the tags set here are what
    // yuv() hands the encoder.
    if (!frame_ || frame_->width != width || frame_->height != height) {
        frame_ = ffmpeg::makeFrame();
        frame_->format = AV_PIX_FMT_YUV420P;
        frame_->width = width;
        frame_->height = height;
        frame_->color_range = AVCOL_RANGE_MPEG;
        frame_->colorspace = AVCOL_SPC_BT709;
        frame_->color_primaries = AVCOL_PRI_BT709;
        frame_->color_trc = AVCOL_TRC_BT709;
        if (av_frame_get_buffer(frame_.get(), 0) < 0) throw std::bad_alloc();
        return;
    }
    // An encoder may still hold the last frame's buffer; never draw into it.
    if (av_frame_make_writable(frame_.get()) < 0) throw std::bad_alloc();
}

void ComposedFrame::fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (!frame_) return;
    const ComposeColour::YUV colour = ComposeColour::fromRGB(red, green, blue);
    const std::uint8_t values[3] = {colour.y, colour.u, colour.v};
    // Row by row because the stride can exceed the plane width.
    for (int i = 0; i < 3; ++i)
        for (int row = 0; row < planeHeight(i); ++row)
            std::memset(frame_->data[i] + static_cast<std::ptrdiff_t>(row) * frame_->linesize[i], values[i],
                        planeWidth(i));
}

cv::Mat ComposedFrame::bgra() const {
    if (!frame_) return {};
    // sws_getCachedContext keeps the context while parameters repeat and replaces it otherwise;
    // Release frees the last one when the thread ends.
    thread_local SwsContext* cached = nullptr; // one per thread, reused while sizes repeat
    thread_local struct Release {
        ~Release() { sws_freeContext(cached); }
    } release;
    cached = sws_getCachedContext(cached, width(), height(), AV_PIX_FMT_YUV420P, width(), height(), AV_PIX_FMT_BGRA,
                                  SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    if (!cached) throw std::bad_alloc();
    // Source read as BT.709 limited range (0), output written full range (1). These are set on
    // every call, so a newly made context gets them too.
    sws_setColorspaceDetails(cached, sws_getCoefficients(SWS_CS_ITU709), 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                             1 << 16, 1 << 16);
    cv::Mat image = scalerTarget(height(), width(), CV_8UC4);
    std::uint8_t* destination[4] = {image.data, nullptr, nullptr, nullptr};
    int destinationStride[4] = {static_cast<int>(image.step[0]), 0, 0, 0};
    sws_scale(cached, frame_->data, frame_->linesize, 0, height(), destination, destinationStride);
    return image;
}

} // namespace vantrel
