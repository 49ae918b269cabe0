/*
 * Alternates a rest with a burst of single shots. While resting, doUpdate() counts restTimer down;
 * while firing, shotTimer paces fire(), which uses the current angle before it is advanced.
 * shotsFired both limits the burst and tells isFiring() when it is over.
 */
#include "weapon/AngelShotEmitter.h"

#include "weapon/AngleShot.h"

AngelShotEmitter::AngelShotEmitter() {
    restInterval = 10;
    restTimer = 10;
}

void AngelShotEmitter::setShotData(float rest, float interval, float startAngle, float step,
                                   int shotsPerBurstCount, float speed) {
    restInterval = rest;
    shotInterval = interval;
    shotTimer = interval;
    angle = startAngle;
    angleStep = step;
    shotsPerBurst = shotsPerBurstCount;
    shotSpeed = speed;
    shotsFired = 0;
    // The first rest after configuring is 2 s, whatever restInterval says.
    restTimer = 2;
}

void AngelShotEmitter::doUpdate(float dt) {
    if (!firing) {
        restTimer -= dt;
        if (restTimer <= kTimerDone) {
            firing = true;
            shotsFired = 0;
        }
    }
    if (!firing) return;
    if (!isFiring()) {
        firing = false;
        restTimer = restInterval;
    }
    shotTimer -= dt;
    if (shotTimer <= kTimerDone && shotsFired < shotsPerBurst) {
        ++shotsFired;
        shotTimer = shotInterval;
        fire();
        angle += angleStep;
        // The wrap drops the remainder: 6.2 plus a step of 0.2 restarts at 0, not 0.12.
        if (angle >= 6.28f) angle = 0;
    }
}

void AngelShotEmitter::fire() {
    AngleShot* shot = AngleShot::create();
    shot->setPosition(getShotOrigin());
    if (!addEnemyShot(shot)) return;
    shot->setAngle(angle);
    shot->setSprite("700009", 0);
    shot->setScale(1.2f);
    shot->setSpeed(shotSpeed);
    shot->setAcceleration(0);
}
