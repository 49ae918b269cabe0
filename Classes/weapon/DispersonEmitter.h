#pragma once
// An enemy gun of rings or fans: volleys of shots spread from a start angle to an end angle, a few volleys
// per burst, then a rest.

#include "weapon/Weapon.h"

#include <string>

class DispersonEmitter : public Weapon {
public:
    static DispersonEmitter* create() { return plat::makeAutoreleased<DispersonEmitter>(); }

    bool isFiring() const { return volleysLeft > 0; }
    void fire() override;
    void doUpdate(float dt) override;

    // Set directly by the owner: sprite id, end angle, first burst delay (restTimer), volleys per burst and
    // volleys left, rest interval, speed, start angle and scale.
    std::string shotSpriteId = "700003";
    float startAngle = 0;
    float endAngle = 6.28f;
    float angleStep = 0.25f;
    float volleyTimer = 0.7f;
    float volleyInterval = 0.7f;
    int volleysPerBurst = 4;
    int volleysLeft = 4;
    float shotSpeed = 80;
    float shotScale = 1;

protected:
    DispersonEmitter();
    friend struct plat::Creation;
};
