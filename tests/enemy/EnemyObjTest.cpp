/*
 * Checks the rules enemies share: when a shot counts as a hit, how health runs out, how wander
 * points and the descent work, and how often a hit shows sparks and a tint. The plain tests hold a
 * single enemy in a RefPtr and call collideBullet, randomTermini or moveLogic by hand, without
 * stepping a scene. The tests built on EnemyFixture add the enemy to the battle layer, because
 * they depend on stepped frames or on the layer's position. Tables of cases feed the parameterised
 * tests, so a new edge or kind is a new row.
 */
#include "EnemyTestSupport.h"
#include "LogCapture.h"

#include "base/VkValue.h"
#include "enemy/BattleShip.h"
#include "enemy/BigAngle.h"
#include "enemy/EnemyObj.h"
#include "enemy/EvilBear.h"
#include "enemy/GreenDragon.h"
#include "enemy/MotoAirship.h"
#include "enemy/Pudding.h"
#include "enemy/SmallDaimon.h"
#include "enemy/ToyCopter.h"
#include "weapon/ShotNode.h"

#include <functional>
#include <set>

using namespace enemytest;

namespace {

// An enemy that stays where it is put and counts its tints.
class TintCounter : public EnemyObj {
public:
    static TintCounter* create() { return plat::makeAutoreleased<TintCounter>(); }
    // Replaces the base tint completely, so the test counts calls and needs no sprite to colour.
    void turnBlue() override { ++blues; }
    void turnBack() override { ++backs; }
    int blues = 0;
    int backs = 0;

protected:
    // Not public, so outside code has to use create(); the friend declaration is what lets plat's
    // creation helper reach it.
    TintCounter() = default;
    friend struct plat::Creation;
};

// The rectangle is relative to the enemy's position, so it reaches 20 units to each side. setMaxHp
// also fills the current health, which is why a hit of 2 on a fresh enemy with 10 leaves 8.
// Callers wrap the result in a RefPtr to keep it alive.
EnemyObj* boxEnemy(const plat::Vec2& p, float hp) {
    EnemyObj* enemy = EnemyObj::create();
    enemy->setPosition(p);
    enemy->setHitRect(plat::Rect(-20, -20, 40, 40));
    enemy->setMaxHp(hp);
    return enemy;
}

} // namespace

struct ViewCase {
    plat::Vec2 position;
    bool hit;
};

class EnemyViewArea : public ::testing::TestWithParam<ViewCase> {};

// The shot sits exactly on the enemy, so the hit rectangle always matches and the view area alone
// decides. A refused hit must also leave the health untouched.
TEST_P(EnemyViewArea, OnlyAnEnemyInsideTheViewAreaCanBeHit) {
    const ViewCase c = GetParam();
    plat::RefPtr<EnemyObj> enemy(boxEnemy(c.position, 10));
    plat::RefPtr<ShotNode> shot(shotAt(c.position, 2));
    EXPECT_EQ(enemy->collideBullet(shot.get()), c.hit);
    EXPECT_FLOAT_EQ(enemy->getHp()->getValue(), c.hit ? 8 : 10);
}

// The accepted edges are inclusive and differ by side: x from -30 to W + 40, y from -40 to H + 50.
// Each pair has one position outside an edge and one exactly on it.
INSTANTIATE_TEST_SUITE_P(Edges, EnemyViewArea,
                         ::testing::Values(ViewCase{{240, H + 60}, false}, ViewCase{{240, H + 50}, true},
                                           ViewCase{{240, -41}, false}, ViewCase{{240, -40}, true},
                                           ViewCase{{-31, 400}, false}, ViewCase{{-30, 400}, true},
                                           ViewCase{{W + 41, 400}, false}, ViewCase{{W + 40, 400}, true}));

TEST(EnemyObj, AShotBesideTheHitRectangleMisses) {
    plat::RefPtr<EnemyObj> enemy(boxEnemy({240, 400}, 10));
    // The rectangle ends at 240 + 20 = 260 and the shot collides as a point, so 261 is just
    // outside.
    plat::RefPtr<ShotNode> shot(shotAt({261, 400}, 2));
    EXPECT_FALSE(enemy->collideBullet(shot.get()));
}

