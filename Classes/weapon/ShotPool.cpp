#include "weapon/ShotPool.h"

#include "engine/spritex/VkSpriteX.h"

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

void ShotPool::take(void* memory, plat::RefPtr<VkSpriteX> look, std::string lookId, unsigned lookGeneration) {
    poison(memory, blockSize_);
    free_.push_back(Kept{memory, std::move(look), std::move(lookId), lookGeneration});
}

ShotPool::Kept ShotPool::reuse() {
    Kept kept = std::move(free_.back());
    free_.pop_back();
    unpoison(kept.memory, blockSize_);
    return kept;
}

void ShotPool::clear() {
    for (Kept& kept : free_) {
        unpoison(kept.memory, blockSize_);
        plat::Ref::operator delete(kept.memory, blockSize_);
    }
    free_.clear();
}
