#pragma once
// A node of the battle's effect list: explosions and sparks. It has no behaviour of its own.

#include "plat/Node.h"

class Effect : public plat::Node {
public:
    static Effect* create() { return plat::makeAutoreleased<Effect>(); }

protected:
    Effect() = default;
    friend struct plat::Creation;
};