TEST(EnemyObj, TheFifthHitOfTwoKillsTenHitPoints) {
    plat::RefPtr<EnemyObj> enemy(boxEnemy({240, 400}, 10));
    // One shot serves for each hit: collideBullet must neither use it up nor refuse it the second
    // time. Four hits take 8 of the 10 points and the fifth brings the health to 0.
    plat::RefPtr<ShotNode> shot(shotAt({240, 400}, 2));
    for (int hit = 1; hit <= 4; ++hit) {
        ASSERT_TRUE(enemy->collideBullet(shot.get()));
        EXPECT_FALSE(enemy->getIsDead()) << "hit " << hit;
    }
    ASSERT_TRUE(enemy->collideBullet(shot.get()));
    EXPECT_TRUE(enemy->getIsDead());
}

class EnemyMaxHp : public ::testing::TestWithParam<float> {};

TEST_P(EnemyMaxHp, AMaximumAtOrBelowZeroBecomesOneSoTheEnemyCanDie) {
    // Opened before boxEnemy, since the message counted below is logged by the setMaxHp call
    // inside it.
    LogCapture log(LogCapture::Stderr::Silence);
    plat::RefPtr<EnemyObj> enemy(boxEnemy({240, 400}, GetParam()));
    EXPECT_FLOAT_EQ(enemy->getHp()->getMaxValue(), 1);
    EXPECT_FLOAT_EQ(enemy->getHp()->getValue(), 1);
    EXPECT_EQ(log.count("EnemyObj::setMaxHp"), 1);
    plat::RefPtr<ShotNode> shot(shotAt({240, 400}, 1));
    ASSERT_TRUE(enemy->collideBullet(shot.get()));
    EXPECT_TRUE(enemy->getIsDead());
}

INSTANTIATE_TEST_SUITE_P(Values, EnemyMaxHp, ::testing::Values(0.0f, -50.0f));

TEST(EnemyObj, WanderPointsLieInTheDefaultAreaAndTheDriftIsSlow) {
    // A fixed seed keeps the drand48 sequence the same on each run, so a failure can be repeated.
    srand48(7);
    plat::RefPtr<EnemyObj> enemy(boxEnemy({240, 400}, 10));
    for (int i = 0; i < 500; ++i) {
        enemy->randomTermini();
        const plat::Vec2 p = enemy->getWanderPoint();
        // The default area is centred on W / 2 = 240 and H - 170 = 687, reaching 150 to each side
        // and 75 up and down.
        ASSERT_GE(p.x, 90);
        ASSERT_LE(p.x, 390);
        ASSERT_GE(p.y, 612);
        ASSERT_LE(p.y, 762);
        const float speed = plat::Vec2(enemy->getWanderVX(), enemy->getWanderVY()).length();
        // The drift is 0.4 to 0.8 units long whatever its direction; the small margin absorbs
        // float rounding in the length.
        ASSERT_GE(speed, 0.4f - 1e-4f);
        ASSERT_LE(speed, 0.8f + 1e-4f);
    }
}

TEST(EnemyObj, AnEnemyOnItsChosenPointKeepsItsOldVelocity) {
    // The wander area shrunk to one point: the enemy sits exactly on every point it picks.
    plat::RefPtr<EnemyObj> enemy(boxEnemy({W / 2, H - 170}, 10));
    // Both extents are 0, which leaves the centre 170 below the top edge. The distance to the
    // chosen point is then zero and gives no direction to scale, so the old velocity has to
    // survive.
    enemy->setWanderArea(0, 0, -170);
    enemy->setWanderVelocity(0.3f, -0.2f);
    enemy->randomTermini();
    EXPECT_FLOAT_EQ(enemy->getWanderVX(), 0.3f);
    EXPECT_FLOAT_EQ(enemy->getWanderVY(), -0.2f);
}

TEST(EnemyObj, TheDescentEndsInTheFrameTheEnemyPassesItsStopLine) {
    plat::RefPtr<EnemyObj> enemy(boxEnemy({240, H + 200}, 10));
    enemy->setStopLine(H - 200);
    int arrivedInFrame = 0;
    // moveLogic returns true in the frame of arrival, and the loop stops there. After 80 steps the
    // enemy is exactly on 657, which is not yet past the line; step 81 reaches 652.
    for (int frame = 1; frame <= 100 && !arrivedInFrame; ++frame)
        if (enemy->moveLogic()) arrivedInFrame = frame;
    // 1057 - 5 k < 657 first for k = 81.
    EXPECT_EQ(arrivedInFrame, 81);
    EXPECT_TRUE(enemy->getIsArrived());
    const plat::Vec2 before = enemy->getPosition();
    // Once arrived, moveLogic reports false again but keeps moving the enemy.
    EXPECT_FALSE(enemy->moveLogic());
    EXPECT_NE(enemy->getPosition(), before);
}

