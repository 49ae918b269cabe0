#pragma once
// The player's missile gun: one to three pairs of homing missiles every 2 s.

#include "weapon/Weapon.h"

class TrackShotEmitter : public Weapon {
public:
    static TrackShotEmitter* create() { return plat::makeAutoreleased<TrackShotEmitter>(); }

    void levelUp() override {}
    void fire() override;
    void doUpdate2(float dt) override;

    float fireTimer = 0;
    int missilePairs = 1;

protected:
    TrackShotEmitter();
    friend struct plat::Creation;
};
