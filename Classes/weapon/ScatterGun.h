#pragma once
// The player's main gun: twin streams of bullets straight up, and from level 2 a sweeping second pair.

#include "weapon/Weapon.h"

class ScatterGun : public Weapon {
public:
    static ScatterGun* create() { return plat::makeAutoreleased<ScatterGun>(); }

    void levelUp() override { ++level; }
    void onEnter() override;
    void doUpdate(float dt) override;

    // A bullet at the player's position plus (dx, dy) with the given damage.
    void emitterBullet(float dx, float dy, float damageValue);
    // The twin stream: a pair every 0.15 s at offsets 10, 0, 10 ...
    void normalFire(float dt);
    // The sweep: a pair every 0.05 s whose offset runs from 31 inward to 30 and starts over.
    void cinctureFire(float dt);

    float soundTimer = 0.5f;
    float streamTimer = 0.5f;
    float sweepTimer = 0.5f;
    float streamOffset = -10;
    float sweepOffset = -31;

protected:
    ScatterGun();
    friend struct plat::Creation;
};
