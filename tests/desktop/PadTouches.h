#pragma once
// What several desktop tests share: a key event, the pad's touches of one logic step delivered to the game as the host
// delivers them, and the options of a windowed host run inside a test on SDL's offscreen driver.

#include "Options.h"
#include "VirtualPad.h"

#include "plat/Director.h"
#include "plat/TouchDispatcher.h"

#include <cstdlib>
#include <string>
#include <vector>

// A key press or release as SDL reports it.
inline SDL_Event keyEvent(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = code;
    return event;
}

// Steps the pad by one logic step and hands its touches to the game's touch dispatcher.
inline void deliverPadStep(VirtualPad& pad) {
    std::vector<TouchInput> out;
    pad.step(1.0 / 60.0, out);
    plat::TouchDispatcher& touches = plat::Director::getInstance().getTouchDispatcher();
    for (const TouchInput& t : out) {
        if (t.phase == TouchPhase::Down) touches.touchBegan(t.id, t.canvas);
        if (t.phase == TouchPhase::Move) touches.touchMoved(t.id, t.canvas);
        if (t.phase == TouchPhase::Up) touches.touchEnded(t.id, t.canvas);
        if (t.phase == TouchPhase::Cancel) touches.touchCancelled(t.id, t.canvas);
    }
}

// A run of `frames` fixed steps in a window on SDL's offscreen driver (not headless, so the host follows
// window events and opens gamepads as for a player), saving into `saveDir`. The built-in player's hook is
// on, so that the test's own script can take its place.
inline Options windowedTestRun(const std::string& saveDir, int frames) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Options options;
    options.fixedStep = true;
    options.frames = frames;
    options.mute = true;
    options.autoplay = true;
    options.saveDir = saveDir;
    options.contentDir = std::string(BROOM_BINARY_DIR) + "/content";
    return options;
}
