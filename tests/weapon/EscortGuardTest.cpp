/*
 * Checks the two guards that escort the player: the attack guard, which fires at enemies, and the
 * defend guard, which blocks enemy shots. The fixture puts a player at a fixed point; a test then
 * adds a guard and drives it, either by move() or checkCollide() alone or by whole frames through
 * step(). Both guards follow when outside a box around the player and stop on entering it. Both
 * also spend charges, turn inactive when these run out and come back after a rest.
 */
#include "WeaponFixture.h"

#include "base/VkValue.h"
#include "enemy/EnemyObj.h"
#include "engine/spritex/VkSpriteX.h"
#include "player/PlayerPlane.h"
#include "weapon/AngleShot.h"
#include "weapon/AttackGuard.h"
#include "weapon/DefendGuard.h"
#include "weapon/MomChildBullet.h"

#include <cmath>
#include <functional>

namespace {

using weapontest::kDt;

const plat::Vec2 kPlayer(240, 300);

class EscortTest : public weapontest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        addPlayer(kPlayer);
    }
    template <class T> T* addGuard(T* guard) {
        layer->addChild(guard);
        return guard;
    }
    EnemyObj* addEnemyAt(float x, float y) {
        EnemyObj* enemy = EnemyObj::create();
        enemy->setPosition(x, y);
        layer->addEnemy(enemy);
        return enemy;
    }
    AngleShot* addEnemyShotAt(const plat::Vec2& p, const std::string& look = "700009") {
        AngleShot* shot = AngleShot::create();
        shot->setPosition(p);
        layer->addEnemyShot(shot);
        // Speed 0 keeps the shot where the test puts it, so a hit depends on the guard's position
        // alone.
        shot->setSpeed(0);
        shot->setSprite(look, 0);
        return shot;
    }
};

TEST_F(EscortTest, GuardsStartBesideThePlayer) {
    EXPECT_EQ(addGuard(AttackGuard::create())->getPosition(), kPlayer + plat::Vec2(50, 0));
    EXPECT_EQ(addGuard(DefendGuard::create())->getPosition(), kPlayer + plat::Vec2(30, 20));
}

