#include "plat/Ref.h"

#include "plat/BlockPool.h"
#include "plat/Log.h"

namespace plat {

void* Ref::operator new(std::size_t size) {
    return BlockPool::allocate(size);
}

void Ref::operator delete(void* pointer, std::size_t size) noexcept {
    BlockPool::deallocate(pointer, size);
}

Ref::~Ref() = default;

void Ref::releaseLast() {
    if (refCount_ <= 0) {
        log("Ref::release ~~ released an object whose count is already %d", refCount_);
        return;
    }
    refCount_ = 0;
    onLastRelease();
}

void Ref::onLastRelease() {
    delete this;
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
    for (size_t i = 0; i < draining.size(); ++i) {
        // Objects made in a frame lie all over the pools' memory: the one released a few steps on is fetched
        // meanwhile.
        if (i + 16 < draining.size()) __builtin_prefetch(draining[i + 16], 1);
        draining[i]->release();
    }
    draining.clear();
    spare_ = std::move(draining);
}

} // namespace plat
