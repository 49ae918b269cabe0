#include "plat/BlockPool.h"

#include <cstdint>
#include <new>

namespace plat {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Blocks are carved from 64 KB chunks that live as long as the thread.
constexpr std::size_t kGranule = 16, kChunkBytes = 64 * 1024, kLine = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[BlockPool::LARGEST / kGranule] = {};
    char* chunk = nullptr;
    std::size_t chunkLeft = 0;
};

thread_local Pool t_pool;

std::size_t sizeClass(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

} // namespace

void* BlockPool::allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > LARGEST) return ::operator new(size);
    Pool& pool = t_pool;
    const std::size_t index = sizeClass(size);
    if (FreeBlock* block = pool.free[index]) {
        pool.free[index] = block->next;
        return block;
    }
    const std::size_t bytes = (index + 1) * kGranule;
    // A block of whole cache lines starts on a line, so that a node of two lines spans two, not three.
    if (bytes % kLine == 0) {
        const std::size_t skip = (kLine - reinterpret_cast<std::uintptr_t>(pool.chunk) % kLine) % kLine;
        if (pool.chunkLeft >= skip + bytes) {
            pool.chunk += skip;
            pool.chunkLeft -= skip;
        }
    }
    if (pool.chunkLeft < bytes) {
        // The rest of the old chunk is given up; chunks are never returned.
        pool.chunk = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(kLine)));
        pool.chunkLeft = kChunkBytes;
    }
    void* block = pool.chunk;
    pool.chunk += bytes;
    pool.chunkLeft -= bytes;
    return block;
}

void BlockPool::deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kPooled || size == 0 || size > LARGEST) {
        ::operator delete(block);
        return;
    }
    Pool& pool = t_pool;
    const std::size_t index = sizeClass(size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[index];
    pool.free[index] = freed;
}

} // namespace plat
