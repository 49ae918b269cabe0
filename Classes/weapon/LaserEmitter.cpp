/*
 * Runs a muzzle in two states. onEnter() adds the growing glow and starts state 1, where restTimer
 * paces the bullets until duration runs out; state 2 fires nothing and waits for the glow to
 * shrink. Until it has entered, state is 0 and updates do nothing.
 */
#include "weapon/LaserEmitter.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "weapon/LaserBullet.h"

#include "plat/Actions.h"

// The first bullet leaves at once and then one every 0.03 s: 126 in the 4.2 s at 60 frames per second.
LaserEmitter::LaserEmitter() {
    restTimer = 0;
    restInterval = 0.03f;
}

LaserEmitter::~LaserEmitter() = default;

void LaserEmitter::onEnter() {
    Weapon::onEnter();
    if (entered) return;
    entered = true;
    glow = ResourcesManager::getInstance()->getSpriteX("500003");
    if (glow) {
        glow->setAction(0);
        glow->setScale(0.05f);
        addChild(glow.get());
        glow->runAction(plat::ScaleTo::create(0.6f, 1.0f));
    }
    state = 1;
}

void LaserEmitter::doUpdate(float dt) {
    if (state == 1) {
        duration -= dt;
        if (duration <= kTimerDone) {
            state = 2;
            if (glow) {
                // The growing action must end first, or it could fight the fade over the scale.
                glow->stopAllActions();
                glow->runAction(plat::ScaleTo::create(0.3f, 0.01f));
            }
            return;
        }
        restTimer -= dt;
        if (restTimer <= kTimerDone) {
            restTimer = restInterval;
            fire();
        }
    } else if (state == 2) {
        // Without a glow there is no fade to wait for.
        if (!glow || glow->getScale() <= 0.05f) setIsDead(true);
    }
}

void LaserEmitter::fire() {
    LaserBullet* bullet = LaserBullet::create();
    const plat::Vec2 p = getOwnerPosition();
    bullet->setPosition(p.x, p.y + 40);
    if (!addPlayerShot(bullet)) return;
    bullet->setSprite("500003", firstShot ? 3 : 2);
    // Cleared only after a bullet was accepted, so a refused first bullet leaves action 3 to the
    // next.
    firstShot = false;
}
