#include "plat/Ref.h"

#include "plat/Log.h"

#include <cstdlib>
#include <new>

namespace plat {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false; // the address sanitizer must see every object's own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Objects up to this size are pooled, in classes 16 bytes apart; blocks are carved from 64 KB chunks that
// live as long as the thread.
constexpr std::size_t kGranule = 16, kLargestPooled = 1024, kChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kLargestPooled / kGranule] = {};
    char* chunk = nullptr;
    std::size_t chunkLeft = 0;
};

thread_local Pool t_pool;

std::size_t sizeClass(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}

} // namespace

void* Ref::operator new(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargestPooled) return ::operator new(size);
    Pool& pool = t_pool;
    const std::size_t index = sizeClass(size);
    if (FreeBlock* block = pool.free[index]) {
        pool.free[index] = block->next;
        return block;
    }
    const std::size_t bytes = (index + 1) * kGranule;
    if (pool.chunkLeft < bytes) {
        // The rest of the old chunk is given up; chunks are never returned.
        pool.chunk = static_cast<char*>(std::malloc(kChunkBytes));
        if (!pool.chunk) throw std::bad_alloc();
        pool.chunkLeft = kChunkBytes;
    }
    void* block = pool.chunk;
    pool.chunk += bytes;
    pool.chunkLeft -= bytes;
    return block;
}

void Ref::operator delete(void* pointer, std::size_t size) noexcept {
    if (!pointer) return;
    if (!kPooled || size == 0 || size > kLargestPooled) {
        ::operator delete(pointer);
        return;
    }
    Pool& pool = t_pool;
    const std::size_t index = sizeClass(size);
    auto* block = static_cast<FreeBlock*>(pointer);
    block->next = pool.free[index];
    pool.free[index] = block;
}

Ref::~Ref() = default;

void Ref::retain() {
    ++refCount_;
}

void Ref::release() {
    if (refCount_ <= 0) {
        log("Ref::release ~~ released an object whose count is already %d", refCount_);
        return;
    }
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    // Never destroyed: objects released at exit may still reach the pool from their destructors.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Swap first so that destructors which autorelease new objects add them for the next drain.
    std::vector<Ref*> draining = std::move(objects_);
    objects_ = std::move(spare_);
    objects_.clear();
    for (Ref* object : draining)
        object->release();
    draining.clear();
    spare_ = std::move(draining);
}

} // namespace plat
