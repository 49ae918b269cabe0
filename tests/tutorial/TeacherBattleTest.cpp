/*
 * Drives the first-battle tutorial and checks when it moves on, when it lets touches through to
 * the steering and when it freezes the battle. Three things move it: a tap, the player's x
 * crossing a limit, and a cue written to the store, which the next frame picks up. The first
 * fixture builds battle, map and HUD by hand and puts just the tutorial in the scene; the second
 * lets GameScene start it, to test lessons against the pause menu. getStep answers the step that
 * runs next, so 7 means that step 6 is running.
 */
#include "TutorialTestSupport.h"

#include "app/GameScene.h"
#include "battle/BattleLayer.h"
#include "battle/MapLayer.h"
#include "menu/GameMenuLayer.h"
#include "menu/TeacherBattle.h"
#include "menu/UILayer.h"
#include "plat/Director.h"
#include "plat/TargetedTouchDelegate.h"
#include "player/PlayerPlane.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"

namespace {

using plat::Vec2;
using tutorialtest::TutorialTest;

// The store key for cues. A test writes a wave's cue here; the tutorial reads it in its next frame
// and overwrites it with kCueDone, so a cue counts once.
constexpr int kCue = 9988;

// Stands for the battle's steering: takes what the backdrop lets through.
struct Steering : plat::TargetedTouchDelegate {
    bool onTouchBegan(plat::Touch*, plat::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

void cue(int value) {
    VkEventSaver::getInstance()->setEventValue(kCue, value);
}

class TeacherBattleTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        battle = BattleLayer::createEmpty();
        map = MapLayer::create();
        player = PlayerPlane::create();
        ASSERT_NE(player, nullptr);
        battle->setPlayer(player);
        player->setPosition(240, 200);
        touches().addTargetedDelegate(&steering, 1, true);
        hud = UILayer::create();
        hud->setShieldCommand([this] { ++shields; });
        hud->setBombCommand([this] { ++bombs; });
        tutorial = TeacherBattle::create(battle.get(), map.get(), hud.get(), nullptr);
        scene->addChild(tutorial, 1);
        tutorial->runXinShouYinDao();
    }
    void TearDown() override {
        // steering is a member of the fixture, so the dispatcher must drop it before the fixture
        // is destroyed.
        touches().removeTargetedDelegate(&steering);
        TutorialTest::TearDown();
    }
    // Both halves must be paused: a battle standing still over a moving map does not count as
    // frozen.
    bool frozen() const { return battle->getIsPauseUpdate() && map->getIsPauseUpdate(); }
    bool teacherEvent() const { return tutorial->getBackdrop()->getTeacherEnent(); }
    // Taps until the tutorial has run the steering steps: step 6 (the right hint) is running afterwards.
    void steer() {
        // getStep goes from 2 to 4 with the two taps, to 5 when x 130 passes below the left limit
        // of 140, to 6 with the third tap, and to 7 when 190 passes above the right limit of 180.
        tap(240, 400);
        tap(240, 400);
        player->setPositionX(130);
        frames(1);
        tap(240, 400);
        player->setPositionX(190);
        frames(1);
    }