// A guard outside its box flies back with steps growing 0.1 unit per frame and stops dead on entering it.
TEST_F(EscortTest, FollowingStepsGrowAndStopAtTheBox) {
    // The step count follows from the growing steps: after n of them the guard has covered 0.05 *
    // n * (n + 1) units. 62 steps give 195.3 and 63 give 201.6, so 200 units take 63. The second
    // row starts 0.05 outside the edge at 60, and its first step of 0.1 brings it in.
    const struct {
        const char* name;
        std::function<EscortGuard*()> make;
        plat::Vec2 start;
        int steps;
    } cases[] = {
        {"attack guard 200 units right of its box", [] { return AttackGuard::create(); },
         kPlayer + plat::Vec2(260, 0), 63},
        {"attack guard just outside", [] { return AttackGuard::create(); }, kPlayer + plat::Vec2(60.05f, 0),
         1},
        {"defend guard 200 units below its box", [] { return DefendGuard::create(); },
         kPlayer + plat::Vec2(0, -170), 63},
        {"defend guard 200 units left of its box", [] { return DefendGuard::create(); },
         kPlayer + plat::Vec2(-245, 30), 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EscortGuard* guard = addGuard(c.make());
        guard->setPosition(c.start);
        // This call only notices that the guard is out of its box; motion starts with the next
        // one.
        guard->move();
        EXPECT_TRUE(guard->following);
        EXPECT_EQ(guard->getPosition(), c.start) << "the frame it notices, it does not move";
        int steps = 0;
        plat::Vec2 last = guard->getPosition();
        while (guard->following && steps < 500) {
            guard->move();
            // The call that finds the guard inside clears the flag without moving, so it is not
            // counted as a step.
            if (!guard->following) break;
            ++steps;
            const float stepLength = (guard->getPosition() - last).length();
            if (steps <= 3) {
                EXPECT_NEAR(stepLength, 0.1f * steps, 1e-4);
            }
            last = guard->getPosition();
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(guard->isNearPlayer());
        EXPECT_EQ(guard->moveSpeed, 0);
        EXPECT_EQ(guard->getPosition(), last) << "the frame it arrives, it does not move";
        guard->removeFromParent();
    }
}

TEST_F(EscortTest, IdleDriftGlidesToAStopThenTurns) {
    // A fixed seed makes the drift's random angles repeat from run to run, and with them the
    // comparison of two angles below.
    srand48(11);
    DefendGuard* guard = addGuard(DefendGuard::create());
    // A box large enough that a whole glide (about 50 units) stays inside it.
    guard->stationWidth = guard->stationHeight = 1000;
    guard->setPosition(kPlayer + plat::Vec2(400, 500));
    ASSERT_TRUE(guard->isNearPlayer());
    plat::Vec2 last = guard->getPosition();
    // The lambda makes the first move and returns the angle it chose, so the distance check after
    // it measures that same move.
    const float firstAngle = [&] {
        guard->move();
        return guard->moveAngle;
    }();
    EXPECT_NEAR((guard->getPosition() - last).length(), 0.99f, 1e-4);
    // These 99 moves with the one above make 100, after which the speed has run down to nearly
    // zero. The move after that picks a new angle and starts again at 0.99.
    for (int i = 1; i < 100; ++i) {
        last = guard->getPosition();
        guard->move();
        ASSERT_FALSE(guard->following) << i;
        EXPECT_EQ(guard->moveAngle, firstAngle);
    }
    EXPECT_LE(guard->moveSpeed, 0.0001f);
    guard->move();
    EXPECT_NE(guard->moveAngle, firstAngle);
    EXPECT_NEAR(guard->moveSpeed, 0.99f, 1e-5);
}

TEST_F(EscortTest, AttackGuardFirstShot) {
    EnemyObj* first = addEnemyAt(100, 700);
    addEnemyAt(300, 350);
    AttackGuard* guard = addGuard(AttackGuard::create());
    int frames = 0;
    while (layer->getPlayerShotList().empty() && frames < 100) {
        step(guard);
        ++frames;
    }
    // 0.2 s after entering, at the enemy added first even though the other is closer.
    EXPECT_EQ(frames, 12);
    ASSERT_EQ(layer->getPlayerShotList().size(), 1u);
    auto* shot = dynamic_cast<AngleShot*>(layer->getPlayerShotList()[0].get());
    ASSERT_NE(shot, nullptr);
    // The shot leaves 20 units above the guard, but its angle is worked out from the guard's own
    // position, not from that point.
    const plat::Vec2 from = guard->getPosition();
    EXPECT_EQ(shot->getPosition(), from + plat::Vec2(0, 20));
    EXPECT_FLOAT_EQ(shot->getAngle(),
                    std::atan2(first->getPositionY() - from.y, first->getPositionX() - from.x));
    EXPECT_EQ(shot->getDamage()->getValue(), 5);
    EXPECT_EQ(shot->getScale(), 0.5f);
    EXPECT_EQ(shot->getSpeed(), 600);
    EXPECT_NE(shot->getSprite(), nullptr);
    EXPECT_EQ(guard->charges, 79);
}

TEST_F(EscortTest, AttackGuardRestsSevenSecondsAfterEightyShots) {
    addEnemyAt(240, 700);
    AttackGuard* guard = addGuard(AttackGuard::create());
    // At one shot per 12 frames, 80 shots take 960 frames and use up the charges. The rest lasts
    // 420 frames, 7 s at 60 a second, so the guard must still be inactive after 419.
    step(guard, 12 * 80);
    EXPECT_EQ(layer->getPlayerShotList().size(), 80u);
    EXPECT_FALSE(guard->active);
    EXPECT_EQ(guard->getSprite()->getAction(), 1);
    step(guard, 419);
    EXPECT_FALSE(guard->active);
    step(guard);
    EXPECT_TRUE(guard->active);
    EXPECT_EQ(guard->charges, 80);
    EXPECT_EQ(guard->getSprite()->getAction(), 0);
    EXPECT_EQ(layer->getPlayerShotList().size(), 80u);
    step(guard, 12);
    EXPECT_EQ(layer->getPlayerShotList().size(), 81u);
}

TEST_F(EscortTest, AttackGuardHoldsFireWithoutEnemies) {
    AttackGuard* guard = addGuard(AttackGuard::create());
    // At 12 frames a shot, 300 frames leave time for 25, so an empty list means that it held fire.
    step(guard, 300);
    EXPECT_TRUE(layer->getPlayerShotList().empty());
    EXPECT_EQ(guard->charges, 80);
    EXPECT_TRUE(guard->active);
}

TEST_F(EscortTest, AttackGuardHoldsFireWhileTheWitchIsDying) {
    addEnemyAt(240, 700);
    AttackGuard* guard = addGuard(AttackGuard::create());
    layer->getPlayer()->beKilled();
    step(guard, 60);
    EXPECT_TRUE(layer->getPlayerShotList().empty());
    EXPECT_EQ(guard->charges, 80);
}

TEST_F(EscortTest, DefendGuardBlocksTwelveShotsAndRecoversAfterEightSeconds) {
    DefendGuard* guard = addGuard(DefendGuard::create());
    std::vector<AngleShot*> shots;
    for (int i = 0; i < 12; ++i)
        shots.push_back(addEnemyShotAt(guard->getPosition() + plat::Vec2(float(i % 3), 0)));
    // A single check blocks the whole dozen: running out of charges does not stop it midway, so 10
    // - 12 leaves -2.
    guard->checkCollide();
    for (AngleShot* s : shots)
        EXPECT_TRUE(s->getIsDead());
    EXPECT_EQ(guard->charges, -2);
    EXPECT_FALSE(guard->active);
    EXPECT_EQ(guard->timer, 8);
    EXPECT_EQ(guard->getSprite()->getAction(), 1);
    // Recovering, it lets shots through, even one that sits on it.
    AngleShot* passing = addEnemyShotAt(guard->getPosition());
    // The rest of 8 s is 480 frames, so 479 are run first. The shot is put back on the guard
    // before each one in case the guard has moved.
    for (int i = 0; i < 479; ++i) {
        passing->setPosition(guard->getPosition());
        step(guard);
    }
    EXPECT_FALSE(passing->getIsDead());
    EXPECT_FALSE(guard->active);
    step(guard);
    EXPECT_TRUE(guard->active);
    EXPECT_EQ(guard->charges, 10);
    EXPECT_EQ(guard->getSprite()->getAction(), 0);
    passing->setPosition(guard->getPosition());
    step(guard);
    EXPECT_TRUE(passing->getIsDead());
    EXPECT_EQ(guard->charges, 9);
}

TEST_F(EscortTest, DefendGuardPassesWideShotsAndSkipsDeadOnes) {
    // The two sprites differ in the fourth value, 25 against 26, and sit on either side of the
    // limit for being blocked.
    weapontest::registerSprite("test-w25", 1, 1, 25, 4);
    weapontest::registerSprite("test-w26", 1, 1, 26, 4);
    DefendGuard* guard = addGuard(DefendGuard::create());
    // Touching and being blocked are separate: a dead shot still overlaps, so collideBullet() is
    // true for it, but checkCollide() passes over it and no charge is spent.
    const struct {
        const char* look;
        bool dead, touches, blocked;
    } cases[] = {
        {"test-w25", false, true, true}, {"test-w26", false, false, false}, {"700009", true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        AngleShot* shot = addEnemyShotAt(guard->getPosition(), c.look);
        shot->setIsDead(c.dead);
        const int before = guard->charges;
        EXPECT_EQ(guard->collideBullet(shot), c.touches);
        guard->checkCollide();
        EXPECT_EQ(guard->charges, before - (c.blocked ? 1 : 0));
        EXPECT_EQ(shot->getIsDead(), c.dead || c.blocked);
    }
    AngleShot* away = addEnemyShotAt(guard->getPosition() + plat::Vec2(26, 0));
    EXPECT_FALSE(guard->collideBullet(away));
}

// A blocked splitting shot bursts into its rings once, even when it reaches its bottom line in the same
// frame.
TEST_F(EscortTest, BlockedMomChildBulletBurstsOnce) {
    DefendGuard* guard = addGuard(DefendGuard::create());
    MomChildBullet* mom = MomChildBullet::create();
    mom->setPosition(guard->getPosition());
    layer->addEnemyShot(mom);
    mom->setSprite("700007", 0);
    // The line at 1000 is far above the shot, so the shot already counts as having reached its
    // bottom.
    mom->setBottomLine(1000);
    step(guard);
    EXPECT_TRUE(mom->getIsDead());
    EXPECT_EQ(guard->charges, 9);
    EXPECT_EQ(layer->getEnemyShotList().size(), 64u);
    // The dead shot is updated by hand; the count must stay at 64, or it has burst a second time.
    mom->doUpdate(kDt);
    EXPECT_EQ(layer->getEnemyShotList().size(), 64u);
}

} // namespace
