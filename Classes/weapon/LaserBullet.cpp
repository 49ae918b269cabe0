/*
 * Sets its damage in init(), then climbs straight up at constant speed.
 */
#include "weapon/LaserBullet.h"


bool LaserBullet::init() {
    if (!ShotNode::init()) return false;
    damage.setValue(20);
    return true;
}

void LaserBullet::doUpdate(float dt) {
    checkDispear();
    setPositionY(getPositionY() + 1000 * dt);
}

void LaserBullet::explode() {
    setIsDead(true);
}
