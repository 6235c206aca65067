/*
 * Keeps given-back picture blocks in a deque, oldest first, under one mutex. take() reuses a kept
 * block of exactly the asked size and otherwise allocates outside the lock. giveBack() returns a
 * block and frees the oldest ones past the limit. buffer() wraps a block in an AVBufferRef whose
 * free callback carries a Lease holding a shared_ptr to the pool, so the pool outlives every
 * buffer made that way.
 */
#include "Media/BlockPool.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace vantrel {

namespace {

// What a buffer handed out needs to find its way back.
struct Lease {
    std::shared_ptr<BlockPool> pool;
    std::size_t size;
};

void giveBackLeased(void* opaque, std::uint8_t* data) {
    // The unique_ptr deletes the lease only after giveBack returns, so the pool reference is held
    // throughout the call.
    const std::unique_ptr<Lease> lease(static_cast<Lease*>(opaque));
    lease->pool->giveBack(data, lease->size);
}

} // namespace

BlockPool::~BlockPool() {
    for (const Block& block : kept_)
        av_free(block.data);
}

std::uint8_t* BlockPool::take(std::size_t size) {
    {
        const std::lock_guard lock(mutex_);
        // The newest first: its pages are the likeliest still in the caches.
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            if (it->size != size)
                continue;
            std::uint8_t* data = it->data;
            keptBytes_ -= size;
            // std::next(it).base() is the forward iterator to the same element the reverse
            // iterator points at.
            kept_.erase(std::next(it).base());
            return data;
        }
    }
    auto* fresh = static_cast<std::uint8_t*>(av_mallocz(size));
    if (fresh)
        ++made_;
    return fresh;
}

void BlockPool::giveBack(std::uint8_t* data, std::size_t size) {
    std::deque<Block> freed;
    {
        const std::lock_guard lock(mutex_);
        kept_.push_back({data, size});
        keptBytes_ += size;
        // Trimming can free the block just given back: with a keptLimit of 0 nothing is kept.
        while (keptBytes_ > keptLimit_ && !kept_.empty()) {
            keptBytes_ -= kept_.front().size;
            freed.push_back(kept_.front());
            kept_.pop_front();
        }
    }
    // The memory is freed outside the lock, so other threads aren't held up by it.
    for (const Block& block : freed)
        av_free(block.data);
}

AVBufferRef* BlockPool::buffer(const std::shared_ptr<BlockPool>& pool, std::size_t size) {
    std::uint8_t* data = pool->take(size);
    if (!data)
        return nullptr;
    auto lease = std::make_unique<Lease>(Lease{pool, size});
    AVBufferRef* made = av_buffer_create(data, size, giveBackLeased, lease.get(), 0);
    if (!made) {
        // If wrapping fails the block goes back to the pool, and the unique_ptr deletes the unused
        // lease.
        pool->giveBack(data, size);
        return nullptr;
    }
    lease.release(); // owned by the buffer now
    return made;
}

std::size_t BlockPool::keptBytes() const {
    const std::lock_guard lock(mutex_);
    return keptBytes_;
}

std::size_t BlockPool::made() const {
    // made_ is atomic, so it is read without taking the mutex.
    return made_;
}

} // namespace vantrel
