/*
 * Pins down the firing rhythm, shot positions, headings and speeds of guns on both sides of the
 * battle. Each test mounts a gun on an owner node, or hangs the laser on the player, steps it by
 * hand and reads the shots it has put into the battle layer's two lists. Expected frame numbers
 * are therefore counts of steps of 1/60 s. Running a gun does not move its shots, so they can
 * still be checked at the muzzle many frames later. A table test covers counts and intervals; the
 * others look at one gun each in detail.
 */
#include "WeaponFixture.h"

#include "base/VkValue.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "player/PlayerPlane.h"
#include "weapon/AngelShotEmitter.h"
#include "weapon/AngleShot.h"
#include "weapon/Bullet.h"
#include "weapon/DartleEmitter.h"
#include "weapon/DisorderGun.h"
#include "weapon/DispersionBullet.h"
#include "weapon/DispersonEmitter.h"
#include "weapon/DispersonGun.h"
#include "weapon/GyralBullet.h"
#include "weapon/LaserBullet.h"
#include "weapon/LaserEmitter.h"
#include "weapon/MomChildBullet.h"
#include "weapon/PumpkinBomb.h"
#include "weapon/PumpkinEmitter.h"
#include "weapon/RhombusEmitter.h"
#include "weapon/ScatterGun.h"
#include "weapon/SingleEmitter.h"
#include "weapon/TrackMissile.h"
#include "weapon/TrackShotEmitter.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace {

using weapontest::kDt;

// The player stands 500 units straight below the owner, so an aimed shot leaves the vertical only
// through the gun's own offset: from (-25, -90) the aim is atan2(-410, 25), about -1.51 rad.
const plat::Vec2 kOwner(240, 600);
const plat::Vec2 kPlayer(240, 100);

// The helpers are public because the table's lambdas reach them through a GunTest reference, and a
// protected member is not accessible that way from the class TEST_F derives.
class GunTest : public weapontest::BattleFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the player is added to the battle it prepares.
        BattleFixture::SetUp();
        addPlayer(kPlayer);
    }

public:
    // A gun on an owner node at kOwner, at the given offset.
    template <class T> T* mount(T* gun, const plat::Vec2& offset = {}) {
        // Each call adds another owner, so the member ends up as the parent of the gun mounted
        // last. The offset is relative to it: (0, 50) puts a gun at (240, 650).
        owner = addOwner(kOwner);
        gun->setPosition(offset);
        owner->addChild(gun);
        return gun;
    }
    // Both lists are counted, so the same run serves player guns and enemy guns.
    size_t shotCount() const { return layer->getPlayerShotList().size() + layer->getEnemyShotList().size(); }
    // Steps the gun one frame at a time and returns the frames (1 = the first) in which shots appeared, with
    // how many.
    std::vector<std::pair<int, int>> run(Weapon* gun, int frames, bool secondStep = false) {
        std::vector<std::pair<int, int>> volleys;
        for (int f = 1; f <= frames; ++f) {
            // The count is compared around a single step, so shots left from before the run do not
            // matter. Frame numbers start at 1 in each call, not at the gun's creation.
            const size_t before = shotCount();
            if (secondStep)
                gun->doUpdate2(kDt);
            else
                step(gun);
            if (shotCount() > before) volleys.emplace_back(f, int(shotCount() - before));
        }
        return volleys;
    }
    // Keeps the list order, which the tests rely on as the order of firing. The pointers are
    // borrowed: the lists hold the shots, and clearing a list can end them.
    std::vector<ShotNode*> shots(bool enemySide) const {
        std::vector<ShotNode*> out;
        for (const auto& s : enemySide ? layer->getEnemyShotList() : layer->getPlayerShotList())
            out.push_back(s.get());
        return out;
    }

    plat::Node* owner = nullptr;
};

// One row of the pattern table. The last three values are checked only when totalShots is not 0,
// and a firing row needs enough frames for two volleys.
struct GunCase {
    const char* name;
    std::function<Weapon*(GunTest&)> make;
    // Selects doUpdate2 instead of the ordinary step, for guns whose firing is driven there.
    bool secondStep;
    int frames;
    int totalShots;
    int firstFrame, firstSize, secondFrame;
};

