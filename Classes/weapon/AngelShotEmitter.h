#pragma once
// An enemy spiral: a long burst of single shots, each turned a step further, then a rest.

#include "weapon/Weapon.h"

class AngelShotEmitter : public Weapon {
public:
    static AngelShotEmitter* create() { return plat::makeAutoreleased<AngelShotEmitter>(); }

    void setShotData(float rest, float interval, float startAngle, float step, int shotsPerBurstCount,
                     float speed);
    bool isFiring() const { return shotsFired < shotsPerBurst; }
    void fire() override;
    void doUpdate(float dt) override;

    float shotTimer = 0.02f;
    float shotInterval = 0.02f;
    float angle = 3.14f;
    float angleStep = 0.2f;
    int shotsFired = 0;
    int shotsPerBurst = 180;
    float shotSpeed = 100;

protected:
    AngelShotEmitter();
    friend struct plat::Creation;
};
