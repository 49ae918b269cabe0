/*
 * Flies a shot along its heading, gaining speed each update; its looks are built on entering the
 * scene.
 */
#include "weapon/DispersionBullet.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "module/bone2d/node/BonySprite.h"

// Defined here, where BonySprite is a complete type for the RefPtr member.
DispersionBullet::DispersionBullet() = default;
DispersionBullet::~DispersionBullet() = default;

bool DispersionBullet::init() {
    if (!ShotNode::init()) return false;
    speed = 60;
    acceleration = 10;
    return true;
}

void DispersionBullet::setAngle(float a) {
    angle = a;
    setRotation(a * 57.3f);
}

void DispersionBullet::onEnter() {
    ShotNode::onEnter();
    // Entering again with a look in place must not add a second skeleton.
    if (sprite) return;
    // The SPX look only gives the collision shape; the skeleton is what the player sees.
    setSprite("700003", 0);
    if (sprite) sprite->setVisible(false);
    figure = ResourcesManager::getInstance()->getSpine2D("sandan");
    if (figure) {
        figure->setAnimation("zhuan");
        figure->setScale(0.4f);
        addChild(figure.get());
    }
}

void DispersionBullet::doUpdate(float dt) {
    checkDispear();
    // Gained per update, not per second: a speed of 50 is 150 after ten updates.
    speed += acceleration;
    moveAlong(angle, dt);
}

void DispersionBullet::explode() {
    setIsDead(true);
}
