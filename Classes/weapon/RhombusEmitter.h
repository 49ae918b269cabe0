#pragma once
// An enemy gun that lays a diamond of shots falling straight down: one row per interval, widening to the
// half-row count and back to a single shot.

#include "weapon/Weapon.h"

class RhombusEmitter : public Weapon {
public:
    static RhombusEmitter* create() { return plat::makeAutoreleased<RhombusEmitter>(); }

    void setShotData(float rest, float interval, float spacingValue, int halfRowCount, float speed);
    // Fixes the diamond's centre line for the burst: the gun's place in the battle layer.
    void confirmShopPoint();
    // One shot of the diamond at dx from the centre line.
    void shootBullet(float dx);
    void fire() override;
    void doUpdate(float dt) override;

    plat::Vec2 shootPoint;
    float shotTimer = 0;
    float shotInterval = 0;
    float spacing = 0;
    int halfRows = 0;
    int row = 0;
    float shotSpeed = 100;

protected:
    RhombusEmitter() = default;
    friend struct plat::Creation;
};
