/*
 * Gives the guns their shared helpers: where a shot starts, where the player lies and how a shot
 * joins the battle. All of them depend on the gun hanging on an owner inside the battle.
 */
#include "weapon/Weapon.h"

#include "base/BattleWorld.h"
#include "weapon/ShotNode.h"

#include <cmath>

// Without a parent this is the zero point.
plat::Vec2 Weapon::getOwnerPosition() const {
    return getParent() ? getParent()->getPosition() : plat::Vec2();
}

plat::Vec2 Weapon::getShotOrigin() const {
    // An owner at (100, 400) with the gun at (5, -10) gives (105, 390).
    return getOwnerPosition() + getPosition();
}

float Weapon::angleToPlayer() const {
    BattleWorld* battle = BattleWorld::of(this);
    const plat::Node* player = battle ? battle->getPlayerNode() : nullptr;
    // Straight down when there is nobody to aim at.
    if (!player) return 4.71f;
    const plat::Vec2 from = getShotOrigin();
    return std::atan2(player->getPositionY() - from.y, player->getPositionX() - from.x);
}

bool Weapon::addPlayerShot(ShotNode* shot) const {
    BattleWorld* battle = BattleWorld::of(this);
    if (!battle || !shot) return false;
    battle->addPlayerShot(shot);
    return true;
}

bool Weapon::addEnemyShot(ShotNode* shot) const {
    BattleWorld* battle = BattleWorld::of(this);
    if (!battle || !shot) return false;
    battle->addEnemyShot(shot);
    return true;
}

float Weapon::sideGunInterval(int level, float current) {
    switch (level) {
    case 1:
        return 2.5f;
    case 2:
        return 1.5f;
    case 3:
        return 0.5f;
    default:
        // Going from level 3 to 4 therefore leaves the interval at 0.5 s.
        return current;
    }
}
