#pragma once
// A node's list of children: a vector of pointers that keeps its first child in the list itself. Most nodes
// of a battle (a shot and its look) have one child or none, so a new shot needs no room for its list and a
// walk from a shot to its look reads no block of memory in between; a longer list keeps its room in the block
// pool.

#include "plat/BlockPool.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace plat {

template <class T> class ChildVector {
public:
    using value_type = T*;
    using iterator = T**;
    using const_iterator = T* const*;

    ChildVector() = default;
    ChildVector(const ChildVector&) = delete;
    ChildVector& operator=(const ChildVector&) = delete;
    ~ChildVector() { release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }

    T** data() { return onHeap() ? storage_.heap : &storage_.single; }
    T* const* data() const { return onHeap() ? storage_.heap : &storage_.single; }
    T** begin() { return data(); }
    T** end() { return data() + size_; }
    T* const* begin() const { return data(); }
    T* const* end() const { return data() + size_; }
    std::reverse_iterator<T* const*> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<T* const*> rend() const { return std::reverse_iterator(begin()); }

    T*& operator[](std::size_t i) { return data()[i]; }
    T* operator[](std::size_t i) const { return data()[i]; }
    T* front() const { return data()[0]; }
    T* back() const { return data()[size_ - 1]; }

    void push_back(T* value) {
        if (size_ == capacity_) grow();
        data()[size_++] = value;
    }
    // Removes the entry at `at`, keeping the order of the others.
    void erase(T** at) {
        T** const last = end();
        for (T** p = at; p + 1 < last; ++p)
            *p = *(p + 1);
        --size_;
    }
    // Only shrinks: the entries past `n` are dropped.
    void resize(std::size_t n) {
        if (n < size_) size_ = static_cast<uint32_t>(n);
    }
    void clear() { size_ = 0; }
    void swap(ChildVector& other) noexcept {
        std::swap(storage_, other.storage_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    bool onHeap() const { return capacity_ > 1; }

    void grow() {
        const uint32_t capacity = capacity_ * 2;
        T** const room = static_cast<T**>(BlockPool::allocate(capacity * sizeof(T*)));
        T** const from = data();
        for (uint32_t i = 0; i < size_; ++i)
            room[i] = from[i];
        release();
        storage_.heap = room;
        capacity_ = capacity;
    }
    void release() {
        if (onHeap()) BlockPool::deallocate(storage_.heap, capacity_ * sizeof(T*));
    }

    // The one child while the capacity is 1; the room in the block pool beyond that.
    union Storage {
        T* single;
        T** heap;
    };
    Storage storage_{nullptr};
    uint32_t size_ = 0;
    uint32_t capacity_ = 1;
};

} // namespace plat