// Counts and intervals of every gun over a fixed run at 60 frames per second.
TEST_F(GunTest, EachGunFiresItsPattern) {
    const GunCase cases[] = {
        {"ScatterGun level 1: a pair every 0.15 s after 0.5 s",
         [](GunTest& t) {
             // Pairs fall in frames 30, 39, 48, 57 and 66, nine frames apart, which makes 10 shots
             // by frame 70.
             return t.mount(ScatterGun::create(), {0, 50});
         },
         false, 70, 10, 30, 2, 39},
        {"ScatterGun level 0 is silent",
         [](GunTest& t) {
             ScatterGun* g = t.mount(ScatterGun::create(), {0, 50});
             g->level = 0;
             return g;
         },
         false, 120, 0, 0, 0, 0},
        {"ScatterGun level 2 adds a pair every 0.05 s",
         [](GunTest& t) {
             ScatterGun* g = t.mount(ScatterGun::create(), {0, 50});
             // Frame 30 brings a stream pair and a sweep pair, hence 4 shots; frames 33 and 36 add
             // one sweep pair each, so there are 8 by frame 36.
             g->level = 2;
             return g;
         },
         false, 36, 8, 30, 4, 33},
        {"DispersonGun level 1: a fan at once, then every 2.5 s",
         [](GunTest& t) { return t.mount(DispersonGun::create()); }, true, 160, 12, 1, 6, 151},
        {"DispersonGun level 4 keeps the interval it had",
         [](GunTest& t) {
             DispersonGun* g = t.mount(DispersonGun::create());
             // Fans come in frames 1, 61 and 121, so the interval here is 60 frames, against 150
             // at level 1.
             g->level = 4;
             return g;
         },
         true, 130, 18, 1, 6, 61},
        {"DispersonGun level 0 is silent",
         [](GunTest& t) {
             DispersonGun* g = t.mount(DispersonGun::create());
             g->level = 0;
             return g;
         },
         true, 200, 0, 0, 0, 0},
        {"TrackShotEmitter level 3: six missiles every 2 s",
         [](GunTest& t) {
             TrackShotEmitter* g = t.mount(TrackShotEmitter::create());
             g->level = 3;
             return g;
         },
         true, 130, 12, 1, 6, 121},
        {"TrackShotEmitter level 5 keeps its pair count",
         [](GunTest& t) {
             TrackShotEmitter* g = t.mount(TrackShotEmitter::create());
             // On a fresh gun this level sends a single pair, where level 3 above sends three:
             // frames 1 and 121 give 2 + 2 shots.
             g->level = 5;
             return g;
         },
         true, 130, 4, 1, 2, 121},
        {"PumpkinEmitter level 0 never fires", [](GunTest& t) { return t.mount(PumpkinEmitter::create()); },
         false, 300, 0, 0, 0, 0},
        {"AngelShotEmitter (6, 0.03, 3.14, 0.2, 120, 110)",
         [](GunTest& t) {
             AngelShotEmitter* g = t.mount(AngelShotEmitter::create(), {-90, -30});
             // The first 120 shots fall in every second frame from 121 to 359. After the rest,
             // frames 720, 722 and 724 add three more, hence 123.
             g->setShotData(6, 0.03f, 3.14f, 0.2f, 120, 110);
             return g;
         },
         false, 725, 123, 121, 1, 123},
        {"DartleEmitter (3.5, 4): 4 shots 0.05 s apart after 4.0 s",
         [](GunTest& t) {
             DartleEmitter* g = t.mount(DartleEmitter::create(), {-25, -90});
             // 0.05 s is three frames, so the shots fall in frames 242, 245, 248 and 251.
             g->setShotData("700009", 3.5f, 4, 80, 10, 1.2f);
             return g;
         },
         false, 260, 4, 242, 1, 245},
        {"DisorderGun: first burst after 1.5 s, shots 0.08 s apart",
         [](GunTest& t) {
             DisorderGun* g = t.mount(DisorderGun::create(), {-170, -55});
             // 0.08 s is 4.8 frames, so a shot comes in every fifth frame: 94, 99, 104 and 109.
             g->setShotData("700009", 3, 70, 120, 0, 1.2f);
             return g;
         },
         false, 110, 4, 94, 1, 99},
        {"DispersonEmitter defaults: 4 rings of 26 after 5 s",
         [](GunTest& t) { return t.mount(DispersonEmitter::create()); }, false, 470, 104, 341, 26, 383},
        {"DispersonEmitter as the pudding's: fans of 3",
         [](GunTest& t) {
             DispersonEmitter* g = t.mount(DispersonEmitter::create());
             g->shotSpriteId = "700005";
             g->startAngle = 4.8f;
             g->endAngle = 5.4f;
             // This is the wait before the first burst: 2 s are 120 frames, and the first fan
             // follows 41 frames later, in 161. The same 41 frames show with the default 5 s (300,
             // then 341) and with 0.1 s (6, then 47).
             g->restTimer = 2;
             g->volleysPerBurst = g->volleysLeft = 2;
             g->restInterval = 3;
             g->shotSpeed = 120;
             g->shotScale = 0.4f;
             return g;
         },
         false, 210, 6, 161, 3, 203},
        {"DispersonEmitter fan that lands on its end angle keeps the last shot",
         [](GunTest& t) {
             DispersonEmitter* g = t.mount(DispersonEmitter::create());
             // Volleys of five come in frames 47 and 89. Losing the shot on the end angle would
             // leave four in each and a total of 8 instead of 10.
             g->endAngle = 1.0f;
             g->restTimer = 0.1f;
             return g;
         },
         false, 90, 10, 47, 5, 89},
        {"RhombusEmitter (3, 0.15, 15, 5, 150): 11 rows 0.65 s apart",
         [](GunTest& t) {
             RhombusEmitter* g = t.mount(RhombusEmitter::create(), {90, -30});
             // Rows come every 39 frames from 98 to 488. The first and the last hold one shot and
             // the nine between hold two: 1 + 9 * 2 + 1 = 20.
             g->setShotData(3, 0.15f, 15, 5, 150);
             return g;
         },
         false, 500, 20, 98, 1, 137},
        {"SingleEmitter waits for its owner", [](GunTest& t) { return t.mount(SingleEmitter::create()); },
         false, 300, 0, 0, 0, 0},
    };
    for (const GunCase& c : cases) {
        SCOPED_TRACE(c.name);
        layer->getPlayerShotList().clear();
        layer->getEnemyShotList().clear();
        Weapon* gun = c.make(*this);
        const auto volleys = run(gun, c.frames, c.secondStep);
        int total = 0;
        for (const auto& v : volleys)
            total += v.second;
        EXPECT_EQ(total, c.totalShots);
        // A silent gun records no volleys, so indexing them below would be out of range.
        if (c.totalShots == 0) continue;
        // A failed ASSERT leaves the whole test and not only this row, so the rows after it go
        // unchecked.
        ASSERT_GE(volleys.size(), 2u);
        EXPECT_EQ(volleys[0].first, c.firstFrame);
        EXPECT_EQ(volleys[0].second, c.firstSize);
        EXPECT_EQ(volleys[1].first, c.secondFrame);
    }
}

