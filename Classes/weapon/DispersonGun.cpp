/*
 * Fires a fixed fan of six whenever fireTimer runs out; a level below 1 keeps it silent.
 */
#include "weapon/DispersonGun.h"

#include "weapon/DispersionBullet.h"

DispersonGun::DispersonGun() {
    level = 1;
}

void DispersonGun::doUpdate2(float dt) {
    if (level < 1) return;
    fireTimer -= dt;
    if (fireTimer > kTimerDone) return;
    // The new interval is derived from the level and the previous interval, so the result is
    // stored for the next call.
    fireInterval = sideGunInterval(level, fireInterval);
    fireTimer = fireInterval;
    fire();
}

void DispersonGun::fire() {
    static constexpr float kAngles[6] = {1.17f, 1.33f, 1.49f, 1.65f, 1.81f, 1.97f};
    const plat::Vec2 p = getOwnerPosition();
    for (int i = 0; i < 6; ++i) {
        DispersionBullet* shot = DispersionBullet::create();
        // Offsets run from +20 to -30 as the angles turn from right to left, so the paths spread
        // without crossing.
        shot->setPosition(p.x + 20 - 10.0f * i, p.y + 30);
        if (!addPlayerShot(shot)) return;
        shot->setAngle(kAngles[i]);
        shot->setSpeed(shotSpeed);
    }
}
