/*
 * Checks how the kinds of shot fly, turn, burst and end. Shots are placed on the battle layer, or
 * stand alone where their position is all that counts, and are stepped by hand, one step being a
 * frame of 1/60 s. Such a step only marks a shot dead; taking it out of its parent and its list
 * belongs to the parent's frame update, which two tests run through a plain node and through the
 * main loop. The later tests cover target choice, explosions and the collision shape.
 */
#include "WeaponFixture.h"

#include "base/VkValue.h"
#include "enemy/EnemyObj.h"
#include "engine/spritex/VkSpriteX.h"
#include "weapon/AngleShot.h"
#include "weapon/Bullet.h"
#include "weapon/DispersionBullet.h"
#include "weapon/GyralBullet.h"
#include "weapon/LaserBullet.h"
#include "weapon/MomChildBullet.h"
#include "weapon/PumpkinBomb.h"
#include "weapon/TrackMissile.h"
#include "weapon/bulletBomb.h"

#include "plat/Director.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

using weapontest::kDt;

class ShotTest : public weapontest::BattleFixture {
protected:
    // Puts a shot on the battle layer at p (the kinds with their own look load it on entering).
    template <class T> T* place(T* shot, const plat::Vec2& p, bool enemySide = false) {
        // The position is set before the shot is added, so whatever runs on entering already finds
        // it at p. The returned pointer is borrowed from the layer.
        shot->setPosition(p);
        if (enemySide)
            layer->addEnemyShot(shot);
        else
            layer->addPlayerShot(shot);
        return shot;
    }
    // Enemies have to be on the layer, because that is where a missile finds its targets.
    EnemyObj* addEnemyAt(float x, float y) {
        EnemyObj* enemy = EnemyObj::create();
        enemy->setPosition(x, y);
        layer->addEnemy(enemy);
        return enemy;
    }
};

// The expected x and y are the place reached after the given number of frames, not the distance
// flown.
struct MotionCase {
    const char* name;
    std::function<ShotNode*()> make;
    int frames;
    float x, y;
};

// Every kind from (240, 400), stepped frame by frame: the laws of motion and the order of accelerating and
// moving.
TEST_F(ShotTest, EachKindMovesByItsLaw) {
    const MotionCase cases[] = {
        {"AngleShot accelerates before it moves",
         [] {
             // Starts with speed 30, so two frames move it by 40/60 and 50/60, 1.5 units in all.
             // Moving before accelerating would give (30 + 40) / 60, about 1.17.
             AngleShot* s = AngleShot::create();
             s->setAngle(0);
             s->setAcceleration(10);
             return s;
         },
         2, 240 + 40.0f / 60 + 50.0f / 60, 400},
        {"AngleShot straight down",
         [] {
             AngleShot* s = AngleShot::create();
             // 4.71 is a little short of three quarters of a turn, so the shot drifts left by
             // about 0.024 on its way 10 units down; the expected x includes that drift.
             s->setAngle(4.71f);
             s->setSpeed(200);
             return s;
         },
         3, float(240 + 3 * (200 * std::cos(4.71) / 60)), float(400 + 3 * (200 * std::sin(4.71) / 60))},
        {"Bullet", [] { return Bullet::create(); }, 3, 240, 400 + 3 * 800.0f / 60},
        {"LaserBullet", [] { return LaserBullet::create(); }, 3, 240, 400 + 3 * 1000.0f / 60},
        {"DispersionBullet starts at 60 and gains 10 a frame",
         [] {
             // The first frame already flies at 70 and the second at 80, so it climbs 150 / 60 =
             // 2.5 units.
             DispersionBullet* s = DispersionBullet::create();
             s->setAngle(1.5707964f);
             return s;
         },
         2, 240, 400 + (70 + 80) / 60.0f},
        {"PumpkinBomb climbs from 10 gaining 20 a frame", [] { return PumpkinBomb::create(); }, 2, 240,
         400 + (30 + 50) / 60.0f},
        {"MomChildBullet falls at its velocity",
         [] {
             MomChildBullet* s = MomChildBullet::create();
             // A positive second component means falling: 100 units a second take it 5 units down
             // in three frames, while x gains 1.5.
             s->setVelocity(30, 100);
             return s;
         },
         3, 240 + 3 * 30 / 60.0f, 400 - 3 * 100 / 60.0f},
        {"TrackMissile without a target keeps heading up", [] { return TrackMissile::create(); }, 2,
         float(240 + 2 * (300 * std::cos(1.57) / 60)), float(400 + 2 * (300 * std::sin(1.57) / 60))},
        {"GyralBullet outward",
         [] {
             GyralBullet* s = GyralBullet::create();
             s->setAngle(1.5707964f);
             s->setSpeed(190);
             // Must not show while the bullet flies outward: both frames move it by the same
             // 190/60.
             s->setAcceleration(6);
             return s;
         },
         2, 240, 400 + 2 * 190 / 60.0f},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShotNode* shot = place(c.make(), {240, 400});
        step(shot, c.frames);
        EXPECT_NEAR(shot->getPositionX(), c.x, 2e-3);
        EXPECT_NEAR(shot->getPositionY(), c.y, 2e-3);
        EXPECT_FALSE(shot->getIsDead());
    }
}

