// The keyboard in a real battle: the pad's virtual touch steers the witch by exactly the distance its speed
// gives, and the action keys reach the HUD's buttons as taps.

#include "GameHooks.h"
#include "VirtualPad.h"

#include "PadTouches.h"
#include "SceneTestSupport.h"

#include "app/GameScene.h"
#include "battle/BattleLayer.h"
#include "player/PlayerPlane.h"

#include <vector>

namespace {

constexpr int kKeyTutorialDone = 40002;
constexpr int kKeyBombs = 7101;

class KeyboardBattleTest : public SceneTest {
protected:
    // A battle after the tutorial, run until the witch can be picked up.
    GameScene* openBattle() {
        storeKeys({{kKeyTutorialDone, 1}, {kKeyBombs, 3}});
        run(GameScene::create());
        for (int i = 0; i < 600 && !GameHooks::grabPoint(); ++i)
            frames(1);
        return GameHooks::grabPoint() ? runningAs<GameScene>() : nullptr;
    }
    // One logic step: the pad's touches, then the frame.
    void step() {
        deliverPadStep(pad);
        frames(1);
    }
    VirtualPad pad{GameHooks::padGame()};
};

TEST_F(KeyboardBattleTest, HeldKeysMoveTheWitchBySpeedTimesTheStepsHeld) {
    ASSERT_NE(openBattle(), nullptr);
    PlayerPlane* witch = BattleLayer::getRunning()->getPlayer();
    const float perStep = VirtualPad::kSpeed / 60.0f;
    const struct {
        SDL_Scancode code;
        float dx, dy;
    } cases[] = {{SDL_SCANCODE_RIGHT, 1, 0},
                 {SDL_SCANCODE_LEFT, -1, 0},
                 {SDL_SCANCODE_UP, 0, 1},
                 {SDL_SCANCODE_S, 0, -1}};
    constexpr int kHeld = 20;
    for (const auto& c : cases) {
        const plat::Vec2 start = witch->getPosition();
        pad.handleEvent(keyEvent(c.code, true));
        for (int i = 0; i < kHeld; ++i)
            step();
        pad.handleEvent(keyEvent(c.code, false));
        step();
        // The first step presses on her; every later one drags her a step's distance.
        const plat::Vec2 moved = witch->getPosition() - start;
        EXPECT_NEAR(moved.x, c.dx * perStep * (kHeld - 1), 0.01) << c.code;
        EXPECT_NEAR(moved.y, c.dy * perStep * (kHeld - 1), 0.01) << c.code;
        // Released, she stays where the drag left her.
        const plat::Vec2 after = witch->getPosition();
        for (int i = 0; i < 5; ++i)
            step();
        EXPECT_EQ(witch->getPosition(), after);
    }
}

TEST_F(KeyboardBattleTest, XSpendsABombAndEscapePausesThroughTheHud) {
    GameScene* scene = openBattle();
    ASSERT_NE(scene, nullptr);
    BattleLayer* battle = scene->getBattleLayer();
    const int bombs = battle->getBiShaNum();
    ASSERT_GT(bombs, 0);
    pad.handleEvent(keyEvent(SDL_SCANCODE_X, true));
    step();
    step();
    EXPECT_EQ(battle->getBiShaNum(), bombs - 1);
    EXPECT_FALSE(scene->getIsPaused());
    pad.handleEvent(keyEvent(SDL_SCANCODE_ESCAPE, true));
    step();
    step();
    EXPECT_TRUE(scene->getIsPaused());
}

} // namespace
