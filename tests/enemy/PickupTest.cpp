/*
 * Checks coins and items from their flight to their effect on the player. Tests that need the
 * layer add a player and a pickup to it, step frames, and then read the pickup's state, the shared
 * money count or the player's health and guns. The coins and items watched over several frames are
 * held in a RefPtr, so they can still be read after the layer has let them go. The bounce test
 * needs no scene and calls a single movement step directly.
 */
#include "EnemyTestSupport.h"

#include "base/Global.h"
#include "base/VkValue.h"
#include "enemy/GameItem.h"
#include "enemy/MoneyCoin.h"
#include "player/PlayerPlane.h"
#include "weapon/DispersonGun.h"
#include "weapon/ScatterGun.h"
#include "weapon/TrackMissile.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

using namespace enemytest;

using PickupFixture = EnemyFixture;

// The coin starts 500 above the player and falls 1.5 per frame. After 200 frames it is exactly 200
// above, which does not count yet; the next frame starts from 198.5 and attracts it.
TEST_F(PickupFixture, AnEnemyCoinHomesInOnceLessThan200UnitsAboveThePlayer) {
    addPlayer({240, 100});
    plat::RefPtr<MoneyCoin> coin(MoneyCoin::create());
    coin->setPosition(240, 600);
    layer->addItem(coin.get());
    int frame = 0;
    for (; frame < 400 && !coin->getAttracted(); ++frame) {
        const float above = coin->getPositionY() - 100;
        frames(1);
        // The test is made before the move, on the height at the start of the frame.
        EXPECT_EQ(coin->getAttracted(), above < 200) << "frame " << frame;
        // The frame that attracts the coin already moves it in the new way, so the steady fall is
        // checked only before that.
        if (!coin->getAttracted()) {
            EXPECT_NEAR(coin->getPositionY(), 600 - 1.5f * (frame + 1), 1e-3f) << "90 units/s";
        }
    }
    ASSERT_TRUE(coin->getAttracted());
    // Read before the coin can reach the player, so the difference below is the worth of this one
    // coin.
    const int money = Global::instance()->playerMoney;
    frames(60);
    EXPECT_TRUE(coin->getIsDead() || coin->getParent() == nullptr);
    EXPECT_EQ(Global::instance()->playerMoney, money + 1);
}

TEST_F(PickupFixture, AnAttractedCoinGains40PerFrameUpToTheCap) {
    // Far enough away that the coin cannot arrive and be collected while its speed is recorded.
    addPlayer({240, -100000});
    plat::RefPtr<MoneyCoin> coin(MoneyCoin::create());
    coin->setPosition(240, 600);
    coin->setAttracted(true);
    layer->addItem(coin.get());
    std::vector<float> speeds;
    for (int frame = 1; frame <= 32; ++frame) {
        frames(1);
        speeds.push_back(coin->getSpeed());
    }
    // The coin starts at 90 and has gained 40 by the end of the first frame, so frame n ends at 90
    // + 40 n: 1170 for frame 27 and 1210 for frame 28. From frame 29 on, the speed reads
    // kMaxSpeed.
    EXPECT_FLOAT_EQ(speeds[0], 130);
    EXPECT_FLOAT_EQ(speeds[26], 1170);
    EXPECT_FLOAT_EQ(speeds[27], 1210) << "the 28th frame still adds";
    for (int i = 28; i < 32; ++i)
        EXPECT_FLOAT_EQ(speeds[i], MoneyCoin::kMaxSpeed) << "frame " << i + 1;
    EXPECT_NEAR(coin->getHeading(), -1.5708f, 1e-3f) << "toward the player below";
}

// besidePlayer is the sideways distance from the coin's path to the player.
struct MapCoinCase {
    float besidePlayer;
    bool attracted;
};

class MapCoinPass : public EnemyFixture, public ::testing::WithParamInterface<MapCoinCase> {};

