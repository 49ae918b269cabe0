/*
 * Keeps the base class's burst timing but draws a fresh random heading for each shot.
 */
#include "weapon/DisorderGun.h"

#include "base/GameRandom.h"

DisorderGun::DisorderGun() {
    shotTimer = 0.08f;
    shotInterval = 0.08f;
}

void DisorderGun::setShotData(const std::string& spriteId, float interval, int count, float speed,
                              float acceleration, float scale) {
    DartleEmitter::setShotData(spriteId, interval, count, speed, acceleration, scale);
    // Must follow the base call, which sets burstTimer to interval + 0.5.
    burstTimer = 1.5f;
}

float DisorderGun::nextShotAngle() {
    const double low = double(aimAngle) - 0.8;
    const double high = double(aimAngle) + 0.8;
    // With an aim of 1.0, a fraction of 0.25 gives 0.2 + 1.6 * 0.25 = 0.6.
    return float(low + (high - low) * double(gameRandomFraction()));
}