// At level 2, 57 frames hold ten sweep frames (30, 33 and so on to 57) and four stream frames (30,
// 39, 48, 57). That makes 20 + 8 = 28 shots in one list, where only the order within a frame tells
// the two kinds apart.
TEST_F(GunTest, ScatterGunStreamAndSweepOffsets) {
    ScatterGun* gun = mount(ScatterGun::create(), {0, 50});
    gun->level = 2;
    run(gun, 30 + 9 * 3);
    std::vector<float> stream, sweep;
    const auto all = shots(false);
    for (ShotNode* s : all) {
        ASSERT_NE(dynamic_cast<Bullet*>(s), nullptr);
        // The gun sits 50 above its owner and its shots start another 30 higher. The damage of 1
        // has to come from the gun, because a Bullet is created with 2.
        EXPECT_EQ(s->getPositionY(), kOwner.y + 80);
        EXPECT_EQ(s->getDamage()->getValue(), 1);
    }
    // Per volley frame: the stream pair first (when due), then the sweep pair.
    const float expectedStream[] = {-10, 10, 0, 0, 10, -10, -10, 10};
    // Each pair is mirrored about the owner's x. The sweep closes in from 31 units out, meets at 0
    // in its eighth volley and then crosses over, so the signs swap: (5, -5), (10, -10).
    const float expectedSweep[] = {-31, 31, -30, 30, -25, 25, -20, 20, -15, 15,
                                   -10, 10, -5,  5,  0,   0,  5,   -5, 10,  -10};
    size_t i = 0;
    int sweepIndex = 0, streamIndex = 0;
    ASSERT_EQ(all.size(), 28u);
    for (int frame = 30; frame <= 57; frame += 3) {
        // The stream is due in every third sweep frame. Its offset runs -10, 0, 10 and then starts
        // again at -10, which the fourth pair shows.
        if ((frame - 30) % 9 == 0) {
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(all[i++]->getPositionX() - kOwner.x, expectedStream[streamIndex++]) << frame;
        }
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(all[i++]->getPositionX() - kOwner.x, expectedSweep[sweepIndex++]) << frame;
    }
    EXPECT_EQ(i, all.size());
}

