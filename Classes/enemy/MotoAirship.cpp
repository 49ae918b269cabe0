/*
 * Moves an airship and fires both its guns on one shared timer. The visible gun sprites and the
 * emitters that shoot are separate objects: doUpdate fires the emitters, switches the sprites to
 * their firing action and puts them back to idle once that action has played through.
 */
#include "enemy/MotoAirship.h"

#include "engine/spritex/VkSpriteX.h"
#include "weapon/SingleEmitter.h"
#include "weapon/Weapon.h"

namespace {
constexpr int kIdleGunAction = 3;
constexpr int kFiringGunAction = 1;
} // namespace

MotoAirship::MotoAirship() {
    hitRect = plat::Rect(-20, -30, 40, 60);
}

MotoAirship::~MotoAirship() = default;

void MotoAirship::enterScene() {
    sprite = addSpriteLook("800001", 0, plat::Vec2(), 0.6f);
    gunSprites[0] = addSpriteLook("800001", kIdleGunAction, plat::Vec2(-22, -21), 0.6f);
    gunSprites[1] = addSpriteLook("800001", kIdleGunAction, plat::Vec2(18, -21), 0.6f);
    initWeapons();
}

void MotoAirship::initWeapons() {
    guns[0] = addGun<SingleEmitter>(plat::Vec2(-18, -21));
    guns[1] = addGun<SingleEmitter>(plat::Vec2(18, -21));
}

void MotoAirship::fire() {
    for (auto& gun : guns)
        if (gun) gun->emitAimShot("700009", 200, 0, 1);
}

void MotoAirship::turnBlue() {
    tintLook(sprite.get(), true);
}

void MotoAirship::turnBack() {
    tintLook(sprite.get(), false);
}

void MotoAirship::doUpdate(float dt) {
    moveLogic();
    fireTimer -= dt;
    if (fireTimer <= kTimerDone) {
        fireTimer = fireInterval;
        fire();
        for (auto& look : gunSprites) {
            if (!look) continue;
            look->setAction(kFiringGunAction);
            // Starts the action from its beginning, since the loop below looks for the final frame
            // in this same update and could otherwise end the firing look at once.
            look->setFrame(0);
        }
    }
    // Runs on every update, not just when firing, because the action ends some frames after the
    // shot.
    for (auto& look : gunSprites)
        if (look && look->getAction() == kFiringGunAction && look->isFinalFrame())
            look->setAction(kIdleGunAction);
}
