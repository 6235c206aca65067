/*
 * Turns a shared decoder frame into an upright OpenCV image. image() picks the output pixel format
 * and a scaling filter, converts with a per-thread cached swscale context using the frame's colour
 * matrix and range, and then rotates by the stored quarter turns. width() and height() report the
 * size after that rotation, so callers always ask in upright terms.
 */
#include "Media/DecodedFrame.h"

#include "Media/ScalerTarget.h"
#include "Media/VantrelError.h"

#include <opencv2/core.hpp>
#include <utility>

namespace vantrel {

DecodedFrame::DecodedFrame(std::shared_ptr<const AVFrame> raw, double time, int quarterTurns)
    : raw_(std::move(raw)), time_(time), quarterTurns_(quarterTurns) {}

// Odd quarter turns swap the sides: a stored 1920 x 1080 frame with one turn is 1080 x 1920
// upright.
int DecodedFrame::width() const { return quarterTurns_ % 2 ? raw_->height : raw_->width; }
int DecodedFrame::height() const { return quarterTurns_ % 2 ? raw_->width : raw_->height; }

namespace {

// Each swscale format here has the packed layout of the matching cv type in matType.
AVPixelFormat targetFormat(DecodedFrame::Format format) {
    switch (format) {
    case DecodedFrame::Format::bgr: return AV_PIX_FMT_BGR24;
    case DecodedFrame::Format::bgra: return AV_PIX_FMT_BGRA;
    case DecodedFrame::Format::gray: return AV_PIX_FMT_GRAY8;
    }
    return AV_PIX_FMT_BGR24;
}

int matType(DecodedFrame::Format format) {
    switch (format) {
    case DecodedFrame::Format::bgr: return CV_8UC3;
    case DecodedFrame::Format::bgra: return CV_8UC4;
    case DecodedFrame::Format::gray: return CV_8UC1;
    }
    return CV_8UC3;
}

// Frames without a recorded matrix follow the usual convention: BT.709 for HD
// sizes, BT.601 below.
int colourMatrix(const AVFrame& frame) {
    switch (frame.colorspace) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M: return SWS_CS_ITU601;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    // For example, an untagged 1280 x 720 frame uses BT.709 and an untagged 640 x 480 frame uses
    // BT.601.
    default: return frame.height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

} // namespace

cv::Mat DecodedFrame::image(Format format, int outWidth, int outHeight) const {
    if (!raw_) return {};
    // Zero or negative requests keep the upright size.
    if (outWidth <= 0) outWidth = width();
    if (outHeight <= 0) outHeight = height();
    // Scale in the stored orientation, then turn.
    const bool sideways = quarterTurns_ % 2 != 0;
    // A sideways frame scales to the swapped size first: asking for 1080 x 1920 from a one-turn
    // 1920 x 1080 frame scales to 1920 x 1080, then turns it.
    const int scaledWidth = sideways ? outHeight : outWidth;
    const int scaledHeight = sideways ? outWidth : outHeight;

    // Area averaging when neither side grows, bicubic otherwise.
    const bool shrinking = scaledWidth <= raw_->width && scaledHeight <= raw_->height;
    // sws_getCachedContext keeps the context while sizes, formats and flags repeat, and replaces
    // it otherwise. thread_local gives each thread its own context, and Release frees the last one
    // when the thread exits.
    thread_local SwsContext* cached = nullptr; // one per thread, reused while sizes repeat
    thread_local struct Release {
        ~Release() { sws_freeContext(cached); }
    } release;
    cached = sws_getCachedContext(cached, raw_->width, raw_->height, static_cast<AVPixelFormat>(raw_->format), scaledWidth,
                                  scaledHeight, targetFormat(format), shrinking ? SWS_AREA : SWS_BICUBIC, nullptr, nullptr,
                                  nullptr);
    if (!cached) throw VantrelError::readerFailed("can't convert the picture");
    const int* coefficients = sws_getCoefficients(colourMatrix(*raw_));
    // Source range comes from the frame's tag (JPEG means full range); the destination is full
    // range (1).
    const int fullRange = raw_->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    sws_setColorspaceDetails(cached, coefficients, fullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);

    cv::Mat scaled = scalerTarget(scaledHeight, scaledWidth, matType(format));
    uint8_t* destination[4] = {scaled.data, nullptr, nullptr, nullptr};
    int destinationStride[4] = {static_cast<int>(scaled.step[0]), 0, 0, 0};
    // Converts every source row in one call.
    sws_scale(cached, raw_->data, raw_->linesize, 0, raw_->height, destination, destinationStride);

    // Clockwise turns, matching quarterTurns(); any other value returns the scaled picture
    // unturned.
    switch (quarterTurns_) {
    case 1: {
        cv::Mat turned;
        cv::rotate(scaled, turned, cv::ROTATE_90_CLOCKWISE);
        return turned;
    }
    case 2: {
        cv::Mat turned;
        cv::rotate(scaled, turned, cv::ROTATE_180);
        return turned;
    }
    case 3: {
        cv::Mat turned;
        cv::rotate(scaled, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
        return turned;
    }
    default: return scaled;
    }
}

} // namespace vantrel
