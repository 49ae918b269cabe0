// The pause menu: the panel's drop and departure, the four-step countdown that always ends in the battle's
// return, the quit button that stores nothing, and the sound switch that shows and saves the real state.

#include "LogCapture.h"
#include "MenuTestSupport.h"

#include "base/AudioManager.h"
#include "base/Global.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/VkSpriteX.h"
#include "menu/GameMenuLayer.h"
#include "plat/Director.h"
#include "plat/TouchDispatcher.h"
#include "save/VkEventSaver.h"
#include "ui/VkNumber.h"
#include "ui/VkSpxButton.h"
#include "ui/VkUILayerManager.h"

#include <gtest/gtest.h>

using menutest::Below;
using menutest::TestScene;

namespace {

constexpr float H = plat::kCanvasHeight;

// Pushes a pause menu onto the stack of a running scene and counts how often it asks to return or
// to quit.
class PauseMenu : public ::testing::Test {
protected:
    void SetUp() override {
        AudioManager::getInstance()->setIsAudioOpen(true);
        menu = GameMenuLayer::create();
        menu->setReturnCommand([this] { ++returns; });
        menu->setQuitCommand([this] { ++quits; });
        scene.stack()->pushLayer(menu.get());
    }
    // The sound test leaves the audio switched off and other tests set a score; both live in
    // singletons that outlast the fixture.
    void TearDown() override {
        AudioManager::getInstance()->setIsAudioOpen(true);
        Global::instance()->resetDatas();
    }

    // Frames until the menu reaches the state, at most `limit`; -1 when it never does.
    int framesUntil(int state, int limit = 400) {
        // The state is looked at only after a frame, so a state that is reached gives at least 1.
        for (int n = 1; n <= limit; ++n) {
            TestScene::frame();
            if (menu->getState() == state) return n;
        }
        return -1;
    }
    static plat::Vec2 onCanvas(VkSpxButton* button) { return button->convertToWorldSpace(plat::Vec2(0, 0)); }

