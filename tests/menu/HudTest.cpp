// The battle HUD: the level-up threshold of the energy gauge, the counters rolling toward Global, the
// progress display, the clipped gauge fill, the cooling of the bomb and shield areas and touches in
// overlapping areas.

#include "MenuTestSupport.h"

#include "base/Global.h"
#include "base/VkValue.h"
#include "enemy/BattleShip.h"
#include "enemy/BigAngle.h"
#include "enemy/GreenDragon.h"
#include "enemy/ToyCopter.h"
#include "engine/spritex/VkSpriteX.h"
#include "menu/ActiveSlot.h"
#include "menu/StaticSlot.h"
#include "menu/UILayer.h"
#include "plat/Label.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "player/PlayerPlane.h"
#include "save/VkEventSaver.h"
#include "ui/VkNumber.h"
#include "ui/VkUILayer.h"
#include "ui/VkUILayerManager.h"
#include "weapon/LaserEmitter.h"

#include <gtest/gtest.h>

using menutest::TestScene;

namespace {

// Puts a HUD with a player plane into a running scene and swaps the battle's commands for
// counters, so a test can tell which areas acted on a touch.
class Hud : public ::testing::Test {
protected:
    // Global is a singleton, so its score and energy would otherwise carry over from the test
    // before.
    void SetUp() override {
        Global::instance()->resetDatas();
        hud = UILayer::create();
        player = PlayerPlane::create();
        hud->setPlayer(player.get());
        hud->setLayerManager(scene.stack());
        // Reads the member at each call, so a test can change the threshold after SetUp; the level
        // is ignored and every level costs the same.
        hud->setThreshold([this](int level) { return threshold; });
        hud->setPauseCommand([this] { ++pauses; });
        hud->setBombCommand([this] { ++bombs; });
        hud->setShieldCommand([this] { ++shields; });
        scene.scene()->addChild(hud.get());
    }
    void TearDown() override { Global::instance()->resetDatas(); }

    static int laserCount(PlayerPlane* plane) {
        int n = 0;
        for (plat::Node* child : plane->getChildren())
            n += dynamic_cast<LaserEmitter*>(child) != nullptr;
        return n;
    }

