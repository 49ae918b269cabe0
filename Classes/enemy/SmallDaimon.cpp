/*
 * Moves a small flying enemy and fires its single gun whenever a countdown in doUpdate runs out.
 */
#include "enemy/SmallDaimon.h"

#include "module/bone2d/node/BonySprite.h"
#include "weapon/SingleEmitter.h"
#include "weapon/Weapon.h"

SmallDaimon::SmallDaimon() {
    hitRect = plat::Rect(-25, -20, 50, 40);
    wanderOffsetY = -250;
}

SmallDaimon::~SmallDaimon() = default;

void SmallDaimon::enterScene() {
    body = addSkeletonLook("demon", "animation", 0.8f);
    gun = addGun<SingleEmitter>(plat::Vec2(0, -50));
}

void SmallDaimon::fire() {
    if (gun) gun->emitGyralShot();
}

void SmallDaimon::turnBlue() {
    tintLook(body.get(), true);
}

void SmallDaimon::turnBack() {
    tintLook(body.get(), false);
}

void SmallDaimon::doUpdate(float dt) {
    moveLogic();
    fireTimer -= dt;
    if (fireTimer > kTimerDone) return;
    // The first wait is the shorter starting value of fireTimer; from here on fireInterval
    // applies, giving shots at about 2, 8 and 14 seconds.
    fireTimer = fireInterval;
    fire();
}
