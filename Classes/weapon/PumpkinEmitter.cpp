/*
 * Throws a pair of bombs each time a rest and then a charge animation have run out. onEnter builds
 * the two looks, and doUpdate counts the rest, puts both looks into action 1, waits for its last
 * frame and calls fire. The left look alone decides when the charge is over.
 */
#include "weapon/PumpkinEmitter.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "weapon/PumpkinBomb.h"

namespace {
plat::RefPtr<VkSpriteX> makePumpkin(plat::Node* gun, float x) {
    plat::RefPtr<VkSpriteX> pumpkin = ResourcesManager::getInstance()->getSpriteX("700001");
    if (!pumpkin) return pumpkin;
    pumpkin->setPosition(x, 0);
    pumpkin->setAction(2);
    pumpkin->setFrameFrequency(14);
    VkSpriteX* look = pumpkin.get();
    look->schedule([look](float dt) { look->doUpdate(dt); }, 0, "pumpkinStep");
    gun->addChild(look);
    return pumpkin;
}
} // namespace

PumpkinEmitter::PumpkinEmitter() = default;
PumpkinEmitter::~PumpkinEmitter() = default;

void PumpkinEmitter::onEnter() {
    Weapon::onEnter();
    if (entered) return;
    entered = true;
    leftPumpkin = makePumpkin(this, -42);
    rightPumpkin = makePumpkin(this, 42);
    // A level set before the first entry is lost here, so the owner has to set it afterwards; a
    // later re-entry leaves it alone.
    level = 0;
}

void PumpkinEmitter::doUpdate(float dt) {
    if (level < 1) return;
    if (!firing) {
        restTimer -= dt;
        if (restTimer <= kTimerDone) {
            fireInterval = sideGunInterval(level, fireInterval);
            // Set as the charge begins but not counted down while firing, so the full rest follows
            // the throw: at level 2, 1.5 s plus the charge time.
            restTimer = fireInterval;
            for (VkSpriteX* pumpkin : {leftPumpkin.get(), rightPumpkin.get()})
                if (pumpkin) pumpkin->setAction(1);
            firing = true;
        }
    }
    if (!firing) return;
    // Without its look there is no charge animation to wait for.
    const bool charged = !leftPumpkin || (leftPumpkin->getAction() == 1 && leftPumpkin->isFinalFrame());
    if (!charged) return;
    for (VkSpriteX* pumpkin : {leftPumpkin.get(), rightPumpkin.get()})
        if (pumpkin) pumpkin->setAction(2);
    fire();
    firing = false;
}

void PumpkinEmitter::fire() {
    const plat::Vec2 p = getOwnerPosition();
    for (float dx : {-42.0f, 42.0f}) {
        PumpkinBomb* bomb = PumpkinBomb::create();
        bomb->setPosition(p.x + dx, p.y - 10);
        if (!addPlayerShot(bomb)) return;
        bomb->setSpeed(bombSpeed);
        bomb->setAcceleration(bombSpeed);
    }
}