    plat::RefPtr<BattleLayer> battle;
    plat::RefPtr<MapLayer> map;
    plat::RefPtr<UILayer> hud;
    int shields = 0, bombs = 0;
    PlayerPlane* player = nullptr;
    TeacherBattle* tutorial = nullptr;
    Steering steering;
};

TEST_F(TeacherBattleTest, SetUpWritesTheTutorialKeysAndHoldsTheMap) {
    VkEventSaver* store = VkEventSaver::getInstance();
    EXPECT_EQ(store->getEventValue(kCue), 1);
    EXPECT_EQ(store->getEventValue(9977), 7102);
    EXPECT_EQ(store->getEventValue(119), 119);
    EXPECT_EQ(tutorial->getStep(), 2);
    // The map is held by a flag of its own here, not by the pause that frozen() looks at, so
    // frozen() stays false.
    EXPECT_TRUE(map->isTeacherZanTing());
    EXPECT_TRUE(teacherEvent());
    EXPECT_FALSE(frozen());
}

TEST_F(TeacherBattleTest, SteeringStepsAdvanceOnThePlayersX) {
    tap(240, 400);
    EXPECT_EQ(tutorial->getStep(), 3);
    tap(240, 400);
    EXPECT_EQ(tutorial->getStep(), 4);
    // Steering left: touches reach the steering and only the witch's x moves the tutorial on.
    EXPECT_FALSE(teacherEvent());
    ASSERT_NE(tutorial->getSecondHand(), nullptr);
    EXPECT_EQ(tutorial->getSecondHand()->getPosition(), Vec2(140, 240));
    tap(240, 400);
    EXPECT_EQ(steering.began, 1);
    // The limits are strict: 140 keeps the step even over 5 frames, and 139 ends it. On the right,
    // 180 and 181 do the same.
    player->setPositionX(140);
    frames(5);
    EXPECT_EQ(tutorial->getStep(), 4);
    player->setPositionX(139);
    frames(1);
    EXPECT_EQ(tutorial->getStep(), 5);
    EXPECT_TRUE(teacherEvent());
    tap(240, 400);
    EXPECT_EQ(steering.began, 1);
    EXPECT_EQ(tutorial->getStep(), 6);
    // Steering right.
    player->setPositionX(180);
    frames(5);
    EXPECT_EQ(tutorial->getStep(), 6);
    player->setPositionX(181);
    frames(1);
    EXPECT_EQ(tutorial->getStep(), 7);
    EXPECT_FALSE(map->isTeacherZanTing());
    EXPECT_EQ(tutorial->getSecondHand()->getPositionY(), -100);
}

TEST_F(TeacherBattleTest, LessonsFreezeTheBattleUntilTheLightIsTouched) {
    steer();
    ASSERT_EQ(tutorial->getStep(), 7);
    cue(EventKey::kCueWave3);
    frames(1);
    EXPECT_EQ(tutorial->getStep(), 8);
    EXPECT_EQ(VkEventSaver::getInstance()->getEventValue(kCue), EventKey::kCueDone);
    // The lesson comes 4 seconds after its cue, at 60 frames a second. With 230 of the 240 frames
    // gone nothing is held; 20 frames later the light is up and the battle frozen.
    frames(60 * 4 - 10);
    EXPECT_FALSE(teacherEvent());
    EXPECT_FALSE(frozen());
    frames(20);
    EXPECT_TRUE(teacherEvent());
    EXPECT_TRUE(frozen());
    EXPECT_EQ(tutorial->getHand()->getPosition(), Vec2(425, 50));
    tap(240, 400);
    EXPECT_EQ(tutorial->getStep(), 8);
    EXPECT_TRUE(frozen());
    tap(425, 50);
    EXPECT_EQ(tutorial->getStep(), 9);
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(teacherEvent());

    cue(EventKey::kCueWave5);
    frames(1);
    EXPECT_EQ(tutorial->getStep(), 10);
    frames(60 * 8 + 10);
    EXPECT_TRUE(frozen());
    EXPECT_EQ(tutorial->getHand()->getPosition(), Vec2(40, 50));
    tap(40, 50);
    EXPECT_EQ(tutorial->getStep(), 11);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(tutorial->getBackdrop()->getDarkRects().empty());
    // Nothing more: touches go to the steering.
    const int before = steering.began;
    tap(40, 50);
    EXPECT_EQ(steering.began, before + 1);
    EXPECT_EQ(tutorial->getStep(), 11);
}

// "Tap SHIELD" and "Tap BOMB": the tap on the button in the light ends the lesson and uses the skill, as the
// HUD's button would (cooling included); touches elsewhere and a cue use nothing.
TEST_F(TeacherBattleTest, TheTapThatEndsALessonUsesItsSkill) {
    steer();
    cue(EventKey::kCueWave3);
    // One frame to pick up the cue, 240 of delay and 10 to spare.
    frames(1 + 60 * 4 + 10);
    ASSERT_TRUE(frozen());
    tap(240, 400);
    EXPECT_EQ(shields, 0);
    tap(425, 50);
    EXPECT_EQ(shields, 1);
    EXPECT_EQ(bombs, 0);
    EXPECT_TRUE(hud->getIsShieldCooling());

    cue(EventKey::kCueWave5);
    frames(1 + 60 * 8 + 10);
    ASSERT_TRUE(frozen());
    tap(40, 50);
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(shields, 1);
    EXPECT_TRUE(hud->getIsBombCooling());
}

TEST_F(TeacherBattleTest, ACueThatEndsAShownLessonUsesNoSkill) {
    steer();
    cue(EventKey::kCueWave3);
    frames(1 + 60 * 4 + 10);
    ASSERT_TRUE(frozen());
    // The second cue moves the step on without a tap, so the freeze has to be released on this
    // path too.
    cue(EventKey::kCueWave5);
    frames(1);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(shields, 0);
    EXPECT_EQ(bombs, 0);
}

TEST_F(TeacherBattleTest, ACueAdvancesOneStepWhateverStepIsRunning) {
    tap(240, 400);
    tap(240, 400);
    ASSERT_EQ(tutorial->getStep(), 4);
    cue(EventKey::kCueWave3);
    frames(1);
    EXPECT_EQ(tutorial->getStep(), 5);
    // A second frame finds kCueDone instead of the cue, so the step stays at 5.
    frames(1);
    EXPECT_EQ(tutorial->getStep(), 5);
}

TEST_F(TeacherBattleTest, ALessonOvertakenByACueNeverFreezesTheBattle) {
    steer();
    cue(EventKey::kCueWave3);
    frames(1);
    ASSERT_EQ(tutorial->getPendingLesson(), 7);
    cue(EventKey::kCueWave5);
    frames(1);
    EXPECT_EQ(tutorial->getStep(), 9);
    // 300 frames outlast the 240 that lesson 7 was waiting for, so a delay left running would show
    // here as a frozen battle.
    frames(60 * 5);
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(teacherEvent());
    EXPECT_TRUE(tutorial->getBackdrop()->getDarkRects().empty());
}

// The first battle as the game runs it: the scene starts the tutorial itself.
class FirstBattle : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        plat::Director::getInstance().replaceScene(GameScene::create());
        // The scene change takes effect with the next frame; before it, getRunningScene would not
        // yet answer the new scene.
        frames(1);
        game = dynamic_cast<GameScene*>(plat::Director::getInstance().getRunningScene());
        ASSERT_NE(game, nullptr);
        for (plat::Node* child : game->getChildren())
            if (auto* t = dynamic_cast<TeacherBattle*>(child)) tutorial = t;
        ASSERT_NE(tutorial, nullptr);
    }
    bool frozen() const {
        return game->getBattleLayer()->getIsPauseUpdate() && game->getMapLayer()->getIsPauseUpdate();
    }
    void pause() { game->gamePause(); }
    // What the pause menu does once its countdown is over.
    void resume() {
        game->getGameMenuLayer()->setIsDead(true);
        game->gameReturn();
        frames(1);
    }

    GameScene* game = nullptr;
    TeacherBattle* tutorial = nullptr;
};