// Calls cinctureFire directly to walk through the offsets without waiting for the timer. The cycle
// has 14 values, so the fifteenth reading is -31 again; at three frames a pair, one sweep takes 42
// frames.
TEST_F(GunTest, ScatterGunSweepRunsBackToTheOutsideAfterThirty) {
    ScatterGun* gun = mount(ScatterGun::create(), {0, 50});
    std::vector<float> seen;
    for (int i = 0; i < 16; ++i) {
        // The offset is read before firing, because each call moves it on to the next value.
        seen.push_back(gun->sweepOffset);
        gun->cinctureFire(1);
    }
    const std::vector<float> expected = {-31, -30, -25, -20, -15, -10, -5,  0,
                                         5,   10,  15,  20,  25,  30,  -31, -30};
    EXPECT_EQ(seen, expected);
}

// The shots run from right to left, x from 260 down to 210, while the angle grows by 0.16. The
// middle of the fan, between 1.49 and 1.65, is 1.57, straight up. A larger angle leans further
// left, so the paths spread without crossing.
TEST_F(GunTest, DispersonGunFanPositionsAndAngles) {
    DispersonGun* gun = mount(DispersonGun::create());
    gun->doUpdate2(kDt);
    const auto all = shots(false);
    ASSERT_EQ(all.size(), 6u);
    const float angles[] = {1.17f, 1.33f, 1.49f, 1.65f, 1.81f, 1.97f};
    for (int i = 0; i < 6; ++i) {
        auto* shot = dynamic_cast<DispersionBullet*>(all[i]);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getPosition(), plat::Vec2(kOwner.x + 20 - 10 * i, kOwner.y + 30));
        EXPECT_EQ(shot->getAngle(), angles[i]);
        // The speed of 50 is the gun's choice; a DispersionBullet by itself starts with 60.
        EXPECT_EQ(shot->getSpeed(), 50);
        EXPECT_EQ(shot->getAcceleration(), 10);
    }
}

