#include "weapon/Weapon.h"

#include "battle/BattleLayer.h"
#include "battle/PlayerPlane.h"
#include "weapon/ShotNode.h"

#include <cmath>

BattleLayer* Weapon::getBattleLayer() const {
    return getParent() ? dynamic_cast<BattleLayer*>(getParent()->getParent()) : nullptr;
}

plat::Vec2 Weapon::getOwnerPosition() const {
    return getParent() ? getParent()->getPosition() : plat::Vec2();
}

plat::Vec2 Weapon::getShotOrigin() const {
    return getOwnerPosition() + getPosition();
}

float Weapon::angleToPlayer() const {
    BattleLayer* layer = getBattleLayer();
    PlayerPlane* player = layer ? layer->getPlayer() : nullptr;
    // Straight down when there is nobody to aim at.
    if (!player) return 4.71f;
    const plat::Vec2 from = getShotOrigin();
    return std::atan2(player->getPositionY() - from.y, player->getPositionX() - from.x);
}

bool Weapon::addPlayerShot(ShotNode* shot) const {
    BattleLayer* layer = getBattleLayer();
    if (!layer || !shot) return false;
    layer->addPlayerShot(shot);
    return true;
}

bool Weapon::addEnemyShot(ShotNode* shot) const {
    BattleLayer* layer = getBattleLayer();
    if (!layer || !shot) return false;
    layer->addEnemyShot(shot);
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
        return current;
    }
}
