/*
 * Runs two boss enemies in a battle layer frame by frame and checks when they summon, shoot and
 * change shape, and that a killed boss does nothing more. A test adds its boss through a helper,
 * advances the game with frames() and collects the shots that have appeared since it last asked.
 * Asking for shots therefore uses them up, and some calls serve only to clear earlier ones. Times
 * are set in seconds and checked as frame numbers at 60 frames a second, mostly with two frames of
 * tolerance.
 */
#include "EnemyTestSupport.h"

#include "base/VkValue.h"
#include "enemy/BigAngle.h"
#include "enemy/EvilBear.h"
#include "enemy/GreenDragon.h"
#include "enemy/Pudding.h"
#include "enemy/SmallDaimon.h"
#include "weapon/MomChildBullet.h"
#include "weapon/ShotNode.h"

#include <cmath>
#include <string>
#include <vector>

using namespace enemytest;

namespace {

GreenDragon* addDragon(BattleLayer* layer, float attackTime) {
    GreenDragon* dragon = GreenDragon::create();
    dragon->setPosition(240, H + 200);
    dragon->setStopLine(H - 200);
    dragon->setAttackTime(attackTime);
    dragon->setMaxHp(100000);
    layer->addEnemy(dragon);
    return dragon;
}

// The table counter decides whether this boss can change its shape. With 1000 hit points at most,
// the values the tests set read as shares: 600 is 60 %, 400 is 40 %.
BigAngle* addAngel(BattleLayer* layer, int table, float attackTime) {
    BigAngle* angel = BigAngle::create();
    angel->setTableCounter(table);
    angel->setPosition(240, H + 200);
    angel->setStopLine(H - 200);
    angel->setAttackTime(attackTime);
    angel->setMaxHp(1000);
    layer->addEnemy(angel);
    return angel;
}

// A kind not listed gives "other", which then fails the comparison with the expected name.
std::string kindOf(EnemyObj* enemy) {
    if (dynamic_cast<Pudding*>(enemy)) return "Pudding";
    if (dynamic_cast<SmallDaimon*>(enemy)) return "SmallDaimon";
    if (dynamic_cast<EvilBear*>(enemy)) return "EvilBear";
    return "other";
}

} // namespace

class BossFixture : public EnemyFixture {
protected:
    // The enemies of the list other than the boss, in order.
    std::vector<EnemyObj*> summons(EnemyObj* boss) const {
        // The dragon test finds new summons by their index in this list, which works only while
        // new enemies join at the end and none leaves.
        std::vector<EnemyObj*> found;
        for (const auto& enemy : layer->getEnemyList())
            if (enemy.get() != boss) found.push_back(enemy.get());
        return found;
    }
};

TEST_F(BossFixture, TheDragonSummonsThreeThenBreathesEveryAttackTime) {
    GreenDragon* dragon = addDragon(layer.get(), 4);
    struct Summon {
        int frame;
        std::string kind;
        plat::Vec2 offset;
    };
    std::vector<Summon> summoned;
    std::vector<int> breaths;
    size_t known = 0;
    // Sixteen seconds hold the fourth breath at 15 s and end before a fifth at 19 s.
    for (int frame = 0; frame <= 16 * 60; ++frame) {
        const std::vector<EnemyObj*> now = summons(dragon);
        // known counts the summons already noted, so each one is examined once, in the first frame
        // it is seen.
        for (; known < now.size(); ++known) {
            EnemyObj* s = now[known];
            summoned.push_back({frame, kindOf(s), s->getPosition() - dragon->getPosition()});
            EXPECT_FLOAT_EQ(s->getHp()->getMaxValue(), GreenDragon::kSummonHp);
            EXPECT_FLOAT_EQ(s->getHp()->getValue(), GreenDragon::kSummonHp);
            EXPECT_FLOAT_EQ(s->getStopLine(), H - 300);
            EXPECT_LT(s->getScale(), 0.1f) << "a summoned enemy grows in from 0.05";
            EXPECT_EQ(s->getScore(), 20);
        }
        // This adds the frame number once per new shot: nothing in a quiet frame, and twice if two
        // shots came together, which would break the count of four below.
        breaths.insert(breaths.end(), newEnemyShots<MomChildBullet>().size(), frame);
        frames(1);
    }
    ASSERT_EQ(summoned.size(), 3u);
    const char* kinds[3] = {"Pudding", "SmallDaimon", "EvilBear"};
    const float sideX[3] = {-100, 100, 100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(summoned[i].kind, kinds[i]);
        EXPECT_NEAR(summoned[i].frame, 60 * i, 2) << kinds[i];
        // Placed at the dragon's position plus the side's offset; both have moved one step since.
        EXPECT_NEAR(summoned[i].offset.x, sideX[i], 1) << kinds[i];
        EXPECT_NEAR(summoned[i].offset.y, -100, 6) << kinds[i];
    }
    ASSERT_EQ(breaths.size(), 4u);
    // The summons come at 0, 1 and 2 s, the first breath at 3 s, and then one every attack time of
    // 4 s.
    const int expected[4] = {3 * 60, 7 * 60, 11 * 60, 15 * 60};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(breaths[i], expected[i], 2) << "breath " << i;
    const auto all = summons(dragon);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FLOAT_EQ(all[0]->getScale(), 1.0f) << "grown after 1 s";
}