// The frames in which a shot hits, with the sparks and tints expected from them. The set must not
// be empty, because the test reads its last element.
struct HurtCase {
    std::set<int> hitFrames;
    int sparks;
    int tints;
};

class EnemyHurtPause : public EnemyFixture, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(EnemyHurtPause, SparksAndTintsComeAtMostOncePerFiveFrames) {
    const HurtCase c = GetParam();
    TintCounter* enemy = TintCounter::create();
    enemy->setPosition(240, 400);
    enemy->setHitRect(plat::Rect(-20, -20, 40, 40));
    enemy->setMaxHp(1000);
    layer->addEnemy(enemy);
    plat::RefPtr<ShotNode> shot(shotAt({240, 400}, 1));
    int sparks = 0;
    // A set is sorted, so rbegin is the last hit. Six further frames let a tint started by that
    // hit end before the counts are compared.
    for (int frame = 0; frame <= *c.hitFrames.rbegin() + 6; ++frame) {
        // What the battle does for a player shot that hits.
        if (c.hitFrames.count(frame) && enemy->collideBullet(shot.get()) && enemy->isFreeHurt()) {
            // Sparks are counted by the growth of the layer's effect list across the call, so
            // effects already there do not matter.
            const size_t effects = layer->getEffectList().size();
            enemy->addHurtEff(shot->getPosition());
            sparks += int(layer->getEffectList().size() - effects);
        }
        frames(1);
    }
    EXPECT_EQ(sparks, c.sparks);
    EXPECT_EQ(enemy->blues, c.tints);
    EXPECT_EQ(enemy->backs, c.tints) << "every tint ends after 5 frames";
}

// A hit in frame 4 still falls in the pause started in frame 0, while one in frame 5 is free
// again. Hits in each of the frames 0 to 10 therefore count at 0, 5 and 10.
INSTANTIATE_TEST_SUITE_P(HitPatterns, EnemyHurtPause,
                         ::testing::Values(HurtCase{{0, 1}, 1, 1}, HurtCase{{0, 4}, 1, 1},
                                           HurtCase{{0, 1, 5}, 2, 2},
                                           HurtCase{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3, 3}));

// make is a function so the enemy is created inside the test, after SetUp, and not while the table
// of cases is built.
struct KindCase {
    const char* name;
    std::function<EnemyObj*()> make;
    bool movedByLayer;
};

class EnemyLayerOffset : public EnemyFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EnemyLayerOffset, FourKindsAddTheBattleLayersPositionToTheirHitRectangle) {
    const KindCase& c = GetParam();
    EnemyObj* enemy = c.make();
    enemy->setPosition(240, 400);
    enemy->setMaxHp(1000);
    layer->addEnemy(enemy);
    // With the layer moved up by 400, a kind that adds the layer's position is hit at y 800 and
    // missed at 400; for the others it is the reverse.
    layer->setPosition(0, 400);
    plat::RefPtr<ShotNode> atEnemy(shotAt({240, 400}, 1));
    plat::RefPtr<ShotNode> atShiftedEnemy(shotAt({240, 800}, 1));
    EXPECT_EQ(enemy->collideBullet(atEnemy.get()), !c.movedByLayer);
    EXPECT_EQ(enemy->collideBullet(atShiftedEnemy.get()), c.movedByLayer);
    layer->setPosition(0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EnemyLayerOffset,
    ::testing::Values(KindCase{"ToyCopter", [] { return (EnemyObj*)ToyCopter::create(); }, true},
                      KindCase{"EvilBear", [] { return (EnemyObj*)EvilBear::create(); }, true},
                      KindCase{"BigAngle", [] { return (EnemyObj*)BigAngle::create(); }, true},
                      KindCase{"GreenDragon", [] { return (EnemyObj*)GreenDragon::create(); }, true},
                      KindCase{"MotoAirship", [] { return (EnemyObj*)MotoAirship::create(); }, false},
                      KindCase{"Pudding", [] { return (EnemyObj*)Pudding::create(); }, false},
                      KindCase{"SmallDaimon", [] { return (EnemyObj*)SmallDaimon::create(); }, false},
                      KindCase{"BattleShip", [] { return (EnemyObj*)BattleShip::create(); }, false}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });
