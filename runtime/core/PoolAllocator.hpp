#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "runtime/core/Ptr.hpp"

// GCC says it builds with AddressSanitizer by __SANITIZE_ADDRESS__, clang only by __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define RT_POOL_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RT_POOL_FROM_HEAP 1
#endif
#endif

namespace rt {

/// Freed blocks of up to MAX_BYTES, by size in steps of STEP bytes, kept for the next block of that size:
/// clips build and drop their timeline children by the thousand, and a block taken from here costs a
/// fraction of one from the heap. Blocks go back to the pool, not to the heap, so each size stays at its
/// peak. Main thread only. Under AddressSanitizer every block comes from the heap, so that a use after
/// free is still caught.
class BlockPool {
public:
    static constexpr std::size_t STEP = 32;
    static constexpr std::size_t MAX_BYTES = 1024;
    static constexpr std::size_t ALIGN = 16;

    /// True for the sizes and alignments the pool serves.
    [[nodiscard]] static constexpr bool serves(std::size_t bytes, std::size_t align) {
#if defined(RT_POOL_FROM_HEAP)
        (void)bytes, (void)align;
        return false;
#else
        return bytes > 0 && bytes <= MAX_BYTES && align <= ALIGN;
#endif
    }
    /// A block of at least `bytes` (served sizes only).
    [[nodiscard]] static void* take(std::size_t bytes) {
        Block*& head = heads()[sizeClass(bytes)];
        if (Block* b = head) {
            head = b->next;
            return b;
        }
        return ::operator new(sizeClass(bytes) * STEP, std::align_val_t(ALIGN));
    }
    /// Gives back a block that take(bytes) gave.
    static void give(void* p, std::size_t bytes) {
        Block*& head = heads()[sizeClass(bytes)];
        auto* b = static_cast<Block*>(p);
        b->next = head;
        head = b;
    }

private:
    struct Block {
        Block* next;
    };
    [[nodiscard]] static constexpr std::size_t sizeClass(std::size_t bytes) { return (bytes + STEP - 1) / STEP; }
    // Plain pointers: blocks given back by objects that statics drop at exit still find them.
    static Block** heads() {
        static Block* first[MAX_BYTES / STEP + 1] = {};
        return first;
    }
};

/// An allocator from the BlockPool (larger blocks come from the heap).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}

    [[nodiscard]] T* allocate(std::size_t n) {
        if (BlockPool::serves(n * sizeof(T), alignof(T))) return static_cast<T*>(BlockPool::take(n * sizeof(T)));
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    }
    void deallocate(T* p, std::size_t n) {
        if (BlockPool::serves(n * sizeof(T), alignof(T))) return BlockPool::give(p, n * sizeof(T));
        ::operator delete(p, std::align_val_t(alignof(T)));
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

/// std::make_shared of T (not yet created) with the object and its counts in one pooled block.
template <class T, class... A>
[[nodiscard]] Ptr<T> makePooled(A&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<A>(args)...);
}

}  // namespace rt
