#pragma once
// The wave spawner, a child of the battle layer. It waits while the map plays its dark phase or the
// tutorial holds it; otherwise, once the battle has no enemy left and a pause has passed (200 frames before
// the first wave, 120 before every later one), it either starts the stage change or puts the next wave on
// the battle layer. Every wave read is followed by a pause, so an empty wave never spins the spawner and no
// frame reads more than one wave.

#include "battle/LevelManager.h"

#include "plat/Node.h"

#include <memory>

class MapLayer;

class EnemyCreater : public plat::Node {
public:
    static EnemyCreater* create();
    static EnemyCreater* create(const LevelManager::Tables& tables);
    ~EnemyCreater() override;

    void doUpdate(float dt) override;
    // Lets go of the map, which may hold the battle layer this spawner is a child of.
    void cleanup() override;

    // The map whose dark phase and tutorial hold the spawner obeys (the battle scene sets it); without one
    // nothing holds it.
    void setMapLayer(MapLayer* map);
    MapLayer* getMapLayer() const;

    LevelManager& getLevelManager() { return *levelManager; }
    bool getIsWaiting() const { return waiting; }
    int getCountdown() const { return countdown; }

    static constexpr int kFirstPause = 200;
    static constexpr int kWavePause = 120;

protected:
    EnemyCreater();
    friend struct plat::Creation;
    bool init(const LevelManager::Tables& tables);

private:
    bool waiting = true;
    int countdown = kFirstPause;
    std::unique_ptr<LevelManager> levelManager;
    plat::RefPtr<MapLayer> mapLayer;
};
