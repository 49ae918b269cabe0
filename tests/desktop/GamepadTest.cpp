// A gamepad without a device: SDL's virtual joystick, attached as a game controller, drives the game through
// the host's own loop (SDL events, the pad, its touches): the d-pad and A through the main menu and the
// preparation screen, the stick steers the witch, A spends a bomb, B a shield, Start pauses and B resumes.

#include "GameHooks.h"
#include "HostRunner.h"
#include "Options.h"
#include "PadTouches.h"

#include "ScratchDir.h"

#include "app/GameApp.h"
#include "app/GameScene.h"
#include "app/LevelSelectScene.h"
#include "app/StartScene.h"
#include "battle/BattleLayer.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/Scene.h"
#include "player/PlayerPlane.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the test does to the pad at a step, and what it saw.
struct Script {
    SDL_Joystick* joystick = nullptr;
    std::map<int, std::function<void()>> at;
    std::vector<std::string> scenes;
    bool pausedSeen = false;
    float witchXBeforeStick = 0, witchXAfterStick = 0;
    int bombsBefore = -1, bombsAfter = -1, shieldsBefore = -1, shieldsAfter = -1;
    bool resumed = false;

    void button(int step, SDL_GameControllerButton which) {
        at[step] = [this, which] {
            EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick, which, 1), 0) << SDL_GetError();
        };
        at[step + 2] = [this, which] {
            EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick, which, 0), 0) << SDL_GetError();
        };
    }
};

// The witch's x while a battle runs, else -1.
float witchX() {
    BattleLayer* battle = BattleLayer::getRunning();
    PlayerPlane* witch = battle ? battle->getPlayer() : nullptr;
    return witch ? witch->getPosition().x : -1;
}

std::string sceneName() {
    plat::Scene* scene = plat::Director::getInstance().getRunningScene();
    if (!scene) return "";
    if (dynamic_cast<GameScene*>(scene)) return "GameScene";
    if (dynamic_cast<LevelSelectScene*>(scene)) return "LevelSelectScene";
    if (dynamic_cast<StartScene*>(scene)) return "StartScene";
    return "";
}

TEST(GamepadTest, TheVirtualPadPlaysMenusSteersSpendsSkillsAndPausesThroughTheHost) {
    ScratchDir save("broom_gamepad", ScratchDir::Scope::Test);
    plat::FileUtils::getInstance().setWritablePath(save.path().string());
    VkEventSaver* store = VkEventSaver::getInstance();
    store->load();
    for (const auto& [key, value] : {std::pair{EventKey::kGoldTotal, 1000},
                                     {EventKey::kLoginTutorialShown, 1},
                                     {EventKey::kBattleTutorialShown, 1},
                                     {EventKey::kPrepareTutorialStage, 2},
                                     {EventKey::kBombStock, 3},
                                     {EventKey::kShieldStock, 3}})
        store->setEventValue(key, value);
    store->save();

    const Options options = windowedTestRun(save.path().string(), 1100);
    // SDL drops a pad's events while no window has the keyboard focus, and an offscreen window never has it.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    HostRunner runner(options, BROOM_BINARY_DIR "/broomstorm", [] { return std::make_unique<GameApp>(); });

    Script script;
    script.button(100, SDL_CONTROLLER_BUTTON_DPAD_DOWN); // shows the focus on PLAY
    script.button(110, SDL_CONTROLLER_BUTTON_A);         // PLAY
    script.button(220, SDL_CONTROLLER_BUTTON_A);         // START, the preparation screen's first focus
    script.at[500] = [&] {
        script.witchXBeforeStick = witchX();
        SDL_JoystickSetVirtualAxis(script.joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    };
    script.at[530] = [&] {
        SDL_JoystickSetVirtualAxis(script.joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
        script.witchXAfterStick = witchX();
        script.bombsBefore = store->getEventValue(EventKey::kBombStock);
    };
    script.button(540, SDL_CONTROLLER_BUTTON_A);
    script.at[560] = [&] {
        script.bombsAfter = store->getEventValue(EventKey::kBombStock);
        script.shieldsBefore = store->getEventValue(EventKey::kShieldStock);
    };
    script.button(570, SDL_CONTROLLER_BUTTON_B);
    script.at[590] = [&] { script.shieldsAfter = store->getEventValue(EventKey::kShieldStock); };
    script.button(600, SDL_CONTROLLER_BUTTON_START);
    script.at[660] = [&] { script.pausedSeen = GameScene::running() && GameScene::running()->getIsPaused(); };
    script.button(670, SDL_CONTROLLER_BUTTON_B); // back: the pause menu's resume
    script.at[1090] = [&] { script.resumed = GameScene::running() && !GameScene::running()->getIsPaused(); };

    HostGame game;
    game.pad = GameHooks::padGame();
    game.makePlayer = [&script] {
        return HostGame::Player([&script](int step, std::vector<TouchInput>&) {
            if (step == 1) {
                // The host has opened SDL's game controller support by now: plug the pad in.
                SDL_VirtualJoystickDesc desc{};
                desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
                desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
                desc.naxes = SDL_CONTROLLER_AXIS_MAX;
                desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
                desc.name = "Broomstorm test pad";
                const int device = SDL_JoystickAttachVirtualEx(&desc);
                ASSERT_GE(device, 0) << SDL_GetError();
                script.joystick = SDL_JoystickOpen(device);
                ASSERT_NE(script.joystick, nullptr) << SDL_GetError();
            }
            const std::string name = sceneName();
            if (script.scenes.empty() || script.scenes.back() != name) script.scenes.push_back(name);
            if (const auto it = script.at.find(step); it != script.at.end() && script.joystick) it->second();
        });
    };
    runner.setGame(std::move(game));
    ASSERT_EQ(runner.run(), 0);

    const std::vector<std::string> expected = {"StartScene", "LevelSelectScene", "GameScene"};
    std::vector<std::string> seen;
    for (const std::string& name : script.scenes)
        if (!name.empty()) seen.push_back(name);
    EXPECT_EQ(seen, expected);
    EXPECT_GT(script.witchXAfterStick, script.witchXBeforeStick + 50);
    EXPECT_EQ(script.bombsAfter, script.bombsBefore - 1);
    EXPECT_EQ(script.shieldsAfter, script.shieldsBefore - 1);
    EXPECT_TRUE(script.pausedSeen);
    EXPECT_TRUE(script.resumed);
}

} // namespace
