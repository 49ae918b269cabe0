#pragma once
// The free list of one class of shots. A battle makes and drops thousands of shots a second: when the last
// reference to a finished shot goes, the shot is destroyed as usual but its memory and its look (the SPX node
// with its shader) are kept here, and the next shot of that class is built in that memory and takes the look
// back, reset as if just made from the data its resource id names. The pool also remembers the data of the
// few ids its class asks for. So a new shot costs no heap block, no new look and no lookup of its id. Main
// thread only, like every node.

#include "engine/spritex/VkSpriteX.h"
#include "plat/Ref.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class SPXData;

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
            if (shot) shot->spareLook = std::move(kept.look);
        }
        if (shot) shot->pool = &pool;
        return shot;
    }

    bool hasRoom() const { return free_.size() < CAPACITY; }
    // Keeps the memory of a finished shot of this pool's class, destroyed but not freed, with its look (which
    // may be null).
    void take(void* memory, plat::RefPtr<VkSpriteX> look);
    // The SPX data registered under id now, or null.
    SPXData* dataFor(std::string_view id);

    std::size_t getFreeCount() const { return free_.size(); }
    // Frees every kept shot and look.
    void clear();

private:
    explicit ShotPool(std::size_t blockSize) : blockSize_(blockSize) {}
    struct Kept {
        void* memory = nullptr;
        plat::RefPtr<VkSpriteX> look;
    };
    // Takes the last kept shot out of the list.
    Kept reuse();

    std::size_t blockSize_;
    std::vector<Kept> free_;
    // The ids asked for last and their data, valid while the registry's generation stays the one noted.
    struct Known {
        std::string id;
        SPXData* data = nullptr;
    };
    static constexpr int KNOWN_IDS = 4;
    Known known_[KNOWN_IDS];
    int nextKnown_ = 0;
    unsigned knownGeneration_ = 0;
};
