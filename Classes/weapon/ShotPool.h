#pragma once
// The free list of one class of shots. A battle makes and drops thousands of shots a second: when the last
// reference to a finished shot goes, the shot is destroyed as usual but its memory and its look (the SPX node
// with its data, picture and shader) are kept here, and the next shot of that class is built in that memory
// and takes the look back when it asks for the same resource id, reset as if just made. So a new shot costs
// no heap block, no look of its own and no lookup of the id. Main thread only, like every node.

#include "engine/spritex/VkSpriteX.h"
#include "plat/Ref.h"

#include <cstddef>
#include <string>
#include <vector>

class ShotPool {
public:
    // Finished shots kept per class at most; beyond this they are freed.
    static constexpr std::size_t CAPACITY = 16384;

    // The pool of shots of exactly class T.
    template <class T> static ShotPool& of() {
        static ShotPool* pool = new ShotPool(sizeof(T)); // never destroyed: shots are released at exit too
        return *pool;
    }

    // A new autoreleased shot of class T (what T::create() returns), built in kept memory when there is some.
    template <class T> static T* make() {
        ShotPool& pool = of<T>();
        T* shot = nullptr;
        if (pool.free_.empty()) {
            shot = plat::makeAutoreleased<T>();
        } else {
            Kept kept = pool.reuse();
            shot = plat::Creation::makeIn<T>(kept.memory);
            if (shot) {
                shot->spareLook = std::move(kept.look);
                shot->lookId = std::move(kept.lookId);
                shot->lookGeneration = kept.lookGeneration;
            }
        }
        if (shot) shot->pool = &pool;
        return shot;
    }

    bool hasRoom() const { return free_.size() < CAPACITY; }
    // Keeps the memory of a finished shot of this pool's class, destroyed but not freed, with its look, the
    // id the look was made from and the registry's generation then (the look may be null).
    void take(void* memory, plat::RefPtr<VkSpriteX> look, std::string lookId, unsigned lookGeneration);

    std::size_t getFreeCount() const { return free_.size(); }
    // Frees every kept shot and look.
    void clear();

private:
    explicit ShotPool(std::size_t blockSize) : blockSize_(blockSize) {}
    struct Kept {
        void* memory = nullptr;
        plat::RefPtr<VkSpriteX> look;
        std::string lookId;
        unsigned lookGeneration = 0;
    };
    // Takes the last kept shot out of the list.
    Kept reuse();

    std::size_t blockSize_;
    std::vector<Kept> free_;
};