    // Declared first, so it is built first, loading the content, and destroyed last, after the
    // pointers below have let go.
    TestScene scene;
    plat::RefPtr<UILayer> hud;
    plat::RefPtr<PlayerPlane> player;
    int threshold = 50;
    int pauses = 0, bombs = 0, shields = 0;
};

// The comparison is strict: 50 of 50 leaves the level alone, 51 of 50 raises it and empties the
// gauge, dropping the surplus of 1. With a threshold of 0 an empty gauge still raises nothing, and
// 1 is enough.
TEST_F(Hud, EnergyAboveTheThresholdRaisesTheLevel) {
    struct Case {
        int threshold, energy;
        int level;      // weapon level after one gauge update, from level 1
        int energyLeft; // Global's energy afterwards
    };
    const Case cases[] = {
        {50, 49, 1, 49}, {50, 50, 1, 50}, {50, 51, 2, 0}, {0, 0, 1, 0}, {0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " energy " << c.energy);
        // Each row needs its own HUD and plane, as the level would carry over from the row before.
        UILayer* fresh = UILayer::create();
        PlayerPlane* plane = PlayerPlane::create();
        fresh->setPlayer(plane);
        threshold = c.threshold;
        fresh->setThreshold([this](int) { return threshold; });
        scene.scene()->addChild(fresh);
        Global::instance()->playerEnergy = c.energy;
        fresh->updateSlot();
        EXPECT_EQ(fresh->getLevel(), c.level);
        EXPECT_EQ(plane->getLevel(), c.level);
        EXPECT_EQ(Global::instance()->playerEnergy, c.energyLeft);
        EXPECT_EQ(fresh->getLevelLabel()->getString(), " Lv: " + std::to_string(c.level));
        fresh->removeFromParentAndCleanup(true);
    }
}

// Four full gauges lead from level 1 to 5. A level-up sets the energy to 0, so each pass has to
// fill the gauge again. The fifth leaves both levels at 5, empties the gauge too and hangs one
// LaserEmitter on the plane.
TEST_F(Hud, PastLevelFiveAFullGaugeFiresALaserInstead) {
    for (int level = 1; level < UILayer::kMaxWeaponLevel; ++level) {
        Global::instance()->playerEnergy = threshold + 1;
        hud->updateSlot();
    }
    ASSERT_EQ(hud->getLevel(), 5);
    EXPECT_EQ(player->getLevel(), 5);
    EXPECT_EQ(laserCount(player.get()), 0);
    Global::instance()->playerEnergy = threshold + 1;
    hud->updateSlot();
    EXPECT_EQ(hud->getLevel(), 5);
    EXPECT_EQ(player->getLevel(), 5);
    EXPECT_EQ(hud->getLevelLabel()->getString(), " MAX ");
    // The player sees the MAX word in place of "Lv" and the digit, all of it on the canvas.
    ASSERT_NE(hud->getMaxWord(), nullptr);
    EXPECT_TRUE(hud->getMaxWord()->isVisible());
    EXPECT_FALSE(hud->getLevelDigits()->isVisible());
    plat::Rect word;
    ASSERT_TRUE(hud->getMaxWord()->getFrameBounds(word));
    EXPECT_GE(word.getMinX(), 0);
    EXPECT_EQ(laserCount(player.get()), 1);
    EXPECT_EQ(Global::instance()->playerEnergy, 0);
}

// At 60 frames a second the banner is still up after 40 frames, about 0.67 s, and gone after 80,
// about 1.33 s.
TEST_F(Hud, ALevelUpShowsItsBannerForAMoment) {
    TestScene::frame();
    ASSERT_EQ(hud->getBanner(), nullptr);
    Global::instance()->playerEnergy = threshold + 1;
    hud->updateSlot();
    ASSERT_EQ(hud->getLevel(), 2);
    ASSERT_NE(hud->getBanner(), nullptr);
    EXPECT_EQ(hud->getBanner()->getParent(), hud.get());
    EXPECT_EQ(hud->getLevelDigits()->getValue(), 2);
    // Gone after a little more than a second, so that it never hides the shots for long.
    TestScene::frames(40);
    EXPECT_NE(hud->getBanner(), nullptr);
    TestScene::frames(40);
    EXPECT_EQ(hud->getBanner(), nullptr);
    // The start bonus is a level-up too.
    hud->addUpLv();
    EXPECT_NE(hud->getBanner(), nullptr);
    EXPECT_EQ(hud->getLevelDigits()->getValue(), 3);
}

TEST_F(Hud, TheBossBarShowsALivingBossAndNothingElse) {
    TestScene::frame();
    ASSERT_NE(hud->getBossBar(), nullptr);
    EXPECT_FALSE(hud->getBossBar()->isVisible());
    plat::RefPtr<EnemyObj> bosses[] = {BattleShip::create(), BigAngle::create(), GreenDragon::create()};
    for (const auto& boss : bosses) {
        EXPECT_TRUE(UILayer::isBoss(boss.get()));
        boss->setMaxHp(400);
        boss->getHp()->setValue(100);
        hud->updateBossBar(boss.get());
        EXPECT_TRUE(hud->getBossBar()->isVisible());
        EXPECT_FLOAT_EQ(hud->getBossSlot()->getFraction(), 0.25f);
        boss->setIsDead(true);
        // The boss still has 100 hit points here, so it is the dead flag that hides the bar.
        hud->updateBossBar(boss.get());
        EXPECT_FALSE(hud->getBossBar()->isVisible());
    }
    const plat::RefPtr<EnemyObj> copter = ToyCopter::create();
    EXPECT_FALSE(UILayer::isBoss(copter.get()));
    hud->updateBossBar(nullptr);
    EXPECT_FALSE(hud->getBossBar()->isVisible());
}

TEST_F(Hud, NothingOfTheTopReachesBelowThePlate) {
    TestScene::frame();
    // The counters, the pause button and the boss bar stay in the band that bosses keep clear of.
    plat::Rect pause = hud->getPauseRect();
    EXPECT_GE(pause.getMinY(), UILayer::kHudBottom);
    EXPECT_LE(pause.getMaxX(), plat::kCanvasWidth);
    for (const VkNumber* counter : {hud->getScoreDisplay(), hud->getCoinDisplay()}) {
        ASSERT_FALSE(counter->getDigits().empty());
        plat::Rect digit;
        ASSERT_TRUE(counter->getDigits().front()->getFrameBounds(digit));
        // The digit's bounds are in the counter's own space, so they are scaled before the
        // counter's position is added.
        EXPECT_GE(counter->getPositionY() + digit.getMinY() * counter->getScale(), UILayer::kHudBottom);
    }
    EXPECT_GE(hud->getBossSlot()->getPositionY(), UILayer::kHudBottom);
}

TEST_F(Hud, TheEnergyGaugeFollowsTheThreshold) {
    Global::instance()->playerEnergy = 25;
    hud->updateSlot();
    EXPECT_FLOAT_EQ(hud->getEnergySlot()->getFraction(), 0.5f);
    EXPECT_FLOAT_EQ(hud->getEnergySlot()->getFill()->getTargetFraction(), 0.5f);
}

// The step depends on the gap left: 1000 while the gap is above 1000, 100 while it is above 100,
// then 1. From 0 to 5000 that is 4 steps to 4000, 9 to 4900 and 100 of 1, or 113 frames.
TEST_F(Hud, ACounterRollsBy1000Then100Then1) {
    TestScene::frame();
    ASSERT_EQ(hud->getShownScore(), 0);
    Global::instance()->score = 5000;
    std::vector<int> steps;
    int last = 0;
    for (int i = 0; i < 200 && last < 5000; ++i) {
        TestScene::frame();
        steps.push_back(hud->getShownScore() - last);
        last = hud->getShownScore();
        EXPECT_EQ(hud->getScoreDisplay()->getValue(), last);
    }
    std::vector<int> expected(4, 1000);
    expected.insert(expected.end(), 9, 100);
    expected.insert(expected.end(), 100, 1);
    EXPECT_EQ(steps, expected);
    TestScene::frame();
    EXPECT_EQ(hud->getShownScore(), 5000);
}

// Each limit is exclusive: a gap of 1001 moves by 1000, but one of 1000 by 100 and one of 100 by
// 1. A shown value above its target drops to it in one step, as 120 does to 100.
TEST_F(Hud, ACounterNeverPassesItsTarget) {
    const struct {
        int shown, target, next;
    } cases[] = {{0, 1001, 1000}, {0, 1000, 100}, {0, 101, 100},
                 {0, 100, 1},     {99, 100, 100}, {120, 100, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(UILayer::rollToward(c.shown, c.target), c.next) << c.shown << " -> " << c.target;
}

// In the table 22, 44 and 66 each light one more star and set event 7777 to 1, while the highlight
// leaves (-240, 0) only at 44 and 88.
TEST_F(Hud, ProgressLightsStarsAndMovesTheHighlight) {
    const struct {
        int jinDu, lit;
        plat::Vec2 highlight;
        int coinShower;
    } cases[] = {
        {11, 0, {-240, 0}, 0}, {22, 1, {-240, 0}, 1}, {44, 2, {420, 50}, 1},
        {55, 2, {-240, 0}, 0}, {66, 3, {-240, 0}, 1}, {88, 3, {36, 50}, 0},
    };
    VkEventSaver* store = VkEventSaver::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jinDu);
        // Cleared for each row, so a 1 left by the row before can't pass for this one's.
        store->setEventValue(7777, 0);
        hud->setJinDu(c.jinDu);
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(hud->getQi(i), nullptr);
            // Action 15 is a lit star and 12 an unlit one; the fourth is never lit, not even at
            // 88.
            EXPECT_EQ(hud->getQi(i)->getAction(), i < c.lit && i < 3 ? 15 : 12) << "star " << i;
        }
        EXPECT_EQ(hud->getHighlight()->getPosition(), c.highlight);
        EXPECT_EQ(store->getEventValue(7777), c.coinShower);
        // The bar's value trails by 6, so 22 gives 16.
        EXPECT_FLOAT_EQ(hud->getProgressBar()->getValue()->getValue(), float(c.jinDu - 6));
    }
}

// 15 of 50 gives a target of 0.3. The fill shows 0.10 after 10 frames, or 0.01 a frame, so it
// needs about 30; the 5 frames left over show that it stops at the target.
TEST_F(Hud, TheGaugeFillSlidesAndIsClippedToItsFraction) {
    StaticSlot* energy = hud->getEnergySlot();
    ActiveSlot* fill = energy->getFill();
    ASSERT_GT(fill->getFillHeight(), 0);
    Global::instance()->playerEnergy = 15;
    TestScene::frames(10);
    EXPECT_NEAR(fill->getShownFraction(), 0.10f, 1e-4);
    TestScene::frames(25);
    EXPECT_FLOAT_EQ(fill->getShownFraction(), 0.30f);

    auto* recording = dynamic_cast<plat::RecordingBackend*>(plat::Renderer::getInstance().getBackend());
    ASSERT_NE(recording, nullptr);
    const plat::Rect clip = fill->getClipRect();
    EXPECT_FLOAT_EQ(clip.origin.x, 10);
    EXPECT_FLOAT_EQ(clip.origin.y, 200);
    EXPECT_FLOAT_EQ(clip.size.width, fill->getFillWidth());
    EXPECT_NEAR(clip.size.height, fill->getFillHeight() * 0.3f, 1e-3);
    int clipped = 0;
    for (const auto& draw : recording->draws())
        if (draw.hasScissor && draw.scissor.origin == clip.origin && draw.scissor.size == clip.size)
            ++clipped;
    EXPECT_GT(clipped, 0) << "the fill was not drawn under its scissor rectangle";
}

