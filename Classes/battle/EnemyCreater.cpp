/*
 * Paces the fight from the battle's enemy count: while enemies remain the pause stays armed,
 * afterwards it runs down one step per update, and then the level manager is asked for a stage
 * change or a new wave. The battle is looked up on each update, and without one nothing happens.
 */
#include "battle/EnemyCreater.h"

#include "base/BattleWorld.h"
#include "battle/MapLayer.h"
#include "enemy/EnemyObj.h"

EnemyCreater* EnemyCreater::create() {
    return plat::makeAutoreleased<EnemyCreater>(LevelManager::Tables());
}

EnemyCreater* EnemyCreater::create(const LevelManager::Tables& tables) {
    return plat::makeAutoreleased<EnemyCreater>(tables);
}

EnemyCreater::EnemyCreater() = default;
EnemyCreater::~EnemyCreater() = default;

bool EnemyCreater::init(const LevelManager::Tables& tables) {
    levelManager = std::make_unique<LevelManager>(tables);
    return true;
}

void EnemyCreater::setMapLayer(MapLayer* map) {
    mapLayer = plat::RefPtr<MapLayer>(map);
}

void EnemyCreater::cleanup() {
    mapLayer.reset();
    plat::Node::cleanup();
}

MapLayer* EnemyCreater::getMapLayer() const {
    return mapLayer.get();
}

void EnemyCreater::doUpdate(float) {
    BattleWorld* battle = BattleWorld::of(this);
    if (!battle) return;
    levelManager->setWorld(battle);
    MapLayer* map = getMapLayer();
    if (map && (map->isInDarkSpace() || map->isTeacherZanTing())) return;

    if (battle->getEnemyCount() > 0) {
        waiting = true;
    } else if (waiting) {
        // With the countdown at 120, the 120th update without enemies just clears the flag; the
        // next one not held by the map acts.
        if (--countdown <= 0) {
            countdown = kWavePause;
            waiting = false;
        }
    } else if (levelManager->isChangeMap()) {
        if (map) map->enterDarkSpace();
        // Steps past the multiple of nine; otherwise the next free update would raise the floor
        // again.
        levelManager->setWaveNumber(levelManager->getWaveNumber() + 1);
    } else {
        levelManager->readData();
        for (auto& enemy : levelManager->getNewEnemies())
            battle->addEnemy(enemy.get());
        levelManager->getNewEnemies().clear();
        // Every wave read is followed by a pause, even an empty one.
        waiting = true;
    }
}
