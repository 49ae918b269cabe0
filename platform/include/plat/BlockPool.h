#pragma once
// Small blocks from per-size free lists, for what a battle makes and drops by the thousand each second
// (nodes, their child lists): reusing the memory just freed keeps each one's cost flat however many there
// are. Blocks up to LARGEST bytes are pooled per thread in classes 16 bytes apart (a block of whole cache
// lines starts on a line, so that a two-line node spans two lines, not three); anything larger, and every
// block under the address sanitizer (which must see each allocation), comes from the global heap. A block
// may be freed on another thread than the one that took it; it then joins that thread's lists.

#include <cstddef>

namespace plat {

class BlockPool {
public:
    static constexpr std::size_t LARGEST = 1024;

    static void* allocate(std::size_t size);
    // `size` is the one the block was allocated with.
    static void deallocate(void* block, std::size_t size) noexcept;
};

} // namespace plat
