#include "enemy/MoveItem.h"

#include "battle/BattleLayer.h"

BattleLayer* MoveItem::getBattleLayer() const {
    return dynamic_cast<BattleLayer*>(getParent());
}

PlayerPlane* MoveItem::findPlayer() const {
    BattleLayer* layer = getBattleLayer();
    return layer ? layer->getPlayer() : nullptr;
}
