/*
 * Looks up the player for collectable items through their enclosing battle.
 */
#include "enemy/MoveItem.h"

#include "base/BattleWorld.h"

PlayerPlane* MoveItem::findPlayer() const {
    BattleWorld* battle = BattleWorld::of(this);
    return battle ? battle->getPlayer() : nullptr;
}