// Bullet and LaserBullet report a speed of 0 although they climb at 800 and 1000 units a second in
// the test above, so their motion does not come from this value.
TEST_F(ShotTest, CreationValuesOfTheKinds) {
    struct Row {
        ShotNode* shot;
        float speed, acceleration, damage;
    } rows[] = {{AngleShot::create(), 30, 0, 2},         {Bullet::create(), 0, 0, 2},
                {DispersionBullet::create(), 60, 10, 2}, {LaserBullet::create(), 0, 0, 20},
                {PumpkinBomb::create(), 10, 20, 8},      {GyralBullet::create(), 0, 0, 2},
                {MomChildBullet::create(), 0, 0, 2},     {TrackMissile::create(), 300, 0, 5}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.shot->getSpeed(), r.speed);
        EXPECT_EQ(r.shot->getAcceleration(), r.acceleration);
        EXPECT_EQ(r.shot->getDamage()->getValue(), r.damage);
    }
}

// 10 units beyond an edge a shot is still in; a hundredth further it is gone.
TEST_F(ShotTest, OffCanvasEdgesAreTenUnitsOut) {
    const struct {
        float x, y;
        bool dead;
    } cases[] = {{-10, 400, false}, {-10.01f, 400, true}, {490, 400, false}, {490.01f, 400, true},
                 {240, -10, false}, {240, -10.01f, true}, {240, 867, false}, {240, 867.01f, true}};
    for (const auto& c : cases) {
        AngleShot* shot = AngleShot::create();
        // Without speed the position alone decides. No parent is needed, since doUpdate marks the
        // shot dead by itself.
        shot->setSpeed(0);
        shot->setPosition(c.x, c.y);
        shot->doUpdate(kDt);
        EXPECT_EQ(shot->getIsDead(), c.dead) << c.x << ", " << c.y;
    }
}

// A shot that flies off is removed by its parent's frame update; a minimal parent is enough.
TEST_F(ShotTest, AShotThatLeavesTheCanvasIsRemovedByItsParent) {
    // The plain node is what holds the shot here. Once it is removed the pointer may no longer be
    // valid, so the loop asks the parent for its child count and does not touch the shot.
    plat::RefPtr<plat::Node> parent(plat::Node::create());
    AngleShot* shot = AngleShot::create();
    shot->setPosition(5, 400);
    shot->setAngle(3.1415927f);
    shot->setSpeed(600);
    parent->addChild(shot);
    int frames = 0;
    while (parent->getChildrenCount() > 0 && frames < 10) {
        parent->update(kDt);
        ++frames;
    }
    EXPECT_EQ(parent->getChildrenCount(), 0);
    // 15 units past the edge after two steps of 10; dead at the start of the third step, removed at its end.
    EXPECT_EQ(frames, 3);
}

// In a running battle the layer's frame removes the shot from the scene and from its list.
TEST_F(ShotTest, AShotThatLeavesTheBattleIsDroppedFromTheLayerAndItsList) {
    // The extra reference keeps the shot alive after the layer has dropped it, so that its state
    // can still be read below.
    plat::RefPtr<AngleShot> shot(place(AngleShot::create(), {240, 5}, true));
    shot->setAngle(4.71f);
    shot->setSpeed(600);
    // At 10 units a frame from y 5 the shot is at -15 after two frames and is found outside in the
    // third; five frames leave room for its removal.
    for (int i = 0; i < 5; ++i)
        plat::Director::getInstance().mainLoop(kDt);
    EXPECT_TRUE(shot->getIsDead());
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_TRUE(layer->getEnemyShotList().empty());
}