struct ShapeCase {
    int table;
    bool changes;
};

class AngelShapeChange : public BossFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(AngelShapeChange, OnlyAfterTable49AtHalfHitPointsThenSonMotherShotsAlternate) {
    const ShapeCase c = GetParam();
    BigAngle* angel = addAngel(layer.get(), c.table, 2);
    frames(120);
    EXPECT_EQ(angel->getPhase(), 0);
    // From 60 % to 30 % in one frame: the wounds and the shape change start in the same frame.
    angel->getHp()->setValue(600);
    // At 60 % the wounds must not show yet; this frame pins the threshold between 60 % and 30 %.
    frames(1);
    EXPECT_FALSE(angel->getHurtEffectShown());
    angel->getHp()->setValue(300);
    // The result is dropped on purpose: it clears the shots so far, so that the loop below sees
    // only those fired from the shape change on.
    newEnemyShots<MomChildBullet>();
    frames(1);
    EXPECT_TRUE(angel->getHurtEffectShown());
    EXPECT_EQ(angel->getPhase() > 0, c.changes);
    // Without its skeleton the shape change is over at once: the last phase has begun.
    std::vector<std::string> sides;
    std::vector<int> shotFrames;
    // The window of 7.5 s takes in the shots at 2, 4 and 6 s and closes before the one due at 8 s.
    for (int frame = 0; frame < 7 * 60 + 30; ++frame) {
        for (MomChildBullet* shot : newEnemyShots<MomChildBullet>()) {
            sides.push_back(shot->getPositionX() < angel->getPositionX() ? "left" : "right");
            shotFrames.push_back(frame);
        }
        frames(1);
    }
    // These angels were wounded just the same, so low hit points alone must neither move the phase
    // nor start the shots.
    if (!c.changes) {
        EXPECT_EQ(angel->getPhase(), 0);
        EXPECT_TRUE(sides.empty());
        return;
    }
    EXPECT_EQ(angel->getPhase(), 2);
    const std::vector<std::string> expected{"left", "right", "left"};
    EXPECT_EQ(sides, expected);
    ASSERT_EQ(shotFrames.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(shotFrames[i], 120 * (i + 1), 2) << "every attack time of 2 s";
}

// 49 and 50 are the two sides of the limit; 30 lies well below it.
INSTANTIATE_TEST_SUITE_P(Tables, AngelShapeChange,
                         ::testing::Values(ShapeCase{30, false}, ShapeCase{49, false}, ShapeCase{50, true}));

TEST_F(BossFixture, ADragonKilledJustBeforeItsNextStepSummonsNothingMore) {
    GreenDragon* dragon = addDragon(layer.get(), 4);
    // Step until the opening's timer runs out: the next frame would summon the demon.
    for (int frame = 0; frame < 200 && dragon->getAttackTimer() > 0.0001f; ++frame)
        frames(1);
    // The loop above gives up after 200 frames, so a timer that never ran out fails here instead
    // of hanging the test.
    ASSERT_LE(dragon->getAttackTimer(), 0.0001f);
    // Exactly one summon shows that the loop stopped between the first step and the second.
    ASSERT_EQ(summons(dragon).size(), 1u);
    // A damage of 1e6 exceeds the dragon's 100000 hit points, so one hit kills. The test keeps its
    // own reference to the shot, which stays valid through the collision.
    plat::RefPtr<ShotNode> shot(shotAt({240, 600}, 1e6f));
    dragon->setPosition(240, 600);
    ASSERT_TRUE(dragon->collideBullet(shot.get()));
    ASSERT_TRUE(dragon->getIsDead());
    // The dragon leaves the layer and is freed; its timers and actions must not outlive it.
    frames(6 * 60);
    for (const auto& enemy : layer->getEnemyList())
        EXPECT_NE(enemy.get(), static_cast<EnemyObj*>(dragon));
    EXPECT_EQ(layer->getEnemyList().size(), 1u) << "only the pudding of the first step";
    // The first breath was due 3 s after the start, well inside the six seconds just run.
    EXPECT_TRUE(newEnemyShots<MomChildBullet>().empty());
}

TEST_F(BossFixture, AKilledAngelFiresNoMoreSonMotherShots) {
    BigAngle* angel = addAngel(layer.get(), 60, 1);
    frames(60);
    // 40 % is below half and table 60 is past 49, so the shape change begins.
    angel->getHp()->setValue(400);
    // Up to just before the first son-mother shot.
    for (int frame = 0; frame < 200 && (angel->getPhase() < 2 || angel->getSonMotherTimer() - kDt > 0.0001f);
         ++frame)
        frames(1);
    ASSERT_EQ(angel->getPhase(), 2);
    // Clears whatever was fired before the kill, so that a shot found below can only be a later
    // one.
    newEnemyShots<MomChildBullet>();
    plat::RefPtr<ShotNode> shot(shotAt(angel->getPosition(), 1e6f));
    ASSERT_TRUE(angel->collideBullet(shot.get()));
    // Three seconds cover three attack times of 1 s, the first of them due in the very next frame.
    // Checking every frame names the one in which a stray shot appears.
    for (int frame = 0; frame < 3 * 60; ++frame) {
        frames(1);
        ASSERT_TRUE(newEnemyShots<MomChildBullet>().empty()) << "frame " << frame;
    }
    EXPECT_TRUE(layer->getEnemyList().empty());
}
