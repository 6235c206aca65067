/*
 * Supplies video decoders with picture memory from one process-wide BlockPool. useFor installs
 * pooledPicture as the decoder's get_buffer2 callback. For each picture, pooledPicture asks
 * layoutFor where every plane goes, takes one block of that size from the pool, and lets
 * placePlanes point the frame's planes into it. Anything the layout can't cover falls back to
 * FFmpeg's default allocator.
 */
#include "Media/PictureMemory.h"

#include "Media/BlockPool.h"

#include <cstdint>
#include <memory>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace vantrel::PictureMemory {

namespace {

// As FFmpeg's default allocator (see PictureLayout).
constexpr std::size_t planeAlign = 64;
// Each plane is followed by at least this many bytes (16 plus 63) before its end is rounded up to
// the next 64-byte boundary.
constexpr std::size_t planeSlack = 16 + planeAlign - 1;

// Rounds up to a multiple of 64: 100 gives 128, and 128 stays 128.
std::size_t alignedUp(std::size_t value) { return (value + planeAlign - 1) / planeAlign * planeAlign; }

// Never destroyed: pictures may still be released while the program exits.
const std::shared_ptr<BlockPool>& sharedPool() {
    static const auto* pool = new std::shared_ptr<BlockPool>(std::make_shared<BlockPool>(keptBytesLimit));
    return *pool;
}

// Hardware and paletted formats, decoders with hardware frames, pictures with no size and layouts
// that can't be worked out all go to FFmpeg's default allocator. On success buf[0] owns the whole
// block, every used plane points into it, and the function returns 0; a pool that gives no buffer
// reports ENOMEM.
int pooledPicture(AVCodecContext* decoder, AVFrame* frame, int flags) {
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    if (!format || (format->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL)) || decoder->hw_frames_ctx ||
        frame->width <= 0 || frame->height <= 0)
        return avcodec_default_get_buffer2(decoder, frame, flags);

    const std::optional<PictureLayout> layout = layoutFor(*decoder, *frame);
    if (!layout) return avcodec_default_get_buffer2(decoder, frame, flags);
    const std::size_t total = layout->bytes;

    frame->buf[0] = BlockPool::buffer(sharedPool(), total);
    if (!frame->buf[0]) return AVERROR(ENOMEM);
    placePlanes(*frame, frame->buf[0]->data, *layout);
    return 0;
}

} // namespace

std::optional<PictureLayout> layoutFor(AVCodecContext& decoder, const AVFrame& picture) {
    const auto format = static_cast<AVPixelFormat>(picture.format);
    if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
    int width = picture.width;
    int height = picture.height;
    int strideAlign[AV_NUM_DATA_POINTERS];
    // Enlarges width and height to what the codec needs and fills in the per-plane line alignment
    // checked in the loop below.
    avcodec_align_dimensions2(&decoder, &width, &height, strideAlign);
    PictureLayout layout;
    // Widen until every plane's line meets its alignment, never aligning lines
    // one by one (some decoders rely on chroma lines being exactly half).
    for (bool unaligned = true; unaligned;) {
        if (av_image_fill_linesizes(layout.linesize, format, width) < 0) return std::nullopt;
        // Adds the width's lowest set bit, so each pass doubles the power of two dividing it: 100
        // becomes 104, then 112, then 128.
        width += width & ~(width - 1);
        unaligned = false;
        for (int i = 0; i < 4; ++i) unaligned |= strideAlign[i] > 0 && layout.linesize[i] % strideAlign[i] != 0;
    }
    std::ptrdiff_t plainLinesize[4];
    for (int i = 0; i < 4; ++i) plainLinesize[i] = layout.linesize[i];
    if (av_image_fill_plane_sizes(layout.planeBytes, format, height, plainLinesize) < 0) return std::nullopt;
    for (int i = 0; i < 4 && layout.planeBytes[i]; ++i) {
        layout.offsets[i] = layout.bytes;
        // A 1000-byte plane at offset 0 gives 1000 + 79 = 1079, which rounds up to 1088, where the
        // next plane starts.
        layout.bytes = alignedUp(layout.bytes + layout.planeBytes[i] + planeSlack);
    }
    if (layout.bytes == 0) return std::nullopt;
    return layout;
}

void placePlanes(AVFrame& picture, std::uint8_t* block, const PictureLayout& layout) {
    for (int i = 0; i < AV_NUM_DATA_POINTERS; ++i) {
        const bool used = i < 4 && layout.planeBytes[i];
        picture.data[i] = used ? block + layout.offsets[i] : nullptr;
        picture.linesize[i] = used ? layout.linesize[i] : 0;
    }
    picture.extended_data = picture.data;
}

void useFor(AVCodecContext& decoder) {
    // Decoders without DR1 can't take outside picture memory, so their get_buffer2 is left as it
    // was.
    if (!decoder.codec || !(decoder.codec->capabilities & AV_CODEC_CAP_DR1)) return;
    decoder.get_buffer2 = pooledPicture;
#if FF_API_THREAD_SAFE_CALLBACKS
    // The pool takes its own lock. Without saying so, frame threads would hand
    // every picture request to the thread feeding the decoder and wait for it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    decoder.thread_safe_callbacks = 1;
#pragma GCC diagnostic pop
#endif
}

std::size_t keptBytes() { return sharedPool()->keptBytes(); }

} // namespace vantrel::PictureMemory
