#include "weapon/ShotPool.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "plat/Prefetch.h"

#if defined(__SANITIZE_ADDRESS__)
#define SHOT_POOL_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHOT_POOL_POISONS 1
#endif
#endif

#ifdef SHOT_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Under the address sanitizer kept memory is out of bounds, so a stale pointer to a finished shot is caught.
void poison(void* memory, std::size_t size) {
#ifdef SHOT_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(memory, size);
#else
    (void)memory;
    (void)size;
#endif
}

void unpoison(void* memory, std::size_t size) {
#ifdef SHOT_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
#else
    (void)memory;
    (void)size;
#endif
}

} // namespace

void ShotPool::take(void* memory, plat::RefPtr<VkSpriteX> look) {
    poison(memory, blockSize_);
    free_.push_back(Kept{memory, std::move(look)});
}

SPXData* ShotPool::dataFor(std::string_view id) {
    ResourcesManager* const resources = ResourcesManager::getInstance();
    if (knownGeneration_ != resources->getSpxGeneration()) {
        for (Known& known : known_)
            known = Known();
        knownGeneration_ = resources->getSpxGeneration();
    }
    for (const Known& known : known_)
        if (known.data && known.id == id) return known.data;
    Known& added = known_[nextKnown_];
    nextKnown_ = (nextKnown_ + 1) % KNOWN_IDS;
    added.id.assign(id);
    added.data = resources->getSpxData(added.id);
    return added.data;
}

ShotPool::Kept ShotPool::reuse() {
    Kept kept = std::move(free_.back());
    free_.pop_back();
    unpoison(kept.memory, blockSize_);
    // Guns fire in bursts: the shot and look to be rebuilt next are fetched while this one is built.
    if (!free_.empty()) {
        plat::prefetchForWrite(free_.back().memory, blockSize_);
        if (free_.back().look) plat::prefetchForWrite(free_.back().look.get(), sizeof(VkSpriteX));
    }
    return kept;
}

void ShotPool::clear() {
    for (Kept& kept : free_) {
        unpoison(kept.memory, blockSize_);
        plat::Ref::operator delete(kept.memory, blockSize_);
    }
    free_.clear();
}
