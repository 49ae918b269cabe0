/*
 * Blocks enemy shots while active, each block costing a charge, and counts its timer down only
 * while recovering. Movement goes on in both states.
 */
#include "weapon/DefendGuard.h"

#include "base/BattleWorld.h"
#include "engine/spritex/VkSpriteX.h"
#include "weapon/ShotNode.h"
#include "weapon/Weapon.h"

DefendGuard::DefendGuard() {
    charges = 10;
    timer = 0;
    stationWidth = 90;
    stationHeight = 60;
}

void DefendGuard::onEnter() {
    EscortGuard::onEnter();
    enterBattle("500006");
}

void DefendGuard::doUpdate(float dt) {
    move();
    if (active) {
        checkCollide();
        return;
    }
    timer -= dt;
    if (timer <= kTimerDone) {
        active = true;
        charges = 10;
        showAction(0);
    }
}

void DefendGuard::checkCollide() {
    BattleWorld* battle = BattleWorld::of(this);
    if (!battle) return;
    auto& shots = battle->getEnemyShotList();
    // By index: a bursting shot appends its rings to this list while it is walked.
    for (int i = int(shots.size()) - 1; i >= 0; --i) {
        // The reference held here keeps the shot valid whatever explode() does to the list.
        plat::RefPtr<ShotNode> shot = shots[i];
        if (!shot || shot->getIsDead() || !collideBullet(shot.get())) continue;
        shot->explode();
        // The walk does not stop at the last charge: other shots touching in the same frame are
        // blocked too, and charges may go below zero until the reset to 10.
        if (--charges < 1) {
            active = false;
            timer = 8;
            showAction(1);
        }
    }
}

bool DefendGuard::collideBullet(ShotNode* shot) const {
    if (!shot || shot->getCollisionWidth() > 25) return false;
    plat::Rect own;
    if (!sprite || !sprite->getCollision(0, own)) return false;
    // The look's rectangle is relative to the guard, so it is shifted by her position before the
    // test.
    own.origin = own.origin + getPosition();
    return own.intersectsRect(shot->getCollisionRect());
}