// The bullet falls by 190/60, about 3.17 units a frame: it is at 200.5 after 63 frames and at
// 197.3 after 64. The next frame turns it and still moves it down, to about 194.2.
TEST_F(ShotTest, GyralBulletFiredDownTurnsBackAndLeavesThroughTheTop) {
    GyralBullet* shot = place(GyralBullet::create(), {240, 400}, true);
    shot->setAngle(4.71f);
    shot->setSpeed(190);
    shot->setAcceleration(6);
    int frames = 0;
    while (!shot->isReturning() && frames < 1000) {
        step(shot);
        ++frames;
    }
    ASSERT_TRUE(shot->isReturning());
    // It turns in the frame that starts below y 200 and has flown one step further since.
    EXPECT_LT(shot->getPositionY(), 200 - 3.1f);
    EXPECT_GE(shot->getPositionY(), 200 - 2 * 3.2f);
    int returningFrames = 0;
    while (shot->getSpeed() >= 0 && returningFrames < 1000) {
        step(shot);
        ++returningFrames;
    }
    // On the way back the speed drops by 6 a frame: 190 - 31 * 6 = 4, then 190 - 32 * 6 = -2. From
    // there the negative speed along a downward heading carries the bullet up.
    EXPECT_EQ(returningFrames, 32);
    EXPECT_NEAR(shot->getSpeed(), -2, 1e-3);
    while (!shot->getIsDead() && frames < 5000) {
        step(shot);
        ++frames;
    }
    EXPECT_TRUE(shot->getIsDead());
    EXPECT_GE(shot->getPositionY(), plat::kCanvasHeight + 20);
}

// Nothing flies for ever: a spinning shot fired upward never meets its turning rule, a missile flying
// sideways never leaves through the top or bottom.
TEST_F(ShotTest, ShotsWithoutAnEndingRuleAreRemovedFarOutside) {
    // Fired upward from 400, it never sinks below y 200, where the turn is triggered.
    GyralBullet* up = place(GyralBullet::create(), {240, 400}, true);
    up->setAngle(1.5707964f);
    up->setSpeed(190);
    // With no enemy on the layer the missile keeps the heading it is given.
    TrackMissile* sideways = place(TrackMissile::create(), {240, 400});
    sideways->setAngle(0);
    for (ShotNode* shot : {static_cast<ShotNode*>(up), static_cast<ShotNode*>(sideways)}) {
        int frames = 0;
        while (!shot->getIsDead() && frames < 3000) {
            step(shot);
            ++frames;
        }
        EXPECT_TRUE(shot->getIsDead());
        const plat::Vec2 p = shot->getPosition();
        // The bottom edge is left out because neither of the two flies downward.
        const bool farOut = p.x < -100 || p.x > plat::kCanvasWidth + 100 || p.y > plat::kCanvasHeight + 100;
        EXPECT_TRUE(farOut) << p.x << ", " << p.y;
        // At 5 units a frame the missile needs about 68 frames to get 100 units past the side; the
        // bullet, at 3.17, needs about 176 to get as far past the top.
        EXPECT_LT(frames, 400);
    }
}