TEST_F(GunTest, TrackShotEmitterPairsSpreadAndKeepTheLastCount) {
    TrackShotEmitter* gun = mount(TrackShotEmitter::create());
    gun->level = 3;
    gun->doUpdate2(kDt);
    const auto all = shots(false);
    ASSERT_EQ(all.size(), 6u);
    // The left missile comes first in each pair. Each further pair sits 30 wider and 40 lower and
    // leans another 0.3 rad away from 1.57: the left headings are 1.74, 2.04 and 2.34.
    const struct {
        float dx, dy, heading;
    } expected[] = {{-20, 40, 1.74f}, {20, 40, 1.4f},    {-50, 0, 2.04f},
                    {50, 0, 1.1f},    {-80, -40, 2.34f}, {80, -40, 0.8f}};
    for (int i = 0; i < 6; ++i) {
        auto* missile = dynamic_cast<TrackMissile*>(all[i]);
        ASSERT_NE(missile, nullptr);
        EXPECT_EQ(missile->getPosition(), plat::Vec2(kOwner.x + expected[i].dx, kOwner.y + expected[i].dy));
        EXPECT_NEAR(missile->getAngle(), expected[i].heading, 1e-5);
    }
    layer->getPlayerShotList().clear();
    gun->level = 2;
    // The first volley fell in frame 1 and the interval is 120 frames, so the last frame of this
    // run fires once at level 2 and leaves the gun with a count of two pairs.
    run(gun, 120, true);
    gun->level = 5;
    const auto volleys = run(gun, 125, true);
    ASSERT_FALSE(volleys.empty());
    // Two pairs, taken over from level 2. A fresh gun at level 5 fires only one, as the table
    // shows, so the result depends on the levels that went before.
    EXPECT_EQ(volleys.back().second, 4);
}

// Follows one throw from rest to rest. Action 2 is the pumpkins' resting look and action 1 the
// charge: the first step at level 1 starts the charge, and the throw puts action 2 back and sets a
// rest of 2.5 s.
TEST_F(GunTest, PumpkinEmitterThrowsWhenTheChargeAnimationEnds) {
    PumpkinEmitter* gun = mount(PumpkinEmitter::create());
    ASSERT_NE(gun->getLeftPumpkin(), nullptr);
    ASSERT_NE(gun->getRightPumpkin(), nullptr);
    EXPECT_EQ(gun->getLeftPumpkin()->getAction(), 2);
    EXPECT_EQ(gun->getLeftPumpkin()->getPositionX(), -42);
    EXPECT_EQ(gun->getRightPumpkin()->getPositionX(), 42);
    EXPECT_EQ(gun->level, 0);
    gun->level = 1;
    step(gun);
    EXPECT_TRUE(gun->firing);
    EXPECT_EQ(gun->getLeftPumpkin()->getAction(), 1);
    int frames = 1;
    while (shotCount() == 0 && frames < 200) {
        // Read before the step, because the throwing step itself switches the pumpkin back to
        // action 2. The comparison below then holds both ways: no bombs before the final frame,
        // and bombs in the very step that finds it.
        const bool charged = gun->getLeftPumpkin()->getAction() == 1 && gun->getLeftPumpkin()->isFinalFrame();
        step(gun);
        ++frames;
        EXPECT_EQ(shotCount() > 0, charged) << frames;
    }
    const auto bombs = shots(false);
    ASSERT_EQ(bombs.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(dynamic_cast<PumpkinBomb*>(bombs[i]), nullptr);
        EXPECT_EQ(bombs[i]->getPosition(), plat::Vec2(kOwner.x + (i ? 42 : -42), kOwner.y - 10));
        EXPECT_EQ(bombs[i]->getSpeed(), 10);
        // The gun halves this value; a PumpkinBomb is created with 20.
        EXPECT_EQ(bombs[i]->getAcceleration(), 10);
    }
    EXPECT_FALSE(gun->firing);
    EXPECT_EQ(gun->getLeftPumpkin()->getAction(), 2);
    EXPECT_EQ(gun->restTimer, 2.5f);
}

// The look is released before the gun is created, so the gun has no pumpkins. With no animation to
// wait for, both bombs leave in the first step; waiting for a final frame would keep the gun
// silent for good.
TEST_F(GunTest, PumpkinEmitterWithoutItsLookStillFires) {
    ResourcesManager::getInstance()->releaseSpx("700001");
    PumpkinEmitter* gun = mount(PumpkinEmitter::create());
    EXPECT_EQ(gun->getLeftPumpkin(), nullptr);
    gun->level = 1;
    step(gun);
    EXPECT_EQ(shotCount(), 2u);
}

