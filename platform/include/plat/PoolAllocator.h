#pragma once
// A standard allocator over BlockPool, for containers that many short-lived objects own (a node's list of
// children): a new list then reuses the room of one just dropped instead of going to the heap.

#include "plat/BlockPool.h"

#include <cstddef>
#include <new>

namespace plat {

template <class T> class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(BlockPool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::deallocate(p, n * sizeof(T)); }

    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

} // namespace plat
