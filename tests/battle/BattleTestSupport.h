#pragma once
// What the battle tests share: a plain scene of their own with a battle layer on it, a fresh save folder,
// small sprite fixtures, and test enemies and shots that stay where they are put.

#include "ScratchDir.h"
#include "battle/BattleLayer.h"
#include "enemy/EnemyObj.h"
#include "weapon/ShotNode.h"

#include "plat/Ref.h"
#include "plat/Scene.h"
#include "plat/Types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

class ItemDropData;

namespace battletest {

// An enemy that stays where it is put, with a 40 x 40 hit rectangle around its position.
class TestEnemy : public EnemyObj {
public:
    static TestEnemy* create(const plat::Vec2& p, float hp);
    void doUpdate(float) override {}
    void explode() override;
    int explodes = 0;

protected:
    TestEnemy() = default;
    friend struct plat::Creation;
    bool init() override { return EnemyObj::init(); }
};

// A shot that stays where it is put and collides as a point; explode() counts and finishes it.
class TestShot : public ShotNode {
public:
    static TestShot* create(const plat::Vec2& p, float damage = 2);
    void doUpdate(float) override {}
    void explode() override;
    int explodes = 0;

protected:
    TestShot() = default;
    friend struct plat::Creation;
    bool init() override { return ShotNode::init(); }
};

// A drop record with the given coin chance (percent) and coin count.
ItemDropData* dropRecord(float moneyPersent, int moneyNum);

// An SPX resource with one frame whose bounds are a square of 2 half around the origin, on a sheet of its
// own.
void registerBoxSprite(const std::string& id, int half, uint8_t shade);
// The shield bubble "1400004": frame 0 bounds 150 x 150 around the origin.
void registerShieldSprite();

class BattleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A battle layer on the test's scene: the full set-up when `full`, else an empty layer with a player at
    // (240, 100) holding 1 hit point and silent guns. The move to the results is counted, not made.
    BattleLayer* enter(bool full);
    void frames(int n);
    int key(int k) const;
    void setKey(int k, int value) const;
    // The store as saved: load() drops what was not saved.
    int savedKey(int k) const;

    plat::RefPtr<plat::Scene> scene;
    plat::RefPtr<BattleLayer> layer;
    int resultsMoves = 0;
    std::optional<ScratchDir> saveDir;
    std::optional<ScratchDir> contentDir;
};

} // namespace battletest
