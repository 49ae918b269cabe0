// A window uncovered while the game waits in the background is drawn again from the scene as it stands,
// and no step of the game's logic runs for it.

#include "GameHooks.h"
#include "HostRunner.h"
#include "Options.h"
#include "PadTouches.h"

#include "ScratchDir.h"

#include "app/GameApp.h"
#include "plat/Director.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

void pushWindowEvent(Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    SDL_PushEvent(&event);
}

TEST(BackgroundRedrawTest, AnExposedStoppedWindowIsDrawnWithoutAStep) {
    ScratchDir save("broom_background", ScratchDir::Scope::Test);
    const Options options = windowedTestRun(save.path().string(), 200);
    HostRunner runner(options, BROOM_BINARY_DIR "/broomstorm", [] { return std::make_unique<GameApp>(); });

    constexpr int kHideStep = 100;
    int stoppedCalls = 0;
    unsigned framesAtExpose = 0, framesAfterExpose = 0;
    HostGame game;
    game.pad = GameHooks::padGame();
    game.makePlayer = [&] {
        return HostGame::Player([&](int step, std::vector<TouchInput>&) {
            if (step == kHideStep) pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            if (step != kHideStep + 1) return;
            plat::Director& director = plat::Director::getInstance();
            // The first call at this step runs it; every later one is a frame of the stopped game.
            const int call = stoppedCalls++;
            if (call == 5) {
                framesAtExpose = director.getTotalFrames();
                pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
            }
            if (call == 8) framesAfterExpose = director.getTotalFrames();
            if (call == 10) pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        });
    };
    runner.setGame(std::move(game));
    ASSERT_EQ(runner.run(), 0);
    EXPECT_GT(stoppedCalls, 10);
    EXPECT_EQ(runner.getRedrawsWhileStopped(), 1u);
    EXPECT_EQ(framesAfterExpose, framesAtExpose);
}

} // namespace