TEST_P(MapCoinPass, AMapCoinSwervesOnlyWithin30UnitsAndOtherwiseLeavesBelowTheCanvas) {
    const MapCoinCase c = GetParam();
    addPlayer({240, 100});
    plat::RefPtr<MoneyCoin> coin(MoneyCoin::create());
    // This flag makes it a map coin, which keeps a speed of 400 instead of speeding up.
    coin->setKuaiSu(true);
    coin->setPosition(240 + c.besidePlayer, 300);
    layer->addItem(coin.get());
    const int money = Global::instance()->playerMoney;
    bool everAttracted = false;
    // The loop ends once the coin has left its parent. At 400 units a second it falls 300 units in
    // 45 frames, so 120 frames leave enough time for either outcome.
    for (int frame = 0; frame < 120 && coin->getParent(); ++frame) {
        frames(1);
        everAttracted = everAttracted || coin->getAttracted();
        if (coin->getParent()) {
            EXPECT_FLOAT_EQ(coin->getSpeed(), 400);
        }
    }
    EXPECT_EQ(everAttracted, c.attracted);
    EXPECT_EQ(coin->getParent(), nullptr) << "collected or gone below the canvas";
    EXPECT_EQ(Global::instance()->playerMoney, money + (c.attracted ? 1 : 0));
    // The layer gets one more frame to drop the coin from its item list, which is checked
    // separately from the coin's parent.
    frames(1);
    const auto& items = layer->getItemList();
    EXPECT_TRUE(
        std::none_of(items.begin(), items.end(), [&](const auto& i) { return i.get() == coin.get(); }));
}

// One distance on each side of the limit of 30.
INSTANTIATE_TEST_SUITE_P(Distances, MapCoinPass,
                         ::testing::Values(MapCoinCase{40, false}, MapCoinCase{25, true}));

// One movement step: position and drift before it, and both as they must be after it.
struct BounceCase {
    plat::Vec2 start;
    plat::Vec2 drift;
    plat::Vec2 end;
    plat::Vec2 driftAfter;
};

class ItemBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(ItemBounce, ItemsBounceOffEveryCanvasEdge) {
    const BounceCase c = GetParam();
    plat::RefPtr<GameItem> item(GameItem::create());
    item->setPosition(c.start);
    item->setDrift(c.drift.x, c.drift.y);
    item->randomMove();
    EXPECT_FLOAT_EQ(item->getPositionX(), c.end.x);
    EXPECT_FLOAT_EQ(item->getPositionY(), c.end.y);
    EXPECT_FLOAT_EQ(item->getDriftX(), c.driftAfter.x);
    EXPECT_FLOAT_EQ(item->getDriftY(), c.driftAfter.y);
}

// A step across an edge is cut off at the edge, and only the drift on that axis turns round: from
// x = 1 with a drift of -2.3 the item would reach -1.3, so it stops at 0 with a drift of 2.3. The
// last row stays inside and keeps its drift.
INSTANTIATE_TEST_SUITE_P(Edges, ItemBounce,
                         ::testing::Values(BounceCase{{1, 400}, {-2.3f, -1}, {0, 399}, {2.3f, -1}},
                                           BounceCase{{W - 1, 400}, {2.3f, -1}, {W, 399}, {-2.3f, -1}},
                                           BounceCase{{200, 1}, {1.5f, -3}, {201.5f, 0}, {1.5f, 3}},
                                           BounceCase{{200, H - 1}, {1.5f, 2}, {201.5f, H}, {1.5f, -2}},
                                           BounceCase{{200, 400}, {1.5f, -2}, {201.5f, 398}, {1.5f, -2}}));

TEST_F(PickupFixture, AnItemDriftsDownAndSidewaysAfterEntering) {
    // The drift is drawn at random, so fifty items are tried against its limits.
    for (int i = 0; i < 50; ++i) {
        GameItem* item = GameItem::create();
        item->setType(6);
        item->setPosition(240, 400);
        // Adding the item to the layer is what gives it its drift; it is read straight afterwards,
        // with no frame in between.
        layer->addItem(item);
        EXPECT_GE(std::fabs(item->getDriftX()), 1.0f);
        EXPECT_LE(std::fabs(item->getDriftX()), 2.5f);
        EXPECT_GE(item->getDriftY(), -3.5f);
        EXPECT_LE(item->getDriftY(), -1.0f);
    }
}

