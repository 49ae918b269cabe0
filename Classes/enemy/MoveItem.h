#pragma once
// The base of everything the player collects by touching it (coins, energy dots, power items). It has no
// behaviour of its own: each kind moves itself and marks itself dead once collected.

#include "plat/Node.h"

class PlayerPlane;

class MoveItem : public plat::Node {
public:
    static MoveItem* create() { return plat::makeAutoreleased<MoveItem>(); }

protected:
    MoveItem() = default;
    friend struct plat::Creation;

    // The battle's player plane, or null outside a battle.
    PlayerPlane* findPlayer() const;
};
