#pragma once
// Intrusive reference counting with an autorelease pool that the director drains at the end of every frame.

#include <cstddef>
#include <utility>
#include <vector>

namespace plat {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when the count reaches zero.
    void release();
    // Hands one reference to the pool: it is released when the pool is drained.
    Ref* autorelease();
    int getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    int refCount_ = 1;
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

// The create() idiom: construct, init, autorelease; null when init fails.
template <class T, class... Args> T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace plat
