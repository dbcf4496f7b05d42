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

/// Freed blocks of one size and alignment, kept for the next object of that size: clips build and drop
/// their timeline children by the thousand, and a block taken from here costs a fraction of one from the
/// heap. Blocks go back to the pool, not to the heap, so the pool stays at its peak. Main thread only.
/// Under AddressSanitizer every block comes from the heap, so that a use after free is still caught.
template <std::size_t Size, std::size_t Align>
class BlockPool {
public:
    [[nodiscard]] static void* take() {
        if (Block* b = head()) {
            head() = b->next;
            return b;
        }
        return ::operator new(BLOCK, std::align_val_t(ALIGN));
    }
    static void give(void* p) {
        auto* b = static_cast<Block*>(p);
        b->next = head();
        head() = b;
    }

private:
    struct Block {
        Block* next;
    };
    static constexpr std::size_t ALIGN = Align < alignof(Block) ? alignof(Block) : Align;
    static constexpr std::size_t BLOCK = Size < sizeof(Block) ? sizeof(Block) : Size;
    // A plain pointer: blocks given back by objects that statics drop at exit still find it.
    static Block*& head() {
        static Block* first = nullptr;
        return first;
    }
};

/// An allocator of single objects from their BlockPool (arrays come from the heap).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}

    [[nodiscard]] T* allocate(std::size_t n) {
#if !defined(RT_POOL_FROM_HEAP)
        if (n == 1) return static_cast<T*>(BlockPool<sizeof(T), alignof(T)>::take());
#endif
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    }
    void deallocate(T* p, [[maybe_unused]] std::size_t n) {
#if !defined(RT_POOL_FROM_HEAP)
        if (n == 1) {
            BlockPool<sizeof(T), alignof(T)>::give(p);
            return;
        }
#endif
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
