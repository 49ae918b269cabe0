/*
 * Runs independent countdowns for the sound, the stream and the sweep, so the sound follows its
 * own 0.9 s beat and not the bullets. At level 0 or below all of them stand still.
 */
#include "weapon/ScatterGun.h"

#include "base/AudioManager.h"
#include "base/VkValue.h"
#include "weapon/Bullet.h"

ScatterGun::ScatterGun() {
    level = 1;
}

void ScatterGun::onEnter() {
    Weapon::onEnter();
    streamOffset = -10;
    sweepOffset = -31;
}

void ScatterGun::doUpdate(float dt) {
    if (level <= 0) return;
    soundTimer -= dt;
    if (soundTimer <= kTimerDone) {
        soundTimer = 0.9f;
        AudioManager::getInstance()->playEffectMusic("music/heroBullet.mp3");
    }
    normalFire(dt);
    if (level >= 2) cinctureFire(dt);
}

void ScatterGun::emitterBullet(float dx, float dy, float damageValue) {
    Bullet* bullet = Bullet::create();
    const plat::Vec2 p = getOwnerPosition();
    bullet->setPosition(p.x + dx, p.y + dy);
    if (!addPlayerShot(bullet)) return;
    bullet->getDamage()->setValue(damageValue);
}

void ScatterGun::normalFire(float dt) {
    streamTimer -= dt;
    if (streamTimer > kTimerDone) return;
    streamTimer = 0.15f;
    emitterBullet(streamOffset, 80, 1);
    emitterBullet(-streamOffset, 80, 1);
    streamOffset += 10;
    if (streamOffset > 10) streamOffset = -10;
}

void ScatterGun::cinctureFire(float dt) {
    sweepTimer -= dt;
    if (sweepTimer > kTimerDone) return;
    sweepTimer = 0.05f;
    emitterBullet(sweepOffset, 80, 1);
    emitterBullet(-sweepOffset, 80, 1);
    // The offset goes -31, -30, -25 and on in fives to 30; the next step gives 35, which wraps to
    // -31. That is 14 pairs, about 0.7 s per sweep, and the mirrored bullet makes the two streams
    // cross.
    sweepOffset += (sweepOffset >= -30 && sweepOffset <= 30) ? 5 : 1;
    if (sweepOffset > 31) sweepOffset = -31;
}
