#pragma once
// Intrusive reference counting with an autorelease pool that the director drains at the end of every frame.
//
// Ownership, one rule: whoever keeps a Ref-counted object beyond the current frame holds a reference to it, a
// RefPtr (a parent keeps its children, a list its entries, a node the texture, data and shader it draws
// with). A plain pointer is only for the frame in which it was taken from a holder. Everything that is not
// Ref-counted is owned by RAII (values, std::unique_ptr, containers).
//
// Creation, one idiom: every autoreleased class has `static T* create(args...)` written as
//     return plat::makeAutoreleased<T>(args...);
// which constructs T, calls `bool init(args...)`, and hands the object to the pool, or deletes it and yields
// null when init fails. A class whose constructor is protected names the helper a friend:
//     friend struct plat::Creation;
// A class that keeps the memory of its finished objects for reuse (the battle's shots) takes it back in
// onLastRelease, after destroying the object, and builds the next one there with Creation::makeIn.

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace plat {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    // Drops one reference; the object is deleted when the count reaches zero.
    void release() {
        // Inline for the common case: a battle frame retains and releases its nodes by the ten thousand.
        if (refCount_ > 1)
            --refCount_;
        else
            releaseLast();
    }
    // Hands one reference to the pool: it is released when the pool is drained.
    Ref* autorelease();
    int getReferenceCount() const { return refCount_; }

    // Platform objects come from BlockPool's per-size free lists: a battle makes and drops thousands of shots
    // a second, and reusing their memory keeps each one's cost flat however many there are.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size) noexcept;

protected:
    Ref() = default;
    // Called when the last reference goes; deletes the object.
    virtual void onLastRelease();
    // False when the scheduler holds no timer or update of this object, and when the action manager holds no
    // action for it: clean-up then asks neither of them.
    bool mayBeScheduled() const { return schedulerTimers_ || (registeredIn_ & IN_UPDATES); }
    bool mayHaveActions() const { return registeredIn_ & IN_ACTIONS; }
    // Asks the memory for the first of this object's timers ahead of a clean-up that will reach it.
    void prefetchTimers() const {
        if (schedulerTimers_) __builtin_prefetch(schedulerTimers_, 1);
    }

private:
    // The release of the last reference (or of one too many).
    void releaseLast();
    friend class Scheduler;
    friend class ActionManager;
    // Set by the scheduler while this object's per-frame update is live, and by the action manager when it
    // starts keeping actions for it: an object that never ran anything leaves without a lookup. A set
    // IN_ACTIONS bit may be stale; a clear one never is.
    static constexpr unsigned char IN_UPDATES = 1, IN_ACTIONS = 2;
    int refCount_ = 1;
    mutable unsigned char registeredIn_ = 0;
    // The first of this object's live timers, kept here by the scheduler so that it needs no index by target.
    mutable void* schedulerTimers_ = nullptr;
};

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases every object added since the last drain (objects added while draining wait for the next one).
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    // The list drained last time, kept for its room: a frame's autoreleases then allocate nothing.
    std::vector<Ref*> spare_;
};

// Owns one reference to a Ref-counted object.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The create() idiom (see the top of this file); a friend of classes with protected constructors.
struct Creation {
    template <class T, class... Args> static T* make(Args&&... args) {
        T* object = new T();
        if (object->init(std::forward<Args>(args)...)) {
            object->autorelease();
            return object;
        }
        delete object;
        return nullptr;
    }
    // The same in memory kept from an object of exactly class T that was destroyed without being freed.
    template <class T, class... Args> static T* makeIn(void* memory, Args&&... args) {
        T* object = ::new (memory) T();
        if (object->init(std::forward<Args>(args)...)) {
            object->autorelease();
            return object;
        }
        delete object;
        return nullptr;
    }
};

template <class T, class... Args> T* makeAutoreleased(Args&&... args) {
    return Creation::make<T>(std::forward<Args>(args)...);
}

} // namespace plat
