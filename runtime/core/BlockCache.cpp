/*
 * Keeps freed blocks in one linked list for each size class, the last one given back being the
 * first reused. The link is stored inside the free block, so keeping it needs no extra memory.
 * Taking and giving round the size alike, which leads a block back to its own list.
 */
#include "runtime/core/BlockCache.hpp"

#include <new>

namespace rt {

BlockCache::BlockCache(std::size_t keep) : _keep(keep) {}

BlockCache::~BlockCache() {
    for (Kept* head : _kept)
        while (head) {
            // Read before the delete, since the link lives in the block being freed.
            Kept* next = head->next;
            ::operator delete(head);
            head = next;
        }
}

BlockCache& BlockCache::main() {
    static auto* const cache = new BlockCache();
    return *cache;
}

// For rounded sizes, 64 KB is class 0, 128 KB class 1 and 16 MB class 8.
std::size_t BlockCache::classOf(std::size_t size) {
    if (!KEEPS || size < SMALLEST || size > LARGEST) return CLASSES;
    std::size_t c = 0;
    while ((SMALLEST << c) < size) ++c;
    return c;
}

void* BlockCache::take(std::size_t bytes) {
    const std::size_t size = blockSize(bytes);
    if (const std::size_t c = classOf(size); c < CLASSES) {
        const std::lock_guard lock(_mutex);
        if (Kept* block = _kept[c]) {
            _kept[c] = block->next;
            _keptBytes -= size;
            return block;
        }
    }
    return ::operator new(size);
}

// The requested or the rounded size will do: 100 KB and 128 KB both round to 128 KB.
void BlockCache::give(void* p, std::size_t bytes) {
    const std::size_t size = blockSize(bytes);
    if (const std::size_t c = classOf(size); c < CLASSES) {
        const std::lock_guard lock(_mutex);
        if (_keptBytes + size <= _keep) {
            _kept[c] = new (p) Kept{_kept[c]};
            _keptBytes += size;
            return;
        }
    }
    ::operator delete(p);
}

BlockCache::Block BlockCache::block(std::size_t bytes) {
    return Block(static_cast<std::byte*>(take(bytes)), Giver{this, bytes});
}

std::size_t BlockCache::keptBytes() const {
    const std::lock_guard lock(_mutex);
    return _keptBytes;
}

void* BlockCache::Resource::do_allocate(std::size_t bytes, std::size_t align) {
    // do_deallocate must make this same test, so that a block returns the way it came.
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes, std::align_val_t(align));
    return _cache.take(bytes);
}

void BlockCache::Resource::do_deallocate(void* p, std::size_t bytes, std::size_t align) {
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator delete(p, std::align_val_t(align));
    _cache.give(p, bytes);
}

}  // namespace rt
