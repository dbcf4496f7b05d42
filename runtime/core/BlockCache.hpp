#pragma once
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <mutex>

#include "runtime/core/PoolAllocator.hpp"

namespace rt {

/// Big freed blocks (64 KB to 16 MB, in classes of a power of two) kept for the next block of their class:
/// a package's load takes blocks of hundreds of kilobytes and its teardown drops them, and a block the heap
/// gives back to the system costs a page fault a page when it is taken afresh. What is kept is bounded;
/// blocks over the bound, and larger ones, go back to the heap. A kept block comes back as it was left, not
/// cleared. Thread-safe. Under AddressSanitizer nothing is kept, so that a use after free is still caught.
///
///     auto block = rt::BlockCache::main().block(rt::BlockCache::blockSize(fileSize));   // given back when dropped
///     std::pmr::monotonic_buffer_resource memory(bytes, rt::BlockCache::main().resource());
class BlockCache {
public:
    static constexpr std::size_t SMALLEST = std::size_t(64) << 10;
    static constexpr std::size_t LARGEST = std::size_t(16) << 20;
    /// The most that main() keeps, in bytes.
    static constexpr std::size_t KEEP = std::size_t(16) << 20;
#if defined(RT_POOL_FROM_HEAP)
    static constexpr bool KEEPS = false;
#else
    static constexpr bool KEEPS = true;
#endif

    /// Gives a block back to the cache that took it (its size as blockSize gave it).
    struct Giver {
        BlockCache* cache = nullptr;
        std::size_t bytes = 0;
        void operator()(std::byte* p) const { cache->give(p, bytes); }
    };
    /// A block that goes back to its cache when dropped.
    using Block = std::unique_ptr<std::byte[], Giver>;

    /// A cache that keeps up to `keep` bytes.
    explicit BlockCache(std::size_t keep = KEEP);
    ~BlockCache();
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;

    /// The process's cache (never destroyed: blocks that statics drop at exit still find it).
    [[nodiscard]] static BlockCache& main();

    /// The size of the block that take(bytes) gives: `bytes` rounded up to its class (unchanged below
    /// SMALLEST and above LARGEST). Callers may use the whole of it.
    [[nodiscard]] static constexpr std::size_t blockSize(std::size_t bytes) {
        if (bytes < SMALLEST || bytes > LARGEST) return bytes;
        std::size_t size = SMALLEST;
        while (size < bytes) size *= 2;
        return size;
    }

    /// A block of blockSize(bytes), aligned as operator new aligns: a kept one of its class if there is one.
    [[nodiscard]] void* take(std::size_t bytes);
    /// Gives back a block that take(bytes) gave: kept while the bound allows, else freed.
    void give(void* p, std::size_t bytes);
    /// take and give as a block that gives itself back.
    [[nodiscard]] Block block(std::size_t bytes);

    /// The bytes of the blocks kept now.
    [[nodiscard]] std::size_t keptBytes() const;
    /// A memory resource over this cache (for std::pmr containers and as the upstream of a monotonic
    /// buffer); alignments over operator new's go to the heap.
    [[nodiscard]] std::pmr::memory_resource* resource() { return &_resource; }

private:
    struct Kept {
        Kept* next;
    };
    class Resource final : public std::pmr::memory_resource {
    public:
        explicit Resource(BlockCache& cache) : _cache(cache) {}

    private:
        void* do_allocate(std::size_t bytes, std::size_t align) override;
        void do_deallocate(void* p, std::size_t bytes, std::size_t align) override;
        [[nodiscard]] bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
        BlockCache& _cache;
    };
    static constexpr std::size_t CLASSES = 9;  // 64 KB .. 16 MB
    /// The class of a block of `size` (blockSize), or CLASSES when it is never kept.
    [[nodiscard]] static std::size_t classOf(std::size_t size);

    const std::size_t _keep;
    mutable std::mutex _mutex;
    Kept* _kept[CLASSES] = {};
    std::size_t _keptBytes = 0;
    Resource _resource{*this};
};

}  // namespace rt
