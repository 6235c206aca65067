#pragma once
// Copies of decoded pictures in buffers shared by several readers. A decoder's
// own pool grows to the most pictures it ever had out at once and keeps them
// until it closes, so readers side by side each kept their own worst case;
// copies here are reused by whichever reader needs one next, and the pool
// holds only as many as were out at once between them all.

#include "Media/FFmpegHandles.h"

#include <mutex>

extern "C" {
#include <libavutil/buffer.h>
}

namespace vantrel {

class PicturePool {
public:
    PicturePool() = default;
    ~PicturePool();
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;

    // A copy of the picture with its properties; a new reference to it where
    // it can't be copied (a hardware picture, an unknown format). Safe to
    // call on several threads at once.
    ffmpeg::Frame copy(const AVFrame& picture);

private:
    AVBufferRef* buffer(int bytes);

    std::mutex mutex_;
    int bytes_ = 0;
    AVBufferPool* pool_ = nullptr;
};

} // namespace vantrel