    // Stands before the scene and the menu, so it is already gathering when SetUp pushes the menu
    // and the pause is logged.
    LogCapture log;
    TestScene scene;
    plat::RefPtr<GameMenuLayer> menu;
    int returns = 0, quits = 0;
};

// The panel's lower row: the run's score so far and the best to beat, which is the run's own once it has
// passed the stored best.
TEST_F(PauseMenu, ShowsTheRunsScoreAndTheBestToBeat) {
    // The best shown is the larger of the score and the stored best, so 2000 beats 1200. With -1
    // stored and a score of 0, it is 0.
    const struct { int score, stored, best; } cases[] = {{500, 1200, 1200}, {2000, 1200, 2000}, {0, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        VkEventSaver::getInstance()->setEventValue(2, c.stored);
        Global::instance()->setScore(c.score);
        plat::RefPtr<GameMenuLayer> paused(GameMenuLayer::create());
        paused->setReturnCommand([] {});
        scene.stack()->pushLayer(paused.get());
        TestScene::frame();
        ASSERT_NE(paused->getScoreDisplay(), nullptr);
        EXPECT_EQ(paused->getScoreDisplay()->getValue(), c.score);
        EXPECT_EQ(paused->getBestDisplay()->getValue(), c.best);
        // They leave with the panel, so nothing of them hangs over the countdown.
        EXPECT_EQ(paused->getScoreDisplay()->getParent(), paused->getPanel());
        // Marks the menu dead and gives the stack a frame to drop it, so that the next row starts
        // without it.
        paused->setIsDead(true);
        TestScene::frame();
    }
}

TEST_F(PauseMenu, DropsInThenResumesAfterTheFullCountdown) {
    EXPECT_EQ(log.count("battle: paused"), 1);
    EXPECT_TRUE(menu->getIsShieldEvent());
    EXPECT_TRUE(menu->getIsShieldUpDate());
    // From H + 100 down to 240 by 20 a frame.
    EXPECT_EQ(framesUntil(GameMenuLayer::kStateOpen), 36);
    EXPECT_FLOAT_EQ(menu->getPositionY(), 240);

    ASSERT_NE(menu->getResumeButton(), nullptr);
    TestScene::touch(onCanvas(menu->getResumeButton()));
    EXPECT_EQ(menu->getState(), GameMenuLayer::kStateLeaving);
    // Back up to H + 100 by 30 a frame.
    EXPECT_EQ(framesUntil(GameMenuLayer::kStateCounting), 24);
    ASSERT_NE(menu->getCountdownSprite(), nullptr);
    EXPECT_EQ(menu->getCountdownSprite()->convertToWorldSpace(plat::Vec2(0, 0)),
              plat::Vec2(plat::kCanvasWidth / 2, H / 2));
    EXPECT_FLOAT_EQ(menu->getCountdownSprite()->getScale(), 2);

    // Four steps, each shrinking from 2 to 1 in 10 frames and held for 30.
    std::vector<int> actions;
    int frames = 0;
    while (returns == 0 && frames < 400) {
        TestScene::frame();
        ++frames;
        // Noted only when it changes, so 160 frames leave four entries.
        if (actions.empty() || actions.back() != menu->getCountdownSprite()->getAction())
            actions.push_back(menu->getCountdownSprite()->getAction());
        if (frames == 10) {
            EXPECT_FLOAT_EQ(menu->getCountdownSprite()->getScale(), 1);
        }
    }
    EXPECT_EQ(frames, 4 * 40);
    EXPECT_EQ(actions, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(log.count("battle: resumed"), 1);
    EXPECT_TRUE(menu->getIsDead());
    // The menu is already marked dead when the return comes, but the stack needs one more frame to
    // drop it.
    TestScene::frame();
    EXPECT_TRUE(scene.stack()->getLayers().empty());
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(quits, 0);
}

TEST_F(PauseMenu, TheCountdownTakesEveryTouch) {
    Below below;
    plat::Director::getInstance().getTouchDispatcher().addTargetedDelegate(&below, 0, true);
    // Called directly, without a drop or a touch on the button, so the menu leaves from where it
    // stands.
    menu->gameMenuBtnClick(nullptr, GameMenuLayer::kTagResume);
    framesUntil(GameMenuLayer::kStateCounting);
    TestScene::touch(plat::Vec2(240, 428));
    TestScene::touch(plat::Vec2(60, 30));
    EXPECT_EQ(below.began, 0);
    // The delegate is a local, so it has to be taken out before it goes out of scope.
    plat::Director::getInstance().getTouchDispatcher().removeTargetedDelegate(&below);
}

TEST_F(PauseMenu, TheCountdownEndsWithoutItsPictures) {
    ResourcesManager* resources = ResourcesManager::getInstance();
    // Keeps the pictures alive once the manager has let go of them, so that they can be registered
    // again for the tests that follow.
    plat::RefPtr<SPXData> pictures(resources->getSpxData("4000008"));
    ASSERT_TRUE(pictures);
    resources->releaseSpx("4000008");
    menu->gameMenuBtnClick(nullptr, GameMenuLayer::kTagResume);
    framesUntil(GameMenuLayer::kStateCounting);
    EXPECT_EQ(menu->getCountdownSprite(), nullptr);
    // Without a sprite the countdown must still end within the same 160 frames, or the battle
    // would stay paused.
    TestScene::frames(4 * 40);
    resources->registerSpx("4000008", pictures.get());
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(menu->getIsDead());
}

TEST_F(PauseMenu, QuitStoresNothingAndNeverResumes) {
    // Score and money are above the 10 and 5 stored below, so keys 1 and 2 would change if
    // quitting saved the run.
    Global::instance()->score = 900;
    Global::instance()->playerMoney = 40;
    VkEventSaver* store = VkEventSaver::getInstance();
    store->setEventValue(1, 5);
    store->setEventValue(2, 10);
    framesUntil(GameMenuLayer::kStateOpen);
    ASSERT_NE(menu->getQuitButton(), nullptr);
    TestScene::touch(onCanvas(menu->getQuitButton()));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(Global::instance()->getScore(), 0);
    EXPECT_EQ(Global::instance()->getPlayerMoney(), 0);
    EXPECT_EQ(store->getEventValue(1), 5);
    EXPECT_EQ(store->getEventValue(2), 10);
    // Longer than the 24 frames of leaving and the 160 of the countdown together, so a resume
    // under way would have ended by now.
    TestScene::frames(300);
    EXPECT_EQ(returns, 0);
}

TEST_F(PauseMenu, TheSoundSwitchShowsTheAudioSwitchAndSavesKey3) {
    VkEventSaver* store = VkEventSaver::getInstance();
    AudioManager::getInstance()->setIsAudioOpen(false);
    // Key 3 says on, as a load may leave it; the switch shows what the audio really does.
    store->setEventValue(3, 1);
    GameMenuLayer* second = GameMenuLayer::create();
    second->setReturnCommand([] {});
    scene.stack()->pushLayer(second);
    EXPECT_FALSE(second->getIsSoundOn());
    ASSERT_NE(second->getSoundIcon(), nullptr);
    // Action 8 is the picture for off, 7 the one for on.
    EXPECT_EQ(second->getSoundIcon()->getAction(), 8);
    // The drop takes 36 frames, so 40 are enough to open the panel before its button is touched.
    for (int n = 0; n < 40; ++n)
        TestScene::frame();
    ASSERT_EQ(second->getState(), GameMenuLayer::kStateOpen);

    TestScene::touch(onCanvas(second->getSoundButton()));
    EXPECT_TRUE(second->getIsSoundOn());
    EXPECT_EQ(second->getSoundIcon()->getAction(), 7);
    EXPECT_TRUE(AudioManager::getInstance()->getIsAudioOpen());
    // Reads the store back, so the check sees what was saved, not what is still in memory.
    store->load();
    EXPECT_EQ(store->getEventValue(3), 1);

    TestScene::touch(onCanvas(second->getSoundButton()));
    EXPECT_FALSE(second->getIsSoundOn());
    EXPECT_EQ(second->getSoundIcon()->getAction(), 8);
    EXPECT_FALSE(AudioManager::getInstance()->getIsAudioOpen());
    store->load();
    // Off is stored as -1, not 0.
    EXPECT_EQ(store->getEventValue(3), -1);
}

} // namespace
