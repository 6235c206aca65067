#pragma once
// Buffers for decoded pictures shared by several readers. A decoder's own
// pool grows to the most pictures it ever had out at once and keeps them
// until it closes, so readers side by side each kept their own worst case;
// buffers here are reused by whichever reader needs one next, and the pool
// holds only as many as were out at once between them all.

#include "Media/BlockPool.h"
#include "Media/FFmpegHandles.h"

#include <atomic>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
}

#include <cstddef>

namespace vantrel {

class PicturePool {
public:
    PicturePool() = default;
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;

    // A copy of the picture with its properties; a new reference to it where
    // it can't be copied (a hardware picture, an unknown format). Safe to
    // call on several threads at once.
    ffmpeg::Frame copy(const AVFrame& picture);

    // Lets the decoder decode into the pool's buffers, laid out as its own
    // would be, so that its pictures can be handed on without a copy. Set
    // before the first packet goes in; the pool must outlive the decoder.
    // Pictures the pool can't hold (a hardware or unusual format) come from
    // the decoder's own buffers, and from then on onlyLent is false.
    void lendTo(AVCodecContext& decoder);
    bool onlyLent() const { return !fellBack_; }

    // How many buffers the pool has made so far.
    std::size_t buffersMade() const;

private:
    static int decodeInto(AVCodecContext* decoder, AVFrame* picture, int flags);

    // Buffers still out keep the blocks alive until they come back.
    std::shared_ptr<BlockPool> blocks_ = std::make_shared<BlockPool>();
    std::atomic<bool> fellBack_ = false;
};

} // namespace vantrel
