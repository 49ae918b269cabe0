#include "enemy/Pudding.h"

#include "module/bone2d/node/BonySprite.h"
#include "weapon/DispersonEmitter.h"

Pudding::Pudding() {
    hitRect = plat::Rect(-25, -25, 50, 50);
    wanderOffsetY = -280;
}

Pudding::~Pudding() = default;

void Pudding::enterScene() {
    body = addSkeletonLook("pudding", "writhe", 0.8f);
    gun = addGun<DispersonEmitter>(plat::Vec2());
    if (!gun) return;
    // Fans of three shots downward (4.8, 5.05, 5.3), two per burst, the first burst after 2 s.
    gun->shotSpriteId = "700005";
    gun->startAngle = 4.8f;
    gun->endAngle = 5.4f;
    gun->restTimer = 2;
    gun->volleysPerBurst = 2;
    gun->volleysLeft = 2;
    gun->restInterval = 3;
    gun->shotSpeed = 120;
    // The shots keep scale 1: their picture is made at the size the battle shows them.
    gun->shotScale = 1;
}

void Pudding::turnBlue() {
    tintLook(body.get(), true);
}

void Pudding::turnBack() {
    tintLook(body.get(), false);
}

void Pudding::doUpdate(float) {
    moveLogic();
}
