/*
 * Presents a decoded frame to composition as three YUV 4:2:0 plane views. A frame that is already
 * 4:2:0, unrotated, not full range and BT.709 (tagged, or untagged with 720 lines or more) is
 * viewed directly in its own buffers. Any other frame is first made upright BGRA, then converted
 * once into converted_, which the views point into. Chroma sizes round up, so width 1919 gives
 * 960.
 */
#include "Render/ComposePlanes.h"

#include "Media/VantrelError.h"

namespace vantrel {

namespace {

// Untagged frames follow the usual convention: BT.709 from 720 lines up.
bool isBT709(const AVFrame& frame) {
    if (frame.colorspace == AVCOL_SPC_BT709) return true;
    return frame.colorspace == AVCOL_SPC_UNSPECIFIED && frame.height >= 720;
}

bool readableInPlace(const DecodedFrame& frame) {
    const AVFrame& raw = frame.raw();
    return raw.format == AV_PIX_FMT_YUV420P && frame.quarterTurns() == 0 && raw.color_range != AVCOL_RANGE_JPEG &&
           isBT709(raw);
}

} // namespace

ComposeSource::ComposeSource(const DecodedFrame& frame) {
    if (!frame) throw VantrelError::readerFailed("no frame to compose");
    width_ = frame.width();
    height_ = frame.height();
    if (readableInPlace(frame)) {
        const AVFrame& raw = frame.raw();
        // These views borrow the decoded frame's buffers, so they are valid only while that frame
        // is.
        for (int i = 0; i < 3; ++i)
            planes_[i] = {raw.data[i], raw.linesize[i], i == 0 ? width_ : (width_ + 1) / 2,
                          i == 0 ? height_ : (height_ + 1) / 2};
        return;
    }

    // Upright RGB first (the frame knows its own matrix, range and turn), then
    // the composition's YUV.
    const cv::Mat bgra = frame.image(DecodedFrame::Format::bgra);
    converted_ = ffmpeg::makeFrame();
    converted_->format = AV_PIX_FMT_YUV420P;
    converted_->width = width_;
    converted_->height = height_;
    if (av_frame_get_buffer(converted_.get(), 0) < 0) throw std::bad_alloc();
    ffmpeg::ScaleContext scale(sws_getContext(width_, height_, AV_PIX_FMT_BGRA, width_, height_, AV_PIX_FMT_YUV420P,
                                              SWS_POINT, nullptr, nullptr, nullptr));
    if (!scale) throw VantrelError::readerFailed("can't convert the picture");
    // BGRA is read as full range (1) and written as BT.709 limited range (0). Brightness 0 and
    // contrast and saturation of 1 << 16 leave the picture otherwise unchanged.
    sws_setColorspaceDetails(scale.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709), 0, 0,
                             1 << 16, 1 << 16);
    const std::uint8_t* source[4] = {bgra.data, nullptr, nullptr, nullptr};
    const int sourceStride[4] = {static_cast<int>(bgra.step[0]), 0, 0, 0};
    sws_scale(scale.get(), source, sourceStride, 0, height_, converted_->data, converted_->linesize);
    for (int i = 0; i < 3; ++i)
        planes_[i] = {converted_->data[i], converted_->linesize[i], i == 0 ? width_ : (width_ + 1) / 2,
                      i == 0 ? height_ : (height_ + 1) / 2};
}

} // namespace vantrel
