/*
 * Alternates a rest with bursts of volleys: doUpdate() refills volleysLeft when the rest ends,
 * volleyTimer paces the volleys, and fire() sends one whole spread from a single origin.
 */
#include "weapon/DispersonEmitter.h"

#include "weapon/AngleShot.h"

DispersonEmitter::DispersonEmitter() {
    restInterval = 5;
    restTimer = 5;
}

void DispersonEmitter::doUpdate(float dt) {
    if (!firing) {
        restTimer -= dt;
        if (restTimer <= kTimerDone) {
            firing = true;
            volleysLeft = volleysPerBurst;
        }
    }
    if (!firing) return;
    if (volleysLeft <= 0) {
        firing = false;
        restTimer = restInterval;
    }
    // Stands still during the rest, so a burst's first volley waits for whatever time was left.
    volleyTimer -= dt;
    if (volleyTimer <= kTimerDone) {
        volleyTimer = volleyInterval;
        --volleysLeft;
        fire();
    }
}

void DispersonEmitter::fire() {
    // A step that does not advance would never end the volley.
    if (!(angleStep > 0)) return;
    const plat::Vec2 origin = getShotOrigin();
    // From 0 to 6.28 in steps of 0.25 the last angle is 6.25, which makes 26 shots.
    for (float a = startAngle; a <= endAngle; a += angleStep) {
        AngleShot* shot = AngleShot::create();
        shot->setPosition(origin);
        if (!addEnemyShot(shot)) return;
        shot->setAngle(a);
        shot->setSprite(shotSpriteId, 0);
        shot->setSpeed(shotSpeed);
        shot->setAcceleration(0);
        shot->setScale(shotScale);
    }
}
