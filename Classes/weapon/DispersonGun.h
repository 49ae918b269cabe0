#pragma once
// The player's fan gun: six dispersing shots at an interval that shortens with the level.

#include "weapon/Weapon.h"

class DispersonGun : public Weapon {
public:
    static DispersonGun* create() { return plat::makeAutoreleased<DispersonGun>(); }

    void levelUp() override {}
    void fire() override;
    void doUpdate2(float dt) override;

    float fireTimer = 0;
    float fireInterval = 1.0f;
    float shotSpeed = 50;

protected:
    DispersonGun();
    friend struct plat::Creation;
};
