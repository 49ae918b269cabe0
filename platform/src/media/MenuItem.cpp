#include "plat/Menu.h"

namespace plat {

MenuItem* MenuItem::create(const Callback& callback) {
    return makeAutoreleased<MenuItem>(callback);
}

bool MenuItem::init(const Callback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (or its whole menu) from the scene.
    RefPtr<MenuItem> keep(this);
    const Callback callback = callback_;
    callback(this);
}

} // namespace plat
