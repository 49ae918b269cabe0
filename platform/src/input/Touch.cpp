#include "plat/Touch.h"

namespace plat {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch();
    touch->id_ = id;
    touch->location_ = touch->previous_ = touch->start_ = location;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

} // namespace plat
