/*
 * Shows a bear whose gun appears on arrival. After that, each frame copies the gun's firing state
 * to the gun sprite, and nothing is copied if either one is missing.
 */
#include "enemy/EvilBear.h"

#include "engine/spritex/VkSpriteX.h"
#include "module/bone2d/node/BonySprite.h"
#include "weapon/DartleEmitter.h"

EvilBear::EvilBear() {
    hitRect = plat::Rect(-40, -55, 80, 110);
}

EvilBear::~EvilBear() = default;

void EvilBear::enterScene() {
    body = addSkeletonLook("bear", "bearFly", 0.6f);
    addSpriteLook("600001", 0, plat::Vec2(-10, 30), 1);
    addSpriteLook("600001", 0, plat::Vec2(10, 30), 1);
    gunSprite = addSpriteLook("600002", 0, plat::Vec2(-30, -100), 1);
}

void EvilBear::initWeapon() {
    gun = addGun<DartleEmitter>(plat::Vec2(-25, -90));
    if (gun) gun->setShotData("700011", 3.5f, 4, 100, 10, 0.5f);
}

void EvilBear::turnBlue() {
    tintLook(body.get(), true);
}

void EvilBear::turnBack() {
    tintLook(body.get(), false);
}

void EvilBear::doUpdate(float) {
    if (moveLogic()) initWeapon();
    if (!arrived || !gun || !gunSprite) return;
    if (gun->isFiring()) {
        // Switches only from the idle action; restarting in every frame would hold the firing
        // animation on frame 0.
        if (gunSprite->getAction() == 0) {
            gunSprite->setAction(1);
            gunSprite->setFrame(0);
        }
    } else {
        gunSprite->setAction(0);
        // Holds the idle look on its first frame between bursts.
        gunSprite->setFrame(0);
    }
}
