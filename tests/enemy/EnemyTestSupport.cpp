/*
 * Sets up and steps the scene the enemy tests run in. SetUp seeds the random numbers and resets
 * the shared game data before the layer exists, then runs one frame so the layer is active when a
 * test adds to it. TearDown mirrors this by releasing the remembered shots before the director
 * ends.
 */
#include "EnemyTestSupport.h"

#include "base/Global.h"
#include "base/VkValue.h"
#include "player/PlayerPlane.h"
#include "weapon/ShotNode.h"

#include "plat/Director.h"

#include <cstdlib>

namespace enemytest {

ShotNode* shotAt(const plat::Vec2& p, float damage) {
    ShotNode* shot = ShotNode::create();
    shot->setPosition(p);
    shot->getDamage()->setValue(damage);
    return shot;
}

void EnemyFixture::SetUp() {
    srand48(12345);
    Global::instance()->resetDatas();
    Global::instance()->setLandMoveSpeed(5);
    scene = plat::Scene::create();
    layer = BattleLayer::createEmpty();
    scene->addChild(layer.get());
    plat::Director::getInstance().runWithScene(scene.get());
    plat::Director::getInstance().mainLoop(kDt);
    // Stops here if the layer did not start, since stepping frames would then test nothing.
    ASSERT_TRUE(layer->isRunning());
}

void EnemyFixture::TearDown() {
    seenShots.clear();
    plat::Director::getInstance().end();
}

void EnemyFixture::frames(int n) {
    for (int i = 0; i < n; ++i)
        plat::Director::getInstance().mainLoop(kDt);
}

PlayerPlane* EnemyFixture::addPlayer(const plat::Vec2& p) {
    PlayerPlane* player = PlayerPlane::create();
    // The plane goes onto the layer before its position and level are set.
    layer->setPlayer(player);
    player->setPosition(p);
    player->setLevelUp(0);
    return player;
}

} // namespace enemytest
