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

PicturePool::~PicturePool() {
    // Buffers still out keep the pool alive until they come back.
    av_buffer_pool_uninit(&pool_);
}

AVBufferRef* PicturePool::makeBuffer(void* opaque, std::size_t bytes) {
    // Zeroed once, as the decoder's own: a damaged stream then decodes the same on every run.
    AVBufferRef* made = av_buffer_allocz(bytes);
    if (made)
        ++static_cast<PicturePool*>(opaque)->made_; // under the pool's lock: only buffer() asks for one
    return made;
}

std::size_t PicturePool::buffersMade() const {
    std::lock_guard lock(mutex_);
    return made_;
}

AVBufferRef* PicturePool::buffer(int bytes) {
    {
        std::lock_guard lock(mutex_);
        if (!pool_) {
            pool_ = av_buffer_pool_init2(static_cast<std::size_t>(bytes), this, makeBuffer, nullptr);
            bytes_ = bytes;
        }
        if (pool_ && bytes == bytes_)
            return av_buffer_pool_get(pool_);
    }
    // A picture of another size (a stream that changes size midway) is rare:
    // it gets a buffer of its own.
    return av_buffer_alloc(static_cast<std::size_t>(bytes));
}

ffmpeg::Frame PicturePool::copy(const AVFrame& picture) {
    const auto format = static_cast<AVPixelFormat>(picture.format);
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    if (!descriptor || (descriptor->flags & AV_PIX_FMT_FLAG_HWACCEL) || picture.width <= 0 || picture.height <= 0)
        return ffmpeg::referenceTo(picture);
    const int bytes = av_image_get_buffer_size(format, picture.width, picture.height, rowAlignment);
    if (bytes <= 0)
        return ffmpeg::referenceTo(picture);
    ffmpeg::Frame frame = ffmpeg::makeFrame();
    frame->buf[0] = buffer(bytes);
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
    if (!pool || !descriptor || (descriptor->flags & ownLayout) || !(decoder->codec->capabilities & AV_CODEC_CAP_DR1) ||
        picture->width <= 0 || picture->height <= 0)
        return fallBack();

    const std::optional<PictureMemory::PictureLayout> layout = PictureMemory::layoutFor(*decoder, *picture);
    if (!layout || layout->bytes > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fallBack();

    picture->buf[0] = pool->buffer(static_cast<int>(layout->bytes));
    if (!picture->buf[0])
        return AVERROR(ENOMEM);
    PictureMemory::placePlanes(*picture, picture->buf[0]->data, *layout);
    return 0;
}

} // namespace vantrel
