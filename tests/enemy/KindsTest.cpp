#include "EnemyTestSupport.h"

#include "base/Global.h"
#include "enemy/BattleShip.h"
#include "enemy/EnemyKinds.h"
#include "enemy/EvilBear.h"
#include "enemy/MotoAirship.h"
#include "enemy/Pudding.h"
#include "enemy/SmallDaimon.h"
#include "enemy/ToyCopter.h"

#include <functional>
#include <set>
#include <string>
#include <typeinfo>

using namespace enemytest;

struct FirstShotCase {
    const char* name;
    std::function<EnemyObj*()> make;
    // The frame of the first shot while the enemy is still above the canvas; 0 for none.
    int frame;
};

class FirstShot : public EnemyFixture, public ::testing::WithParamInterface<FirstShotCase> {};

TEST_P(FirstShot, SomeKindsFireFromEnteringOthersOnlyOnceArrived) {
    const FirstShotCase& c = GetParam();
    // Hardly descending: the enemy stays above the canvas for the whole test.
    Global::instance()->setLandMoveSpeed(0.001f);
    EnemyObj* enemy = c.make();
    enemy->setPosition(240, H + 200);
    enemy->setStopLine(H - 200);
    enemy->setMaxHp(100);
    layer->addEnemy(enemy);
    int first = 0;
    for (int frame = 1; frame <= 5 * 60 && !first; ++frame) {
        frames(1);
        if (!layer->getEnemyShotList().empty()) first = frame;
    }
    EXPECT_FALSE(enemy->getIsArrived());
    if (c.frame == 0) {
        EXPECT_EQ(first, 0);
    } else {
        EXPECT_NEAR(first, c.frame, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FirstShot,
    ::testing::Values(FirstShotCase{"MotoAirship", [] { return (EnemyObj*)MotoAirship::create(); }, 90},
                      FirstShotCase{"ToyCopter", [] { return (EnemyObj*)ToyCopter::create(); }, 120},
                      FirstShotCase{"SmallDaimon", [] { return (EnemyObj*)SmallDaimon::create(); }, 120},
                      // The fan gun's first burst starts after 2 s and its first volley 0.7 s later.
                      FirstShotCase{"Pudding", [] { return (EnemyObj*)Pudding::create(); }, 162},
                      FirstShotCase{"EvilBear", [] { return (EnemyObj*)EvilBear::create(); }, 0},
                      FirstShotCase{"BattleShip", [] { return (EnemyObj*)BattleShip::create(); }, 0}),
    [](const ::testing::TestParamInfo<FirstShotCase>& info) { return std::string(info.param.name); });

// The kinds table is indexed by type: a row out of order, a type no row has, or a row pasted from another
// (the same class made twice) would put the wrong enemy on the field.
TEST_F(EnemyFixture, EveryTypeOfTheKindsTableMakesAnEnemyOfItsOwnClass) {
    std::set<std::string> classes;
    for (int type = 0; type < EnemyKinds::count(); ++type) {
        const EnemyKinds::Kind* kind = EnemyKinds::find(type);
        ASSERT_NE(kind, nullptr) << type;
        EXPECT_EQ(kind->type, type);
        plat::RefPtr<EnemyObj> enemy(EnemyKinds::create(type));
        ASSERT_NE(enemy.get(), nullptr) << kind->name;
        EXPECT_TRUE(classes.insert(typeid(*enemy).name()).second)
            << kind->name << " makes another kind's class";
    }
    for (const int unknown : {-1, EnemyKinds::count()}) {
        EXPECT_EQ(EnemyKinds::find(unknown), nullptr);
        EXPECT_EQ(EnemyKinds::create(unknown), nullptr);
    }
}
