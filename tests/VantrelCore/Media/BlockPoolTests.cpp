/*
 * Tests a pool that hands out byte blocks by size, keeps the blocks given back up to a byte limit,
 * and reuses them newest first. take gives a kept block of the same size or a new zeroed one;
 * keptBytes and made report what it holds and how many blocks it has made. buffer wraps a block in
 * an AVBufferRef that returns the block when its last reference goes and keeps the pool alive
 * until then. Every test gives back all it took so the pool can free them.
 */
#include "Media/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

bool allZero(const std::uint8_t* data, std::size_t size) {
    return std::all_of(data, data + size, [](std::uint8_t b) { return b == 0; });
}

TEST(BlockPool, HandsBackWhatWasGivenBackOfThatSizeAndFreshZeroedMemoryOtherwise) {
    BlockPool pool;
    // A newly made block comes zeroed.
    std::uint8_t* first = pool.take(4096);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(allZero(first, 4096));
    // The 0xAB fill shows that a block given back is not the same memory as the zeroed one handed
    // out next for another size.
    std::memset(first, 0xAB, 4096);
    pool.giveBack(first, 4096);
    EXPECT_EQ(pool.keptBytes(), 4096u);

    // Another size never gets a block of the wrong length.
    std::uint8_t* other = pool.take(8192);
    EXPECT_NE(other, first);
    EXPECT_TRUE(allZero(other, 8192));
    EXPECT_EQ(pool.keptBytes(), 4096u);

    // Taking the same size again returns the very block given back, so only two blocks were ever
    // made.
    EXPECT_EQ(pool.take(4096), first);
    EXPECT_EQ(pool.keptBytes(), 0u);
    EXPECT_EQ(pool.made(), 2u);
    pool.giveBack(first, 4096);
    pool.giveBack(other, 8192);
}

TEST(BlockPool, KeepsNoMoreThanItsLimitFreeingTheOldestFirst) {
    // A 2048-byte limit holds two 1024-byte blocks; giving back a third frees the oldest,
    // blocks[0].
    BlockPool pool(2 * 1024);
    std::vector<std::uint8_t*> blocks;
    for (int i = 0; i < 3; ++i)
        blocks.push_back(pool.take(1024));
    for (std::uint8_t* block : blocks)
        pool.giveBack(block, 1024);
    EXPECT_EQ(pool.keptBytes(), 2048u);
    // The newest come back first; the oldest went back to the system.
    EXPECT_EQ(pool.take(1024), blocks[2]);
    EXPECT_EQ(pool.take(1024), blocks[1]);
    EXPECT_EQ(pool.keptBytes(), 0u);
    pool.giveBack(blocks[1], 1024);
    pool.giveBack(blocks[2], 1024);
}

TEST(BlockPool, ABufferComesBackToItsPoolEvenWhenReleasedAfterThePoolWasLetGo) {
    auto pool = std::make_shared<BlockPool>();
    // The buffer's data belongs to the pool, and its size is the asked 1000 bytes.
    AVBufferRef* buffer = BlockPool::buffer(pool, 1000);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->size, 1000u);
    std::uint8_t* data = buffer->data;
    AVBufferRef* second = av_buffer_ref(buffer);
    av_buffer_unref(&buffer);
    // Releasing one of two references must not return the block yet.
    EXPECT_EQ(pool->keptBytes(), 0u) << "a reference is still out";
    av_buffer_unref(&second);
    EXPECT_EQ(pool->keptBytes(), 1000u);
    EXPECT_EQ(pool->take(1000), data);
    pool->giveBack(data, 1000);

    // The last buffer out keeps the pool alive (the sanitizers would catch a
    // use after its end).
    AVBufferRef* late = BlockPool::buffer(pool, 1000);
    // The buffer holds a share of the pool, so the pool outlives its last owner until the buffer
    // is released.
    const std::weak_ptr<BlockPool> watched = pool;
    pool.reset();
    EXPECT_FALSE(watched.expired());
    av_buffer_unref(&late);
    EXPECT_TRUE(watched.expired());
}

TEST(BlockPool, ThreadsTakingAndGivingBackAtOnceNeverShareABlock) {
    BlockPool pool;
    constexpr int threads = 4, rounds = 200;
    std::vector<std::thread> workers;
    std::vector<int> clashes(threads, 0);
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                std::uint8_t* block = pool.take(256);
                std::memset(block, t + 1, 256);
                std::this_thread::yield();
                // Each thread fills its block with its own value t+1, so a block also held by
                // another thread shows a foreign byte.
                if (!std::all_of(block, block + 256, [&](std::uint8_t b) { return b == t + 1; }))
                    ++clashes[static_cast<std::size_t>(t)];
                pool.giveBack(block, 256);
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(clashes[static_cast<std::size_t>(t)], 0) << "thread " << t;
    // Each thread holds at most one block at a time, so no more blocks than threads are ever made,
    // and all of them end up kept.
    EXPECT_LE(pool.made(), static_cast<std::size_t>(threads));
    EXPECT_EQ(pool.keptBytes(), pool.made() * 256);
}

} // namespace
} // namespace vantrel