TEST_F(ShotTest, MomChildBulletBurstsAtItsBottomLineIntoThreeRings) {
    MomChildBullet* mom = place(MomChildBullet::create(), {240, 700}, true);
    mom->setBottomLine(300);
    // The 400 units down to this line take about 240 frames, a fall of 100 units a second without
    // any call to setVelocity. The bullet must still be whole after 239 frames, and the three
    // after that leave room for rounding.
    step(mom, 239);
    EXPECT_FALSE(mom->getIsDead());
    EXPECT_EQ(layer->getEnemyShotList().size(), 1u);
    step(mom, 3);
    EXPECT_TRUE(mom->getIsDead());
    auto& shots = layer->getEnemyShotList();
    // The dead mother stays in the list at index 0, with 3 * 21 = 63 ring shots behind her, which
    // is why the loop below starts at 1.
    ASSERT_EQ(shots.size(), 64u);
    EXPECT_TRUE(layer->getPlayerShotList().empty());
    std::map<float, std::set<float>> angleBySpeed;
    for (size_t i = 1; i < shots.size(); ++i) {
        auto* ring = dynamic_cast<AngleShot*>(shots[i].get());
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->getParent(), layer.get());
        EXPECT_NEAR(ring->getPositionY(), 300, 2);
        // A set drops repeated angles, so 21 entries for a speed also show that no two shots of
        // that ring share a heading.
        angleBySpeed[ring->getSpeed()].insert(ring->getAngle());
        ASSERT_NE(ring->getSprite(), nullptr);
        EXPECT_EQ(ring->getSprite()->getAction(), 0);
    }
    ASSERT_EQ(angleBySpeed.size(), 3u);
    for (float speed : {80.0f, 110.0f, 140.0f}) {
        ASSERT_EQ(angleBySpeed[speed].size(), 21u) << speed;
        EXPECT_EQ(*angleBySpeed[speed].begin(), 0.0f);
        // The 21 angles span 0 to 6.0, which is what 20 equal steps of 0.3 rad give. The last one
        // is compared with a tolerance for rounding.
        EXPECT_NEAR(*angleBySpeed[speed].rbegin(), 6.0f, 1e-5);
    }
}

