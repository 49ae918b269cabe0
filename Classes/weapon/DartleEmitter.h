#pragma once
// An enemy gun of aimed bursts: the aim is taken at the player once per burst, so a burst is a line of shots
// toward where the player was.

#include "weapon/Weapon.h"

#include <string>

class DartleEmitter : public Weapon {
public:
    static DartleEmitter* create() { return plat::makeAutoreleased<DartleEmitter>(); }

    virtual void setShotData(const std::string& spriteId, float interval, int count, float speed,
                             float acceleration, float scale);
    bool isFiring() const { return shotsLeft > 0; }
    float getAngleByPlayer() const { return angleToPlayer(); }
    void fire() override;
    void doUpdate(float dt) override;

    float burstTimer = 0;
    float burstInterval = 0;
    float shotTimer = 0.05f;
    float shotInterval = 0.05f;
    float shotSpeed = 0;
    float shotAcceleration = 0;
    float shotScale = 1;
    std::string shotSpriteId;
    int shotsPerBurst = 0;
    int shotsLeft = 0;
    float aimAngle = 0;

protected:
    DartleEmitter() = default;
    friend struct plat::Creation;

    // Starts a burst: the aim of the burst is taken here.
    virtual void takeAim() { aimAngle = getAngleByPlayer(); }
    // The heading of the next shot of the burst.
    virtual float nextShotAngle() { return aimAngle; }
};