TEST_F(FirstBattle, ThePauseMenuAndALessonHoldTheBattleApart) {
    PlayerPlane* witch = game->getBattleLayer()->getPlayer();
    ASSERT_NE(witch, nullptr);
    tap(240, 400);
    tap(240, 400);
    witch->setPositionX(100);
    frames(1);
    tap(240, 400);
    witch->setPositionX(300);
    frames(1);
    ASSERT_EQ(tutorial->getStep(), 7);
    cue(EventKey::kCueWave3);
    frames(1);
    ASSERT_EQ(tutorial->getPendingLesson(), 7);

    // The lesson waits while the pause menu is open, and shows only after the battle has run again.
    pause();
    // 360 frames are more than the 240 of delay, so a delay that ran on under the menu would have
    // brought up the lesson by now.
    frames(60 * 6);
    EXPECT_FALSE(tutorial->getBackdrop()->getTeacherEnent());
    resume();
    EXPECT_FALSE(frozen());
    frames(60 * 4 + 10);
    EXPECT_TRUE(tutorial->getBackdrop()->getTeacherEnent());
    EXPECT_TRUE(frozen());

    // Closing the pause menu does not release the lesson, and the open menu takes the lesson's touch.
    pause();
    tap(425, 50);
    EXPECT_EQ(tutorial->getStep(), 8);
    resume();
    EXPECT_TRUE(frozen());
    tap(425, 50);
    EXPECT_EQ(tutorial->getStep(), 9);
    EXPECT_FALSE(frozen());

    // Releasing a lesson does not end a pause.
    pause();
    // Pause and lesson are two separate holds, and the battle runs only when both are gone. Here
    // the lesson's hold is set and released under the open menu, and the menu's own must remain.
    tutorial->gameZanTing(true);
    tutorial->gameZanTing(false);
    EXPECT_TRUE(frozen());
    resume();
    EXPECT_FALSE(frozen());
}

} // namespace
