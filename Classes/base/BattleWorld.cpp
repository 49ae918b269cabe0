/*
 * Climbs the parent chain from above node, so a battle never finds itself.
 */
#include "base/BattleWorld.h"

#include "plat/Node.h"

BattleWorld* BattleWorld::of(const plat::Node* node) {
    for (plat::Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (auto* world = dynamic_cast<BattleWorld*>(n)) return world;
    return nullptr;
}
