/*
 * Tracks one touch by id: init sets all three points alike, and moveTo saves the current point as
 * previous.
 */
#include "plat/Touch.h"

namespace plat {

Touch* Touch::create(int id, const Vec2& location) {
    return makeAutoreleased<Touch>(id, location);
}

bool Touch::init(int id, const Vec2& location) {
    id_ = id;
    location_ = previous_ = start_ = location;
    return true;
}

void Touch::moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

} // namespace plat