// A dead shot does nothing more: a second explode leaves no second burst or explosion.
TEST_F(ShotTest, ExplodeOnADeadShotDoesNothing) {
    const struct {
        const char* name;
        std::function<ShotNode*()> make;
        size_t newShots, newEffects;
    } cases[] = {
        {"MomChildBullet", [] { return MomChildBullet::create(); }, 63, 0},
        {"PumpkinBomb", [] { return PumpkinBomb::create(); }, 0, 1},
        {"TrackMissile", [] { return TrackMissile::create(); }, 0, 1},
        {"AngleShot", [] { return AngleShot::create(); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShotNode* shot = place(c.make(), {240, 500}, true);
        // The cases share one layer, so only the growth since this point is compared.
        const size_t shots = layer->getEnemyShotList().size();
        const size_t effects = layer->getEffectList().size();
        shot->explode();
        EXPECT_TRUE(shot->getIsDead());
        // The counts are taken after both calls: a second burst would show as 126 new shots for
        // the MomChildBullet instead of 63.
        shot->explode();
        EXPECT_EQ(layer->getEnemyShotList().size() - shots, c.newShots);
        EXPECT_EQ(layer->getEffectList().size() - effects, c.newEffects);
    }
}

TEST_F(ShotTest, PumpkinBombExplosionIsTurnedAndFaster) {
    PumpkinBomb* bomb = place(PumpkinBomb::create(), {200, 500});
    bomb->explode();
    ASSERT_EQ(layer->getEffectList().size(), 1u);
    auto* blast = dynamic_cast<bulletBomb*>(layer->getEffectList()[0].get());
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getSpriteId(), "120003");
    EXPECT_EQ(blast->getPosition(), plat::Vec2(200, 500));
    // A negative scale mirrors both axes, which looks the same as a half turn at size 0.4.
    EXPECT_EQ(blast->getScale(), -0.4f);
    ASSERT_NE(blast->getSprite(), nullptr);
    EXPECT_EQ(blast->getSprite()->getFrameFrequency(), 22);
}

// The enemy is straight to the right, so with the aim offset at zero the wanted heading is 0 and
// the missile turns from 1.0 to 0.8 to 0.6. Since 0.03 s is 1.8 frames, a retarget falls in every
// second frame.
TEST_F(ShotTest, TrackMissileTurnsAtMostAFifthOfARadianPerRetarget) {
    addEnemyAt(400, 300);
    TrackMissile* missile = place(TrackMissile::create(), {240, 300});
    missile->setAimOffset(0, 0);
    missile->setAngle(1.0f);
    step(missile);
    EXPECT_NEAR(missile->getAngle(), 0.8f, 1e-6);
    step(missile);
    EXPECT_NEAR(missile->getAngle(), 0.8f, 1e-6) << "the next retarget is 0.03 s later";
    step(missile);
    EXPECT_NEAR(missile->getAngle(), 0.6f, 1e-6);

    TrackMissile* close = place(TrackMissile::create(), {240, 300});
    close->setAimOffset(0, 0);
    // 0.15 rad is less than one turning step, so the heading is left alone: it neither snaps onto
    // the target nor swings past it.
    close->setAngle(0.15f);
    step(close);
    EXPECT_NEAR(close->getAngle(), 0.15f, 1e-6);
}

TEST_F(ShotTest, TrackMissileTurnsTheShortWayAcrossTheHalfTurn) {
    // Target to the lower left (about -2.9 rad) while heading 2.9 rad: turning up through pi is shorter.
    addEnemyAt(40, 280);
    TrackMissile* missile = place(TrackMissile::create(), {240, 300});
    missile->setAimOffset(0, 0);
    // The target lies along atan2(-20, -200), about -3.04 rad. From 3.0 that is 0.24 rad going up
    // through pi but 6.04 going down. One step up gives 3.2, which is brought back into range by
    // subtracting 6.28.
    missile->setAngle(3.0f);
    step(missile);
    EXPECT_NEAR(missile->getAngle(), 3.2f - 6.28f, 1e-5);
}

// With no enemy on the layer findAim reports false and leaves the target null. Otherwise the
// smallest y wins, so 300.2 is taken over 300.7.
TEST_F(ShotTest, FindAimTakesTheLowestEnemyAndALaterOneOnATie) {
    TrackMissile* missile = place(TrackMissile::create(), {240, 100});
    EXPECT_FALSE(missile->findAim());
    EXPECT_EQ(missile->getTarget(), nullptr);
    addEnemyAt(100, 300.7f);
    EnemyObj* lower = addEnemyAt(300, 300.2f);
    ASSERT_TRUE(missile->findAim());
    EXPECT_EQ(missile->getTarget(), lower);
    // This enemy is 190 units to the side of the missile and the earlier one only 60, yet it wins
    // at equal height: sideways distance plays no part, and the enemy added last is taken.
    EnemyObj* tie = addEnemyAt(50, 300.2f);
    ASSERT_TRUE(missile->findAim());
    EXPECT_EQ(missile->getTarget(), tie);
}

TEST_F(ShotTest, BulletBombEndsOnItsFinalFrameOrAtOnceWithoutALook) {
    // A look whose first frame is also its final one, so the explosion can end in its very first
    // step.
    weapontest::registerSprite("test-single", 1, 1, 0, 0);
    const struct {
        const char* id;
        bool deadAfterFirstStep;
    } cases[] = {{"test-single", true}, {"no-such-look", true}, {"120002", false}};
    for (const auto& c : cases) {
        bulletBomb* blast = bulletBomb::create(c.id);
        layer->addEffect(blast);
        blast->doUpdate(kDt);
        EXPECT_EQ(blast->getIsDead(), c.deadAfterFirstStep) << c.id;
    }
    // A fresh explosion, because the one in the table has already had a step and would spoil the
    // count.
    bulletBomb* blast = bulletBomb::create("120002");
    layer->addEffect(blast);
    int frames = 0;
    while (!blast->getIsDead() && frames < 100) {
        step(blast);
        ++frames;
    }
    EXPECT_TRUE(blast->getIsDead());
    // Three frames at 24 per second: the final one shows after two frame steps, about 5 game frames.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
}

// Without a sprite the shot collides as a point: a rectangle of no size at its exact position,
// fractions kept. With one, the 10 by 10 look is centred on that position.
TEST_F(ShotTest, CollisionShapeIsTheLookRectangleOrAPoint) {
    AngleShot* shot = place(AngleShot::create(), {100.5f, 200.25f});
    plat::Rect point = shot->getCollisionRect();
    EXPECT_EQ(point, plat::Rect(100.5f, 200.25f, 0, 0));
    shot->setSprite("700009", 0);
    const plat::Rect rect = shot->getCollisionRect();
    EXPECT_EQ(rect.size, plat::Size(10, 10));
    // The middle is worked out from an edge and half the width, so a little rounding is allowed
    // for.
    EXPECT_NEAR(rect.getMidX(), 100.5f, 0.01f);
    EXPECT_EQ(shot->getCollisionWidth(), 10);
}

} // namespace
