/*
 * Gives the shot its look on entering and moves it up at constant speed.
 */
#include "weapon/Bullet.h"

void Bullet::onEnter() {
    ShotNode::onEnter();
    loadOwnSprite("700002", 0.6f, true);
}

void Bullet::doUpdate(float dt) {
    checkDispear();
    setPositionY(getPositionY() + 800 * dt);
}

void Bullet::explode() {
    setIsDead(true);
}