TEST_F(GunTest, AngelShotEmitterTurnsEachShotAndResumesWhereItStopped) {
    AngelShotEmitter* gun = mount(AngelShotEmitter::create(), {-90, -30});
    gun->setShotData(6, 0.03f, 3.14f, 0.2f, 120, 110);
    // 120 shots 2 frames apart from frame 121; the end is noticed in frame 360 and the rest lasts 6 s.
    run(gun, 719);
    auto all = shots(true);
    ASSERT_EQ(all.size(), 120u);
    // Repeats the gun's own float additions, so that an exact comparison works. From 3.14 the
    // sixteenth shot has 6.14; the next sum, 6.34, passes 6.28, and the angle restarts at 0
    // without keeping the remainder.
    float expected = 3.14f;
    for (ShotNode* s : all) {
        auto* shot = dynamic_cast<AngleShot*>(s);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->getAngle(), expected);
        EXPECT_EQ(shot->getPosition(), kOwner + plat::Vec2(-90, -30));
        EXPECT_EQ(shot->getSpeed(), 110);
        EXPECT_EQ(shot->getScale(), 1.2f);
        expected += 0.2f;
        if (expected >= 6.28f) expected = 0;
    }
    EXPECT_FALSE(gun->firing);
    // About 1.6 here: 16 shots reach the first restart, three turns of 32 shots follow, and 8
    // steps of 0.2 are left over. The next burst goes on from there and not from 3.14.
    const float resumeAt = gun->angle;
    EXPECT_EQ(resumeAt, expected);
    run(gun, 1);
    all = shots(true);
    ASSERT_EQ(all.size(), 121u);
    EXPECT_EQ(static_cast<AngleShot*>(all.back())->getAngle(), resumeAt);
}

TEST_F(GunTest, DartleEmitterAimsOncePerBurst) {
    DartleEmitter* gun = mount(DartleEmitter::create(), {-25, -90});
    gun->setShotData("700009", 3.5f, 4, 80, 10, 1.2f);
    // Stops right after the first shot, when the aim has been taken. The other three follow in
    // frames 245, 248 and 251, within the ten frames run below.
    run(gun, 242);
    // The player moves during the burst: the line still goes where she was.
    layer->getPlayer()->setPosition(400, 300);
    run(gun, 10);
    const auto all = shots(true);
    ASSERT_EQ(all.size(), 4u);
    const plat::Vec2 from = kOwner + plat::Vec2(-25, -90);
    const float aim = std::atan2(kPlayer.y - from.y, kPlayer.x - from.x);
    for (ShotNode* s : all) {
        auto* shot = static_cast<AngleShot*>(s);
        EXPECT_FLOAT_EQ(shot->getAngle(), aim);
        EXPECT_EQ(shot->getPosition(), from);
        EXPECT_EQ(shot->getSpeed(), 80);
        EXPECT_EQ(shot->getAcceleration(), 10);
        EXPECT_EQ(shot->getScale(), 1.2f);
        ASSERT_NE(shot->getSprite(), nullptr);
    }
}

