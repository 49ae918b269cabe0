/*
 * Spins a shot along a straight line until a border turns it back. Once set, returning is not
 * cleared, so the border test stops and the speed falls with each update.
 */
#include "weapon/GyralBullet.h"

#include "engine/spritex/VkSpriteX.h"

void GyralBullet::onEnter() {
    ShotNode::onEnter();
    loadOwnSprite("700006", 0.7f, true);
}

void GyralBullet::checkReturn() {
    const float x = getPositionX();
    if (x < 30 || x > plat::kCanvasWidth - 30 || getPositionY() < 200) returning = true;
}

void GyralBullet::utdateRotate() {
    float rotation = getRotation() + 30;
    if (rotation > 360) rotation = 0;
    setRotation(rotation);
}

void GyralBullet::doUpdate(float dt) {
    if (sprite && sprite->getAction() == 0 && sprite->isFinalFrame()) sprite->setAction(1);
    if (returning) {
        if (getPositionY() >= plat::kCanvasHeight + 20) setIsDead(true);
        // Speed passes through zero and turns negative, which makes moveAlong() back up on the
        // unchanged angle: 30 with an acceleration of 10 is -10 after four updates.
        speed -= acceleration;
    } else {
        checkReturn();
    }
    // Fired upward, or never near an edge, it would otherwise fly on for ever.
    checkFarAway();
    utdateRotate();
    moveAlong(angle, dt);
}

void GyralBullet::explode() {
    setIsDead(true);
}