TEST_F(PickupFixture, TheMissileSalvoStartsTenMissilesFromTheEdges) {
    addPlayer({240, 100});
    GameItem* item = GameItem::create();
    item->setType(5);
    item->setPosition(240, 600);
    layer->addItem(item);
    // Called directly, so the item need not fly to the player. No frame follows, and the missiles
    // are read where they started.
    item->getItem();
    std::vector<std::tuple<float, float, float>> got;
    for (const auto& shot : layer->getPlayerShotList()) {
        auto* missile = dynamic_cast<TrackMissile*>(shot.get());
        ASSERT_NE(missile, nullptr);
        EXPECT_FLOAT_EQ(missile->getDamage()->getValue(), GameItem::kMissileDamage);
        got.emplace_back(missile->getPositionX(), missile->getPositionY(), missile->getAngle());
    }
    // Listed in the order of creation, since the comparison goes index by index. Six missiles
    // stand along the bottom at steps of a seventh of the width, facing straight up. Two pairs
    // follow at the sides at heights 80 and 160, turned by 0.1 and then 0.2 from upright.
    std::vector<std::tuple<float, float, float>> expected;
    for (int i = 1; i <= 6; ++i)
        expected.emplace_back(W / 7 * i, 10, 1.57f);
    for (int i = 1; i <= 2; ++i) {
        expected.emplace_back(10, 80 * i, 1.57f - 0.1f * i);
        expected.emplace_back(W - 10, 80 * i, 1.57f + 0.1f * i);
    }
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(std::get<0>(got[i]), std::get<0>(expected[i]), 0.01f) << i;
        EXPECT_NEAR(std::get<1>(got[i]), std::get<1>(expected[i]), 0.01f) << i;
        EXPECT_NEAR(std::get<2>(got[i]), std::get<2>(expected[i]), 1e-4f) << i;
    }
    // A plain number beside the computed ones: 480 / 7 is 68.57, so a changed canvas width shows
    // up here.
    EXPECT_NEAR(std::get<0>(got[0]), 68.57f, 0.01f);
}

struct ItemEffectCase {
    int kind;
    int scatterLevel;
    float hpAfter;
};

class ItemEffect : public EnemyFixture, public ::testing::WithParamInterface<ItemEffectCase> {};

TEST_P(ItemEffect, AnItemTouchingTheWitchGivesItsKindsEffectAndLeaves) {
    const ItemEffectCase c = GetParam();
    PlayerPlane* player = addPlayer({240, 100});
    // One health point of 15 leaves room to see a heal; at full health a healing item would change
    // nothing.
    player->getHp()->setMaxValue(15);
    player->getHp()->setValue(1);
    plat::RefPtr<GameItem> item(GameItem::create());
    item->setType(c.kind);
    item->setPosition(240, 112);
    layer->addItem(item.get());
    // Must come after addItem, which gives the item a random drift. With none, it stays 12 units
    // above the player's position and touches her at once.
    item->setDrift(0, 0);
    frames(2);
    EXPECT_EQ(item->getParent(), nullptr) << "collected";
    EXPECT_EQ(player->getScatterGun()->getLevel(), c.scatterLevel);
    EXPECT_EQ(player->getDispersGum()->getLevel(), 0) << "the other guns ignore a level-up";
    EXPECT_FLOAT_EQ(player->getHp()->getValue(), c.hpAfter);
}

// Kind 1 raises the scatter gun by a level and kind 7 fills the health up to 15. Kinds 2 and 9
// change neither, yet must still be collected.
INSTANTIATE_TEST_SUITE_P(Kinds, ItemEffect,
                         ::testing::Values(ItemEffectCase{1, 1, 1}, ItemEffectCase{2, 0, 1},
                                           ItemEffectCase{7, 0, 15}, ItemEffectCase{9, 0, 1}));

// Coins home on the middle of the witch's hit box, which sits above her position: aimed at her position, a
// fast coin steps over the box and circles her for ever.
TEST_F(PickupFixture, EveryAttractedCoinAroundAStillWitchIsCollected) {
    const plat::Vec2 witch(240, 300);
    addPlayer(witch);
    std::vector<plat::RefPtr<MoneyCoin>> coins;
    // 24 directions, 3 distances and 2 starting speeds make 144 coins, so approaches from each
    // side are covered, both slow and at the speed limit.
    for (int angle = 0; angle < 360; angle += 15) {
        for (const float distance : {25.0f, 60.0f, 150.0f}) {
            for (const float speed : {400.0f, MoneyCoin::kMaxSpeed}) {
                const float a = float(angle) * 3.14159265f / 180;
                plat::RefPtr<MoneyCoin> coin(MoneyCoin::create());
                coin->setPosition(witch.x + distance * std::cos(a), witch.y + distance * std::sin(a));
                // Marked as attracted beforehand, so the coins home in from the first frame,
                // including those beside or below her.
                coin->setAttracted(true);
                coin->setSpeed(speed);
                layer->addItem(coin.get());
                coins.push_back(coin);
            }
        }
    }
    const int money = Global::instance()->playerMoney;
    frames(120);
    int flying = 0;
    for (const auto& coin : coins)
        flying += coin->getIsDead() ? 0 : 1;
    EXPECT_EQ(flying, 0) << "of " << coins.size() << " coins";
    // Comparing the money as well catches a coin that died without being paid out, or one that was
    // paid twice.
    EXPECT_EQ(Global::instance()->playerMoney, money + int(coins.size()));
}
