/*
 * Fires bursts with one aim each. With no shots left, doUpdate() counts burstTimer down, refills
 * shotsLeft and calls takeAim(); shotTimer then paces fire(). Subclasses change the spread through
 * takeAim() and nextShotAngle() while the timing stays here.
 */
#include "weapon/DartleEmitter.h"

#include "weapon/AngleShot.h"

void DartleEmitter::setShotData(const std::string& spriteId, float interval, int count, float speed,
                                float acceleration, float scale) {
    shotSpriteId = spriteId;
    // An interval of 2 gives a 2.5 s pause, counted from a burst's last shot.
    burstInterval = interval + 0.5f;
    burstTimer = interval + 0.5f;
    shotsPerBurst = count;
    shotsLeft = 0;
    shotSpeed = speed;
    shotAcceleration = acceleration;
    shotScale = scale;
}

void DartleEmitter::doUpdate(float dt) {
    if (shotsLeft <= 0) {
        burstTimer -= dt;
        if (burstTimer <= kTimerDone) {
            burstTimer = burstInterval;
            shotsLeft = shotsPerBurst;
            takeAim();
        }
    }
    if (shotsLeft <= 0) return;
    shotTimer -= dt;
    if (shotTimer <= kTimerDone) {
        shotTimer = shotInterval;
        fire();
    }
}

void DartleEmitter::fire() {
    // Counted before the shot is added, so a refused shot still brings the burst to its end.
    --shotsLeft;
    AngleShot* shot = AngleShot::create();
    shot->setPosition(getShotOrigin());
    if (!addEnemyShot(shot)) return;
    shot->setAngle(nextShotAngle());
    shot->setScale(shotScale);
    shot->setSpeed(shotSpeed);
    shot->setAcceleration(shotAcceleration);
    shot->setSprite(shotSpriteId, 0);
}
