// The witch: the gun levels of each weapon level, invulnerability with its blink, the hit area, and death.

#include "BattleTestSupport.h"

#include "engine/spritex/VkSpriteX.h"
#include "player/PlayerPlane.h"
#include "save/VkEventSaver.h"
#include "weapon/DispersonGun.h"
#include "weapon/PumpkinEmitter.h"
#include "weapon/ScatterGun.h"
#include "weapon/TrackShotEmitter.h"

#include <gtest/gtest.h>

#include <array>

using battletest::BattleFixture;
using battletest::TestShot;

namespace {

// One row of the table: the level asked for, the gun levels expected after it, and the level that
// getLevel() must then report.
struct LevelCase {
    int level;
    std::array<int, 4> guns; // scatter, dispers, track, pumpkin
    int stored;
};

class GunLevels : public BattleFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(GunLevels, FollowTheLevelTable) {
    PlayerPlane* player = enter(false)->getPlayer();
    player->setLevelUp(3); // something else first, so that every value is written
    player->setLevelUp(GetParam().level);
    // The order must match LevelCase::guns, since the arrays are compared place by place.
    const std::array<int, 4> guns{player->getScatterGun()->level, player->getDispersGum()->level,
                                  player->getTrackGum()->level, player->getPumpkinGum()->level};
    EXPECT_EQ(guns, GetParam().guns);
    EXPECT_EQ(player->getLevel(), GetParam().stored);
}

// The row for 7 shows the guns left alone: {2, 2, 3, 1} is what the earlier setLevelUp(3) gave
// them, so changing that first call changes this row too.
INSTANTIATE_TEST_SUITE_P(Table, GunLevels,
                         ::testing::Values(LevelCase{0, {0, 0, 0, 0}, 0}, LevelCase{1, {1, 1, 1, 0}, 1},
                                           LevelCase{2, {2, 1, 2, 1}, 2}, LevelCase{4, {2, 3, 3, 2}, 4},
                                           LevelCase{5, {2, 3, 3, 3}, 5},
                                           // Above 5 only the level is stored.
                                           LevelCase{7, {2, 2, 3, 1}, 7},
                                           // Below 0 is level 0.
                                           LevelCase{-2, {0, 0, 0, 0}, 0}));

TEST_F(BattleFixture, GunsHangAtTheirOffsetsBelowTheWitch) {
    PlayerPlane* player = enter(false)->getPlayer();
    EXPECT_EQ(player->getScatterGun()->getPosition(), plat::Vec2(0, 50));
    for (plat::Node* gun :
         {static_cast<plat::Node*>(player->getScatterGun()),
          static_cast<plat::Node*>(player->getDispersGum()), static_cast<plat::Node*>(player->getTrackGum()),
          static_cast<plat::Node*>(player->getPumpkinGum())}) {
        EXPECT_EQ(gun->getParent(), player);
        // The order of -1 places the guns behind the witch.
        EXPECT_EQ(gun->getZOrder(), -1);
    }
}

TEST_F(BattleFixture, ShieldLasts450FramesAndBlinksOverTheLast130) {
    PlayerPlane* player = enter(false)->getPlayer();
    VkSpriteX* bubble = player->getShieldSprite();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->isVisible());
    player->setIsNoHurt(true);
    frames(100);
    // 100 frames have brought the countdown to 350; setting the flag again puts it back to 450
    // instead of being ignored.
    player->setIsNoHurt(true); // restarts the countdown
    EXPECT_EQ(player->getNoHurtTimer(), 450);
    // 450 - 320 = 130, the point where the blinking is about to begin, so the bubble is still
    // shown.
    frames(320);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(player->getNoHurtTimer(), 130);
    int hidden = 0;
    // These frames take the countdown from 130 to 1. One hidden frame in five gives 25, as there
    // are 25 multiples of 5 from 1 to 129. The last frame is left out because it ends the
    // protection and hides the bubble for good.
    for (int i = 0; i < 129; ++i) {
        frames(1);
        hidden += !bubble->isVisible();
    }
    EXPECT_EQ(hidden, 25) << "hidden on every fifth frame of the last 130";
    EXPECT_TRUE(player->getIsNoHurt());
    frames(1);
    EXPECT_FALSE(player->getIsNoHurt());
    EXPECT_FALSE(bubble->isVisible());
    // The countdown is back at its full length, ready for the next protection.
    EXPECT_EQ(player->getNoHurtTimer(), 450);
}

TEST_F(BattleFixture, ShieldBoundsCatchShotsWhileProtected) {
    PlayerPlane* player = enter(false)->getPlayer();
    // 60 to the side of the witch at (240, 100): inside the bubble, which reaches 75 each way, but
    // outside her own hit area. The other shot, 12 above her, is inside both. The RefPtrs keep the
    // shots alive, as they are on no layer.
    plat::RefPtr<TestShot> nearby(TestShot::create({240 + 60, 100}));
    plat::RefPtr<TestShot> onBox(TestShot::create({240, 112}));
    EXPECT_FALSE(player->checkCollideBullet(nearby.get()));
    EXPECT_TRUE(player->checkCollideBullet(onBox.get()));

    player->setIsNoHurt(true);
    EXPECT_TRUE(player->checkCollideBullet(nearby.get()));
    // Protection is off again, so a hit on the nearby shot can now come only from the stored key.
    player->setIsNoHurt(false);

    // The tutorial's no-damage phase uses the bubble's bounds too, and runs the countdown on its own.
    VkEventSaver::getInstance()->setEventValue(119, 119);
    EXPECT_TRUE(player->checkCollideBullet(nearby.get()));
    EXPECT_FALSE(player->getIsNoHurt());
    frames(10);
    // No frame had run since the countdown was set to 450, so ten frames give 440.
    EXPECT_EQ(player->getNoHurtTimer(), 440);
}

TEST_F(BattleFixture, DyingStopsTheCountdownAndResetsTheGuns) {
    PlayerPlane* player = enter(false)->getPlayer();
    // Level 5 has the pumpkin gun at 3 and the scatter gun at 2, so finding both at 1 after her
    // death shows a real reset.
    player->setLevelUp(5);
    player->setIsNoHurt(true);
    frames(5);
    player->beKilled();
    EXPECT_TRUE(player->isDying());
    EXPECT_EQ(player->getPumpkinGum()->level, 1);
    EXPECT_EQ(player->getScatterGun()->level, 1);
    // Read after beKilled() and compared with itself five frames later: what matters is that it
    // stands still, not its value.
    const int timer = player->getNoHurtTimer();
    frames(5);
    EXPECT_EQ(player->getNoHurtTimer(), timer);
}

} // namespace
