#include "runtime/core/BlockCache.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory_resource>
#include <set>

namespace {

using rt::BlockCache;

constexpr std::size_t KB = 1024;

// A block given back is handed out again for a later request of its class, and only of its class; so is a
// block that a monotonic buffer over the cache's resource took and let go.
TEST(BlockCache, KeptBlockIsHandedOutAgainForItsClass) {
    if (!BlockCache::KEEPS) GTEST_SKIP() << "every block goes to the heap in this build";
    struct Case {
        std::size_t first, later;
        bool same;
    };
    const Case cases[] = {
        {300 * KB, 317 * KB, true},   // both 512 KB
        {64 * KB, 64 * KB, true},
        {600 * KB, 1024 * KB, true},  // both 1 MB
        {600 * KB, 300 * KB, false},  // 1 MB kept, 512 KB asked
        {64 * KB, 40 * KB, false},    // the heap's
        {20 * KB, 20 * KB, false},    // too small to keep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first / KB) + " KB, then " + std::to_string(c.later / KB) + " KB");
        BlockCache cache(4096 * KB);
        std::byte* const first = [&] {
            BlockCache::Block block = cache.block(c.first);
            std::memset(block.get(), 7, BlockCache::blockSize(c.first));
            return block.get();
        }();
        const bool kept = c.first >= BlockCache::SMALLEST;
        EXPECT_EQ(cache.keptBytes(), kept ? BlockCache::blockSize(c.first) : 0);
        const BlockCache::Block later = cache.block(c.later);
        // A block the heap had back may come back from it too: only a kept one says which way it went.
        if (kept) {
            EXPECT_EQ(later.get() == first, c.same);
        }
        if (c.same) {
            EXPECT_EQ(cache.keptBytes(), 0u);
        }
    }

    BlockCache cache(4096 * KB);
    std::set<void*> taken;
    for (int load = 0; load < 3; ++load) {
        std::pmr::monotonic_buffer_resource memory(200 * KB, cache.resource());
        taken.insert(memory.allocate(150 * KB));
    }
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_EQ(cache.keptBytes(), 256 * KB);
}

// What is kept stays within the bound: blocks given back beyond it, and blocks larger than the largest
// class, go back to the heap.
TEST(BlockCache, BlocksOverTheBoundGoBack) {
    BlockCache cache(1024 * KB);
    void* blocks[] = {cache.take(512 * KB), cache.take(512 * KB), cache.take(400 * KB), cache.take(BlockCache::LARGEST * 2)};
    cache.give(blocks[3], BlockCache::LARGEST * 2);
    for (int i = 0; i < 3; ++i) cache.give(blocks[i], i < 2 ? 512 * KB : 400 * KB);
    EXPECT_EQ(cache.keptBytes(), BlockCache::KEEPS ? 1024 * KB : 0);
    void* again[] = {cache.take(512 * KB), cache.take(512 * KB)};
    EXPECT_EQ(cache.keptBytes(), 0u);
    if (BlockCache::KEEPS) {
        EXPECT_EQ(std::set<void*>(again, again + 2), std::set<void*>(blocks, blocks + 2));
    }
    for (void* p : again) cache.give(p, 512 * KB);
}

}  // namespace