TEST_F(GunTest, DisorderGunSpraysAroundTheAim) {
    DisorderGun* gun = mount(DisorderGun::create(), {170, -55});
    gun->setShotData("700009", 3, 70, 120, 0, 1.2f);
    // A fixed seed makes the random spread repeatable, which the check on its width needs.
    srand48(7);
    // The first shot falls in frame 94 and the seventieth in 94 + 69 * 5 = 439, so 440 frames hold
    // the whole burst.
    run(gun, 90 + 70 * 5);
    const auto all = shots(true);
    ASSERT_EQ(all.size(), 70u);
    const plat::Vec2 from = kOwner + plat::Vec2(170, -55);
    // About -1.94 rad here. With 0.8 to either side the angles stay between -2.74 and -1.14, away
    // from the jump at pi, so a plain minimum and maximum are enough.
    const float aim = std::atan2(kPlayer.y - from.y, kPlayer.x - from.x);
    float low = 10, high = -10;
    for (ShotNode* s : all) {
        const float a = static_cast<AngleShot*>(s)->getAngle();
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_GE(low, aim - 0.8f - 1e-5f);
    EXPECT_LE(high, aim + 0.8f + 1e-5f);
    EXPECT_GT(high - low, 1.2f) << "the shots spread over most of the 1.6 rad";
}

TEST_F(GunTest, RhombusEmitterLaysADiamondOnAFixedCentreLine) {
    RhombusEmitter* gun = mount(RhombusEmitter::create(), {90, -30});
    gun->setShotData(3, 0.15f, 15, 5, 150);
    run(gun, 98);
    // Once the burst has started the diamond stays where it began.
    owner->setPosition(kOwner.x + 100, kOwner.y);
    std::vector<std::vector<float>> rows;
    size_t seen = 0;
    // The first row is already in the list, so each pass reads before it steps. The eleventh row
    // follows 390 frames later, within the 400.
    for (int f = 0; f < 400; ++f) {
        const auto all = shots(true);
        if (all.size() > seen) {
            std::vector<float> row;
            // Shots are only appended during the run, so those from index seen onwards form the
            // new row.
            for (size_t i = seen; i < all.size(); ++i) {
                row.push_back(all[i]->getPositionX() - (kOwner.x + 90));
                EXPECT_EQ(all[i]->getPositionY(), kOwner.y - 30);
                EXPECT_EQ(static_cast<AngleShot*>(all[i])->getAngle(), 4.71f);
                EXPECT_EQ(all[i]->getScale(), 0.5f);
                EXPECT_EQ(all[i]->getSpeed(), 150);
            }
            rows.push_back(row);
            seen = all.size();
        }
        run(gun, 1);
    }
    // Rows widen by 15 to either side up to 5 * 15 = 75 and narrow again, which gives 2 * 5 + 1 =
    // 11 rows. At the two tips both sides would coincide, and one shot is laid instead of two.
    const std::vector<std::vector<float>> expected = {{0},       {15, -15}, {30, -30}, {45, -45},
                                                      {60, -60}, {75, -75}, {60, -60}, {45, -45},
                                                      {30, -30}, {15, -15}, {0}};
    EXPECT_EQ(rows, expected);
    EXPECT_FALSE(gun->firing);
    EXPECT_EQ(gun->row, 0);
}

// Calls the patterns directly, because this emitter fires nothing through its own step, as the
// table shows.
TEST_F(GunTest, SingleEmitterPatterns) {
    SingleEmitter* gun = mount(SingleEmitter::create(), {16, -50});
    const plat::Vec2 from = kOwner + plat::Vec2(16, -50);
    const float aim = std::atan2(kPlayer.y - from.y, kPlayer.x - from.x);

    gun->emitAngleShot(4.71f, "700008", 200, 0, 0.3f);
    gun->emitAimShot("700009", 200, 0, 1);
    auto all = shots(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(static_cast<AngleShot*>(all[0])->getAngle(), 4.71f);
    EXPECT_EQ(all[0]->getScale(), 0.3f);
    EXPECT_EQ(all[0]->getSpeed(), 200);
    EXPECT_EQ(all[0]->getPosition(), from);
    EXPECT_FLOAT_EQ(static_cast<AngleShot*>(all[1])->getAngle(), aim);

    layer->getEnemyShotList().clear();
    gun->emitGyralShot();
    all = shots(true);
    ASSERT_EQ(all.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        auto* shot = dynamic_cast<GyralBullet*>(all[i]);
        ASSERT_NE(shot, nullptr);
        // Shot 3 flies straight along the aim, with three on either side, the outermost 0.9 rad
        // away.
        EXPECT_NEAR(shot->getAngle(), aim + 0.3f * (i - 3), 1e-5);
        EXPECT_EQ(shot->getSpeed(), 190);
        EXPECT_EQ(shot->getAcceleration(), 6);
    }

    layer->getEnemyShotList().clear();
    gun->emitSonMotherShot();
    gun->emitDragonShot();
    all = shots(true);
    ASSERT_EQ(all.size(), 2u);
    auto* sonMother = dynamic_cast<MomChildBullet*>(all[0]);
    auto* dragon = dynamic_cast<MomChildBullet*>(all[1]);
    ASSERT_NE(sonMother, nullptr);
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(sonMother->getBottomLine(), 300);
    EXPECT_EQ(sonMother->getChildSpriteId(), "700003");
    EXPECT_EQ(sonMother->getChildAction(), 0);
    EXPECT_EQ(sonMother->getNumberOfRunningActions(), 1);
    EXPECT_EQ(dragon->getBottomLine(), 300);
    EXPECT_EQ(dragon->getChildSpriteId(), "700012");
    EXPECT_EQ(dragon->getChildAction(), 1);
    EXPECT_EQ(dragon->getScale(), 0.05f);
    // Actions take their first step of time in the frame after they start.
    step(dragon, 73);
    EXPECT_NEAR(dragon->getScale(), 1.0f, 1e-4);
    // A full turn backwards takes 120 frames, so the 72 that count give -216 degrees. This shot
    // turns although only the dragon is stepped: the step lets action time pass for it too.
    EXPECT_NEAR(sonMother->getRotation(), -360.0f * 72 / 120, 1.0f);
}

// In state 1 the laser pours one bullet every second frame, 126 in 252 frames. After that it lives
// on without firing until its glow has shrunk, and only then counts as dead.
TEST_F(GunTest, LaserPoursOneHundredTwentySixBulletsAndRemovesItself) {
    PlayerPlane* player = layer->getPlayer();
    LaserEmitter* laser = LaserEmitter::create();
    player->addChild(laser, -1);
    ASSERT_NE(laser->getGlow(), nullptr);
    EXPECT_EQ(laser->state, 1);
    // The glow starts at the same size that later marks the end of its fade, so this size must not
    // end the laser while the state is still 1.
    EXPECT_EQ(laser->getGlow()->getScale(), 0.05f);
    int frames = 0;
    while (laser->state == 1 && frames < 1000) {
        step(laser);
        ++frames;
    }
    EXPECT_EQ(frames, 252);
    const auto all = shots(false);
    ASSERT_EQ(all.size(), 126u);
    for (size_t i = 0; i < all.size(); ++i) {
        auto* bullet = dynamic_cast<LaserBullet*>(all[i]);
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->getDamage()->getValue(), 20);
        EXPECT_EQ(bullet->getPosition(), kPlayer + plat::Vec2(0, 40));
        ASSERT_NE(bullet->getSprite(), nullptr);
        // The first bullet has a look of its own; the 125 after it share action 2.
        EXPECT_EQ(bullet->getSprite()->getAction(), i == 0 ? 3 : 2) << i;
    }
    EXPECT_FALSE(laser->getIsDead());
    while (!laser->getIsDead() && frames < 1000) {
        step(laser);
        ++frames;
    }
    EXPECT_TRUE(laser->getIsDead());
    EXPECT_LE(laser->getGlow()->getScale(), 0.05f);
    // The fade from full size to 0.01 passes 0.05 a little before its 0.3 s are over.
    EXPECT_GE(frames - 252, 16);
    // 0.3 s are 18 frames; the window from 16 to 19 leaves a little room around that.
    EXPECT_LE(frames - 252, 19);
    EXPECT_EQ(shots(false).size(), 126u);
}

// The glow is released before the laser is created. Pouring still takes its 252 frames, but with
// nothing to fade the laser is dead in the very next step.
TEST_F(GunTest, LaserWithoutItsGlowEndsAtOnceAfterItsTime) {
    ResourcesManager::getInstance()->releaseSpx("500003");
    LaserEmitter* laser = LaserEmitter::create();
    layer->getPlayer()->addChild(laser, -1);
    step(laser, 252);
    EXPECT_EQ(laser->state, 2);
    step(laser);
    EXPECT_TRUE(laser->getIsDead());
}

} // namespace
