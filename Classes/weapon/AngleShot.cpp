/*
 * Flies a shot along its stored heading, turning the node to match.
 */
#include "weapon/AngleShot.h"

#include "base/VkValue.h"

bool AngleShot::init() {
    if (!ShotNode::init()) return false;
    speed = 30;
    return true;
}

void AngleShot::setAngle(float a) {
    angle = a;
    setRotation(a * 57.3f);
}

void AngleShot::doUpdate(float dt) {
    checkDispear();
    // Added once per update without dt, so acceleration is speed gained per frame.
    speed += acceleration;
    moveAlong(angle, dt);
}

void AngleShot::explode() {
    setIsDead(true);
}
