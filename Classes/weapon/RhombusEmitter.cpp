/*
 * Fires bursts of rows from a point frozen when the burst starts, so the rows stay aligned even if
 * the gun moves. doUpdate alternates between the rest and the burst, and fire advances the row and
 * ends the burst itself.
 */
#include "weapon/RhombusEmitter.h"

#include "weapon/AngleShot.h"

void RhombusEmitter::setShotData(float rest, float interval, float spacingValue, int halfRowCount,
                                 float speed) {
    restInterval = rest;
    restTimer = 1;
    shotInterval = interval + 0.5f;
    shotTimer = interval + 0.5f;
    spacing = spacingValue;
    halfRows = halfRowCount;
    row = 0;
    shotSpeed = speed;
}

void RhombusEmitter::confirmShopPoint() {
    shootPoint = getShotOrigin();
}

void RhombusEmitter::doUpdate(float dt) {
    if (!firing) {
        restTimer -= dt;
        if (restTimer <= kTimerDone) {
            firing = true;
            shotTimer = shotInterval;
            confirmShopPoint();
        }
    }
    if (!firing) return;
    shotTimer -= dt;
    if (shotTimer <= kTimerDone) {
        shotTimer = shotInterval;
        fire();
    }
}

void RhombusEmitter::fire() {
    const int n = halfRows;
    const int r = row;
    if (r == 0 || r >= 2 * n) {
        shootBullet(0);
    } else {
        // With halfRows 3 the rows 0 to 6 have widths 0, 1, 2, 3, 2, 1, 0; at spacing 20, row 4
        // puts shots at +40 and -40. With halfRows 0 a burst is one shot.
        const int width = r <= n ? r : 2 * n - r;
        shootBullet(width * spacing);
        shootBullet(-width * spacing);
    }
    if (r >= 2 * n) {
        row = 0;
        firing = false;
        restTimer = restInterval;
    } else {
        row = r + 1;
    }
}

void RhombusEmitter::shootBullet(float dx) {
    AngleShot* shot = AngleShot::create();
    shot->setPosition(shootPoint.x + dx, shootPoint.y);
    if (!addEnemyShot(shot)) return;
    shot->setAngle(4.71f);
    shot->setSprite("700010", 0);
    shot->setScale(0.5f);
    shot->setSpeed(shotSpeed);
}
