#include "Analysis/PicturePool.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <new>

namespace vantrel {

namespace {

// Rows aligned for the scalers' vector code, as the decoders align theirs.
constexpr int rowAlignment = 64;

ffmpeg::Frame referenceTo(const AVFrame& picture) {
    ffmpeg::Frame frame(av_frame_clone(&picture));
    if (!frame)
        throw std::bad_alloc();
    return frame;
}

} // namespace

PicturePool::~PicturePool() {
    // Buffers still out keep the pool alive until they come back.
    av_buffer_pool_uninit(&pool_);
}

AVBufferRef* PicturePool::buffer(int bytes) {
    {
        std::lock_guard lock(mutex_);
        if (!pool_) {
            pool_ = av_buffer_pool_init(static_cast<std::size_t>(bytes), nullptr);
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
        return referenceTo(picture);
    const int bytes = av_image_get_buffer_size(format, picture.width, picture.height, rowAlignment);
    if (bytes <= 0)
        return referenceTo(picture);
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
        return referenceTo(picture);
    return frame;
}

} // namespace vantrel
