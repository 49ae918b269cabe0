// The wave spawner on a battle layer with a map: the pauses between waves, the stage change and the dark
// phase, the tutorial hold, and waves that bring no enemies.

#include "LogCapture.h"

#include "battle/BattleLayer.h"
#include "battle/EnemyCreater.h"
#include "battle/MapLayer.h"
#include "enemy/EnemyObj.h"
#include "save/VkEventSaver.h"

#include "plat/Director.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string fixture(const std::string& name) {
    return std::string(BROOM_TEST_DIR) + "/fixtures/" + name;
}

// A running scene with a map and an empty battle layer holding a spawner over a fixture table.
class SpawnerScene {
public:
    explicit SpawnerScene(const std::string& table) {
        if (!plat::Renderer::getInstance().getBackend())
            plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        VkEventSaver::getInstance()->setEventValue(9999, 0);
        VkEventSaver::getInstance()->setEventValue(7001, 1);
        scene = plat::Scene::create();
        map = MapLayer::create();
        battle = BattleLayer::createEmpty();
        LevelManager::Tables tables;
        tables.normal = fixture(table);
        tables.items = fixture("Items.xml");
        spawner = EnemyCreater::create(tables);
        spawner->setMapLayer(map.get());
        map->setBattle(battle.get());
        scene->addChild(map.get());
        scene->addChild(battle.get());
        battle->addChild(spawner.get());
        plat::Director::getInstance().runWithScene(scene.get());
    }
    ~SpawnerScene() { plat::Director::getInstance().end(); }

    // One frame; then, when asked, every enemy on the battle layer is destroyed (the layer drops it next
    // frame, as after a kill).
    void frame(bool killAll) {
        plat::Director::getInstance().mainLoop(1.0f / 60);
        ++frames;
        if (killAll)
            for (auto& enemy : battle->getEnemyList())
                enemy->setIsDead(true);
    }
    int wave() { return spawner->getLevelManager().getWaveNumber(); }

    plat::RefPtr<plat::Scene> scene;
    plat::RefPtr<MapLayer> map;
    plat::RefPtr<BattleLayer> battle;
    plat::RefPtr<EnemyCreater> spawner;
    int frames = 0;
};

TEST(WorldSpawner, FirstWaveAfter200FramesThenEvery121AfterTheScreenIsClear) {
    LogCapture log(LogCapture::Stderr::Silence);
    SpawnerScene s("Stages.xml");
    std::vector<int> readAt;
    while (s.frames < 700) {
        const int before = s.wave();
        s.frame(true);
        if (s.wave() != before) readAt.push_back(s.frames);
    }
    ASSERT_GE(readAt.size(), 4u);
    EXPECT_EQ(readAt[0], 201);
    EXPECT_EQ(readAt[1] - readAt[0], 121);
    EXPECT_EQ(readAt[2] - readAt[1], 121);
}

TEST(WorldSpawner, LivingEnemiesHoldTheNextWave) {
    LogCapture log(LogCapture::Stderr::Silence);
    SpawnerScene s("Stages.xml");
    while (s.wave() < 1)
        s.frame(false);
    for (int i = 0; i < 600; ++i)
        s.frame(false);
    EXPECT_EQ(s.wave(), 1);
    EXPECT_EQ(s.battle->getEnemyList().size(), 1u);
}

TEST(WorldSpawner, NinthWaveClearedPlaysTheDarkPhaseThenWaveElevenAtProgress22) {
    LogCapture log(LogCapture::Stderr::Silence);
    SpawnerScene s("Stages.xml");
    while (s.wave() < 9 && s.frames < 3000)
        s.frame(true);
    ASSERT_EQ(s.wave(), 9);
    EXPECT_EQ(s.spawner->getLevelManager().getProgressStep(), 9);
    EXPECT_EQ(VkEventSaver::getInstance()->getEventValue(7001), 1);
    while (!s.map->isInDarkSpace() && s.frames < 4000)
        s.frame(true);
    ASSERT_TRUE(s.map->isInDarkSpace());
    // No tenth wave is read: its number goes to the stage change.
    EXPECT_EQ(s.wave(), 10);
    EXPECT_EQ(VkEventSaver::getInstance()->getEventValue(7001), 2);
    const int darkStart = s.frames;
    while (s.map->isInDarkSpace() && s.frames < 6000) {
        s.frame(true);
        ASSERT_TRUE(s.wave() == 10 || !s.map->isInDarkSpace());
    }
    // Flash in, hold, flash out, the dark stretch, and the same again without the stretch.
    EXPECT_EQ(s.frames - darkStart, 85 + 60 + 86 + 300 + 86 + 60 + 86 + 1);
    while (s.wave() == 10 && s.frames < 7000)
        s.frame(true);
    EXPECT_EQ(s.wave(), 11);
    EXPECT_EQ(s.spawner->getLevelManager().getProgressStep() * 11, 22);
    ASSERT_EQ(s.battle->getEnemyList().size(), 1u);
    EXPECT_EQ(s.battle->getEnemyList()[0]->getEnemyType(), 1);
}

TEST(WorldSpawner, TutorialHoldStopsTheCountdown) {
    LogCapture log(LogCapture::Stderr::Silence);
    SpawnerScene s("Stages.xml");
    for (int i = 0; i < 50; ++i)
        s.frame(true);
    const int countdown = s.spawner->getCountdown();
    s.map->setTeacherZanTing(true);
    for (int i = 0; i < 500; ++i)
        s.frame(true);
    EXPECT_EQ(s.spawner->getCountdown(), countdown);
    EXPECT_EQ(s.wave(), 0);
    s.map->setTeacherZanTing(false);
    for (int i = 0; i < 200; ++i)
        s.frame(true);
    EXPECT_EQ(s.wave(), 1);
}

TEST(WorldSpawner, EmptyWavesEndLikeClearedOnesAndAreLoggedOnceEach) {
    LogCapture log(LogCapture::Stderr::Silence);
    SpawnerScene s("Gaps.xml");
    std::vector<int> readAt;
    while (s.frames < 201 + 121 * 3) {
        const int before = s.wave();
        s.frame(true);
        ASSERT_LE(s.wave() - before, 1);
        if (s.wave() != before) readAt.push_back(s.frames);
    }
    // Wave 2 has no records: it is followed by the same pause as a cleared wave.
    const std::vector<int> expected = {201, 322, 443, 564};
    EXPECT_EQ(readAt, expected);
    EXPECT_EQ(log.count("wave 2 (table wave 2) has no enemies"), 1);
    EXPECT_EQ(log.count("has no enemies"), 1);
}

} // namespace
