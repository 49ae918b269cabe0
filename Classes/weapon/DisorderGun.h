#pragma once
// An enemy gun of bursts sprayed at random within 0.8 rad either side of the aim at the player.

#include "weapon/DartleEmitter.h"

class DisorderGun : public DartleEmitter {
public:
    static DisorderGun* create() { return plat::makeAutoreleased<DisorderGun>(); }

    // As the aimed bursts, but the first burst comes 1.5 s after the gun is configured.
    void setShotData(const std::string& spriteId, float interval, int count, float speed, float acceleration,
                     float scale) override;
    void adjustAngleByPlayer() { aimAngle = getAngleByPlayer(); }

protected:
    DisorderGun();
    friend struct plat::Creation;

    void takeAim() override { adjustAngleByPlayer(); }
    float nextShotAngle() override;
};
