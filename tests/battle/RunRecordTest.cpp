// The run's record that the results board shows: every kill counted, the bosses among them, and the battle's
// unpaused time.

#include "BattleTestSupport.h"

#include "base/Global.h"
#include "battle/BattleLayer.h"

#include <gtest/gtest.h>

using battletest::BattleFixture;
using battletest::TestEnemy;
using battletest::TestShot;

namespace {

TEST_F(BattleFixture, KillsBossesAndUnpausedTimeAreCountedForTheRun) {
    BattleLayer* battle = enter(false);
    Global::instance()->resetDatas();
    // Types 0 to 4 are small enemies, 5 to 7 the three bosses.
    for (int type : {0, 4, 5, 7}) {
        plat::RefPtr<TestEnemy> enemy(TestEnemy::create({200, 500}, 2));
        enemy->setEnemyType(type);
        battle->addEnemy(enemy.get());
        battle->addPlayerShot(TestShot::create({200, 500}));
        battle->checkPlayerBulletCollide();
    }
    EXPECT_EQ(Global::instance()->kills, 4);
    EXPECT_EQ(Global::instance()->bossKills, 2);

    const float before = Global::instance()->runSeconds;
    frames(60);
    battle->setIsPauseUpdate(true);
    frames(120);
    battle->setIsPauseUpdate(false);
    EXPECT_NEAR(Global::instance()->runSeconds - before, 1.0f, 0.02f)
        << "paused frames are not the run's time";

    Global::instance()->resetDatas();
    EXPECT_EQ(Global::instance()->kills, 0);
    EXPECT_EQ(Global::instance()->bossKills, 0);
    EXPECT_EQ(Global::instance()->runSeconds, 0);
}

} // namespace
