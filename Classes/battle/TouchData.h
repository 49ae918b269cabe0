#pragma once
// One finger on the battle: the platform's touch id and its latest location in canvas coordinates.

#include "plat/Ref.h"
#include "plat/Types.h"

class TouchData : public plat::Ref {
public:
    static TouchData* create() { return plat::makeAutoreleased<TouchData>(); }

    int getId() const { return id; }
    void setId(int touchId) { id = touchId; }
    const plat::Vec2& getPoint() const { return point; }
    void setPoint(const plat::Vec2& p) { point = p; }

protected:
    TouchData() = default;
    friend struct plat::Creation;
    bool init() { return true; }

private:
    int id = 0;
    plat::Vec2 point;
};
