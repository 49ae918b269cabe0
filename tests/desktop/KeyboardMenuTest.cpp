// The keyboard on every screen: the focus starts on a screen's main button and moves with the arrows,
// Return presses it, Escape goes back and resumes a paused battle, a mouse press hides the ring; and the
// choice of the next button in a direction.

#include "GameHooks.h"
#include "VirtualPad.h"

#include "PadTouches.h"
#include "SceneTestSupport.h"

#include "app/GameScene.h"
#include "app/LevelSelectScene.h"
#include "app/StartScene.h"
#include "menu/CurTime.h"
#include "save/EventKeys.h"
#include "ui/VkFocus.h"
#include "ui/VkFocusRing.h"

#include <ctime>
#include <vector>

namespace {

class KeyboardMenuTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        storeKeys({{EventKey::kGoldTotal, 1000},
                   {EventKey::kLoginTutorialShown, 1},
                   {EventKey::kBattleTutorialShown, 1},
                   {EventKey::kPrepareTutorialStage, 2}});
    }
    // One logic step: the pad's touches, then the frame.
    void step() {
        deliverPadStep(pad);
        frames(1);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }
    void press(SDL_Scancode code) {
        pad.handleEvent(keyEvent(code, true));
        pad.handleEvent(keyEvent(code, false));
        steps(3);
    }
    // Steps until the running scene is a T, at most `limit` steps.
    template <class T> T* stepUntil(int limit) {
        for (int i = 0; i < limit && !runningAs<T>(); ++i)
            step();
        return runningAs<T>();
    }
    static VkFocusRing* ring() {
        for (plat::Node* child : running()->getChildren())
            if (auto* found = dynamic_cast<VkFocusRing*>(child)) return found;
        return nullptr;
    }
    VirtualPad pad{GameHooks::padGame()};
};

TEST_F(KeyboardMenuTest, ReturnPlaysFromTheMenuThroughThePreparationScreenIntoABattle) {
    run(StartScene::create());
    steps(60);
    press(SDL_SCANCODE_RETURN);
    ASSERT_NE(stepUntil<LevelSelectScene>(120), nullptr);
    steps(60);
    press(SDL_SCANCODE_SPACE);
    ASSERT_NE(stepUntil<GameScene>(120), nullptr);
}

TEST_F(KeyboardMenuTest, ArrowsMoveTheShownFocusAndAMousePressHidesIt) {
    run(StartScene::create());
    steps(60);
    press(SDL_SCANCODE_DOWN);
    VkFocusRing* shown = ring();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isShown());
    const plat::Node* first = shown->getTarget();
    ASSERT_NE(first, nullptr);
    // The first key shows the focus where it starts; the next ones move it and each lands on a button.
    std::vector<const plat::Node*> visited{first};
    for (SDL_Scancode code : {SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_D}) {
        press(code);
        ASSERT_NE(ring()->getTarget(), nullptr);
        visited.push_back(ring()->getTarget());
    }
    EXPECT_NE(std::find_if(visited.begin(), visited.end(), [&](const plat::Node* n) { return n != first; }),
              visited.end());
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_FALSE(pad.handleEvent(mouse));
    EXPECT_FALSE(ring()->isShown());
}

TEST_F(KeyboardMenuTest, EscapeLeavesThePreparationScreen) {
    run(LevelSelectScene::create());
    steps(60);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_NE(stepUntil<StartScene>(120), nullptr);
}

TEST_F(KeyboardMenuTest, EscapePausesTheBattleAndEscapeOrStartResumesIt) {
    run(GameScene::create());
    for (int i = 0; i < 600 && !GameHooks::grabPoint(); ++i)
        step();
    ASSERT_TRUE(GameHooks::grabPoint());
    GameScene* battle = runningAs<GameScene>();
    press(SDL_SCANCODE_ESCAPE);
    steps(30);
    ASSERT_TRUE(battle->getIsPaused());
    ASSERT_TRUE(GameHooks::resumePoint());
    press(SDL_SCANCODE_ESCAPE);
    // The pause menu slides away and the countdown runs before the battle goes on.
    for (int i = 0; i < 400 && battle->getIsPaused(); ++i)
        step();
    EXPECT_FALSE(battle->getIsPaused());
    for (int i = 0; i < 600 && !GameHooks::grabPoint(); ++i)
        step();
    press(SDL_SCANCODE_P);
    steps(30);
    ASSERT_TRUE(battle->getIsPaused());
    press(SDL_SCANCODE_P);
    for (int i = 0; i < 400 && battle->getIsPaused(); ++i)
        step();
    EXPECT_FALSE(battle->getIsPaused());
}

TEST_F(KeyboardMenuTest, ReturnAloneTakesAFirstRunThroughTheTutorialsIntoTheBattle) {
    // A fresh install: the log-in reward and the preparation tutorials move on where a tap would.
    storeKeys({{EventKey::kLoginTutorialShown, -1},
               {EventKey::kBattleTutorialShown, -1},
               {EventKey::kPrepareTutorialStage, -1},
               {EventKey::kGoldTotal, 0}});
    run(StartScene::create());
    steps(60);
    for (int press = 0; press < 40 && !runningAs<GameScene>(); ++press) {
        pad.handleEvent(keyEvent(SDL_SCANCODE_RETURN, true));
        pad.handleEvent(keyEvent(SDL_SCANCODE_RETURN, false));
        steps(45);
    }
    EXPECT_NE(runningAs<GameScene>(), nullptr);
    EXPECT_GT(savedKey(EventKey::kGoldTotal), 0);
}

TEST_F(KeyboardMenuTest, ReturnClaimsTheDailyRewardThatHoldsTheMenu) {
    // Noon of 1 March 2026 (day 20513); the last claim was the day before, day 1 of the cycle.
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 1;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    CurTime::setFixedNow(std::mktime(&local));
    storeKeys({{EventKey::kLoginRewardDay, 20512}, {EventKey::kLoginRewardCycle, 1}});
    run(StartScene::create());
    steps(60);
    const int gold = key(EventKey::kGoldTotal);
    press(SDL_SCANCODE_RETURN);
    steps(90);
    EXPECT_GT(key(EventKey::kGoldTotal), gold);
    // The menu is free again: Return plays.
    press(SDL_SCANCODE_RETURN);
    EXPECT_NE(stepUntil<LevelSelectScene>(120), nullptr);
}

TEST(FocusDirectionTest, TheNearestButtonThatWayWinsASidewaysOffsetCountingDouble) {
    // A column of two buttons at x 240 (y 600 and 400), one right of the top one, one far down-left.
    const std::vector<plat::Rect> rects = {plat::Rect(200, 580, 80, 40), plat::Rect(200, 380, 80, 40),
                                           plat::Rect(360, 590, 60, 40), plat::Rect(0, 100, 60, 40)};
    const struct {
        int from, dx, dy, expected;
    } cases[] = {
        {0, 0, -1, 1},  // straight down beats the far one down-left
        {1, 0, 1, 0},   // and back up
        {0, 1, 0, 2},   // right
        {2, -1, 0, 0},  // left again
        {1, -1, 0, 3},  // the only one to the left
        {3, -1, 0, -1}, // nothing further left
        {0, 0, 1, -1},  // nothing above
        {9, 0, 1, -1},  // no such start
    };
    for (const auto& c : cases)
        EXPECT_EQ(VkFocus::nextInDirection(rects, c.from, c.dx, c.dy), c.expected)
            << c.from << " " << c.dx << "," << c.dy;
}

} // namespace
