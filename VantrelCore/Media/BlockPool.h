#pragma once
// Blocks of memory for decoded pictures, kept for reuse once given back. A
// fresh block is made and zeroed outside the pool's lock: the system hands new
// memory over page by page, about a millisecond for a 720p picture, and the
// threads sharing a pool would otherwise wait for each other's in turn.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>

extern "C" {
#include <libavutil/buffer.h>
}

namespace vantrel {

class BlockPool {
public:
    // Blocks given back beyond `keptLimit` bytes go back to the system, oldest first.
    explicit BlockPool(std::size_t keptLimit = std::numeric_limits<std::size_t>::max()) : keptLimit_(keptLimit) {}
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of `size` bytes given back earlier, or else fresh zeroed memory
    // (the same on every run, as FFmpeg's own pools hand it out); null when
    // memory runs out. Safe on any thread.
    std::uint8_t* take(std::size_t size);
    void giveBack(std::uint8_t* data, std::size_t size);

    // A block as an FFmpeg buffer that comes back to the pool when its last
    // reference goes; the pool lives on until then.
    static AVBufferRef* buffer(const std::shared_ptr<BlockPool>& pool, std::size_t size);

    std::size_t keptBytes() const;
    // How many fresh blocks the pool has made.
    std::size_t made() const;

private:
    struct Block {
        std::uint8_t* data;
        std::size_t size;
    };
    const std::size_t keptLimit_;
    mutable std::mutex mutex_;
    std::deque<Block> kept_; // oldest first
    std::size_t keptBytes_ = 0;
    std::atomic<std::size_t> made_ = 0;
};

} // namespace vantrel
