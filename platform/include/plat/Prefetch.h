#pragma once
// Asking the memory for an object ahead of the work that will read or write it: the battle's shots, looks and
// timers lie all over the pools' memory, and a walk over thousands of them otherwise waits for each in turn.

#include <cstddef>

namespace plat {

// Asks for every cache line of the `size` bytes at `object`, for reading.
inline void prefetchForRead(const void* object, std::size_t size) {
    const char* const bytes = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(bytes + offset, 0);
}

// The same, for writing.
inline void prefetchForWrite(const void* object, std::size_t size) {
    const char* const bytes = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < size; offset += 64)
        __builtin_prefetch(bytes + offset, 1);
}

} // namespace plat
