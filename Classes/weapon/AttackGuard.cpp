/*
 * Runs an escort whose single timer paces both its shots and its rest. doUpdate() moves it every
 * frame and, when the timer runs out, either fires or reactivates it with full charges.
 */
#include "weapon/AttackGuard.h"

#include "base/BattleWorld.h"
#include "base/VkValue.h"
#include "weapon/AngleShot.h"
#include "weapon/Weapon.h"

#include <cmath>

AttackGuard::AttackGuard() {
    charges = 80;
    timer = 0.2f;
    stationWidth = 60;
    stationHeight = 80;
}

void AttackGuard::onEnter() {
    EscortGuard::onEnter();
    enterBattle("500004");
}

void AttackGuard::doUpdate(float dt) {
    move();
    timer -= dt;
    if (timer > kTimerDone) return;
    if (active) {
        // Set before fire(), because the last charge replaces it with the 7 s rest; the other
        // order would cut that rest to 0.2 s.
        timer = 0.2f;
        fire();
    } else {
        active = true;
        charges = 80;
        showAction(0);
        timer = 0.2f;
    }
}

void AttackGuard::fire() {
    BattleWorld* battle = BattleWorld::of(this);
    // Leaving here spends no charge, so the 80 counts shots fired, not attempts.
    if (!battle || battle->getEnemyCount() == 0) return;
    // A falling witch's escort stops firing with her guns.
    if (battle->getIsPlayerDying()) return;
    const plat::Node* target = battle->getEnemyNode(0);
    AngleShot* shot = AngleShot::create();
    shot->setAngle(
        std::atan2(target->getPositionY() - getPositionY(), target->getPositionX() - getPositionX()));
    shot->setPosition(getPositionX(), getPositionY() + 20);
    battle->addPlayerShot(shot);
    shot->setSprite("500003", 0);
    shot->getDamage()->setValue(5);
    shot->setScale(0.5f);
    shot->setSpeed(600);
    if (--charges < 1) {
        timer = 7;
        active = false;
        showAction(1);
    }
}
