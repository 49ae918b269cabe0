#pragma once
// One finger (or the mouse) on the screen, from touch began to ended or cancelled. Locations are in canvas
// units, origin bottom left, y up.

#include "plat/Ref.h"
#include "plat/Types.h"

namespace plat {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    // Where the touch was before its last move (its start location until it moves).
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // A move: the current location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    friend struct Creation;
    Touch() = default;
    bool init(int id, const Vec2& location);
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

} // namespace plat
