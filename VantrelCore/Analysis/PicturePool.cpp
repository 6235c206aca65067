/*
 * Takes memory for pictures from one shared BlockPool in two ways. copy makes a block for an
 * already decoded picture and copies it in. lendTo installs decodeInto as the decoder's buffer
 * callback, which lays a block out with PictureMemory. Where a format can't be held, copy returns
 * a reference to the original and decodeInto uses the decoder's default buffers and sets
 * fellBack_.
 */
#include "Analysis/PicturePool.h"

#include "Media/PictureMemory.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <cstdint>
#include <limits>
#include <new>

namespace vantrel {

namespace {

// Rows aligned for the scalers' vector code, as the decoders align theirs.
constexpr int rowAlignment = 64;

} // namespace

std::size_t PicturePool::buffersMade() const {
    return blocks_->made();
}

ffmpeg::Frame PicturePool::copy(const AVFrame& picture) {
    const auto format = static_cast<AVPixelFormat>(picture.format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    // A hardware picture has no planes in memory to copy, and an unknown or empty format has no
    // size, so these are referenced instead.
    if (!descriptor || (descriptor->flags & AV_PIX_FMT_FLAG_HWACCEL) || picture.width <= 0 || picture.height <= 0)
        return ffmpeg::referenceTo(picture);
    const int bytes = av_image_get_buffer_size(format, picture.width, picture.height, rowAlignment);
    if (bytes <= 0)
        return ffmpeg::referenceTo(picture);
    ffmpeg::Frame frame = ffmpeg::makeFrame();
    frame->buf[0] = BlockPool::buffer(blocks_, static_cast<std::size_t>(bytes));
    // A null buffer is thrown as std::bad_alloc, while every format failure falls back to a
    // reference.
    if (!frame->buf[0])
        throw std::bad_alloc();
    frame->format = picture.format;
    frame->width = picture.width;
    frame->height = picture.height;
    if (av_image_fill_arrays(frame->data, frame->linesize, frame->buf[0]->data, format, picture.width,
                             picture.height, rowAlignment) < 0 ||
        av_frame_copy(frame.get(), &picture) < 0 || av_frame_copy_props(frame.get(), &picture) < 0)
        return ffmpeg::referenceTo(picture);
    return frame;
}

void PicturePool::lendTo(AVCodecContext& decoder) {
    decoder.opaque = this;
    decoder.get_buffer2 = decodeInto;
}

int PicturePool::decodeInto(AVCodecContext* decoder, AVFrame* picture, int flags) {
    auto* pool = static_cast<PicturePool*>(decoder->opaque);
    const auto format = static_cast<AVPixelFormat>(picture->format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    constexpr auto ownLayout = AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM;
    const auto fallBack = [&] {
        if (pool)
            pool->fellBack_ = true;
        return avcodec_default_get_buffer2(decoder, picture, flags);
    };
    // Palette, bitstream and hardware formats, and decoders without DR1 (no support for buffers of
    // the caller's own), get the decoder's default buffers.
    if (!pool || !descriptor || (descriptor->flags & ownLayout) || !(decoder->codec->capabilities & AV_CODEC_CAP_DR1) ||
        picture->width <= 0 || picture->height <= 0)
        return fallBack();

    const std::optional<PictureMemory::PictureLayout> layout = PictureMemory::layoutFor(*decoder, *picture);
    // A layout that can't be sized, or one larger than an int, falls back in the same way.
    if (!layout || layout->bytes > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fallBack();

    picture->buf[0] = BlockPool::buffer(pool->blocks_, layout->bytes);
    // An empty buffer is reported to the decoder as ENOMEM rather than falling back.
    if (!picture->buf[0])
        return AVERROR(ENOMEM);
    PictureMemory::placePlanes(*picture, picture->buf[0]->data, *layout);
    return 0;
}

} // namespace vantrel
