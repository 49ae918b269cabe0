#include "enemy/MoveItem.h"

#include "base/BattleWorld.h"

PlayerPlane* MoveItem::findPlayer() const {
    BattleWorld* layer = BattleWorld::of(this);
    return layer ? layer->getPlayer() : nullptr;
}