// touch() steps no frame, so both areas start to cool in the same frame. After 254 frames the bomb
// is ready and the shield isn't; after 274 the shield is too, so its cooling lasts longer than the
// bomb's 252.
TEST_F(Hud, TheBombAndShieldCoolDown) {
    const plat::Vec2 bomb(60, 30), shield(420, 30);
    TestScene::touch(bomb);
    TestScene::touch(bomb);
    EXPECT_EQ(bombs, 1);
    EXPECT_TRUE(hud->getIsBombCooling());
    TestScene::touch(shield);
    EXPECT_EQ(shields, 1);
    // 4.2 s is 252 frames: still cooling just before, ready after.
    TestScene::frames(250);
    TestScene::touch(bomb);
    EXPECT_EQ(bombs, 1);
    TestScene::frames(4);
    EXPECT_FALSE(hud->getIsBombCooling());
    EXPECT_TRUE(hud->getIsShieldCooling());
    TestScene::touch(bomb);
    EXPECT_EQ(bombs, 2);
    TestScene::touch(shield);
    // The refused touch isn't kept for later: 20 frames on, the next one brings the count to 2,
    // not 3.
    EXPECT_EQ(shields, 1);
    TestScene::frames(20);
    TestScene::touch(shield);
    EXPECT_EQ(shields, 2);
}

// Where touch areas overlap, one touch does what each of them does (a cooling area still does nothing).
TEST_F(Hud, ATouchInSeveralAreasDoesEach) {
    // Pause over the left half, bomb over the lower half, shield over the lower left quarter.
    const float w = plat::kCanvasWidth, h = plat::kCanvasHeight;
    hud->setTouchAreas(plat::Rect(0, 0, w / 2, h), plat::Rect(0, 0, w, h / 2),
                       plat::Rect(0, 0, w / 2, h / 2));
    struct Case {
        plat::Vec2 point;
        int waitFrames; // before the touch
        int pauses, bombs, shields;
    };
    // The rows build on each other: the second fires the bomb, so it is still cooling in the
    // third, where only pause and shield act. Before the fourth, 280 frames pass, more than either
    // area needs to cool.
    const Case cases[] = {
        {{100, 600}, 0, 1, 0, 0},   // pause only
        {{400, 100}, 0, 0, 1, 0},   // bomb only
        {{100, 100}, 0, 1, 0, 1},   // all three, the bomb cooling
        {{100, 100}, 280, 1, 1, 1}, // all three, nothing cooling any more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        TestScene::frames(c.waitFrames);
        pauses = bombs = shields = 0;
        TestScene::touch(c.point);
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(bombs, c.bombs);
        EXPECT_EQ(shields, c.shields);
    }
}

TEST_F(Hud, TheTouchAreasWaitWhileAMenuIsOpen) {
    // The middle of the pause button as it is drawn.
    const plat::Vec2 pausePoint(hud->getPauseRect().getMidX(), hud->getPauseRect().getMidY());
    VkUILayer* menu = VkUILayer::create();
    // With its event shield off the menu doesn't take the touches itself, so the HUD has to hold
    // back.
    menu->setIsShieldEvent(false);
    scene.stack()->pushLayer(menu);
    TestScene::touch(pausePoint);
    TestScene::touch(plat::Vec2(60, 30));
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(bombs, 0);
    EXPECT_FALSE(hud->getIsBombCooling());
    // No frame runs after this, so the areas must open as soon as the menu is marked dead, before
    // the stack has had a frame to drop it.
    menu->setIsDead(true);
    TestScene::touch(pausePoint);
    TestScene::touch(plat::Vec2(60, 30));
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(bombs, 1);
}

} // namespace
