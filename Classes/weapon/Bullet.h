#pragma once
// The scatter gun's shot: straight up at 800 units per second.

#include "weapon/ShotNode.h"

class Bullet : public ShotNode {
public:
    static Bullet* create() { return plat::makeAutoreleased<Bullet>(); }

    void onEnter() override;
    void doUpdate(float dt) override;
    void explode() override;

protected:
    Bullet() = default;
    friend struct plat::Creation;
};
