#pragma once
// The keyboard and the gamepads as a player's fingers. Arrows, WASD, the left stick and the d-pad steer the
// witch through one virtual touch that presses on her and drags at a steady speed; X / A (bomb), C / B
// (shield) and Escape / P / Start (pause) tap the HUD button of that name. F11 asks for fullscreen. The pad
// knows nothing of the game: where the witch is and where the buttons are come from the functions it is
// given.

#include "TouchRouter.h"

#include "plat/Types.h"

#include <SDL.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

enum class PadAction { Bomb, Shield, Pause };

class VirtualPad {
public:
    // Touch ids far above the fingers' (1 up, lowest free) and the mouse's (0).
    static constexpr int kSteerTouchId = 90;
    static constexpr int kTapTouchId = 91;
    // Canvas units per second at full deflection.
    static constexpr float kSpeed = 360.0f;
    // Stick deflection below this fraction is treated as none.
    static constexpr float kDeadZone = 0.25f;

    struct Game {
        // Where a finger picks the witch up, in canvas units; none while there is no battle to steer.
        std::function<std::optional<plat::Vec2>()> grabPoint;
        // The centre of the HUD button for the action, in canvas units; none while it is not on screen.
        std::function<std::optional<plat::Vec2>(PadAction)> buttonPoint;
    };

    explicit VirtualPad(Game game);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // True when the event was a key or game-controller event the pad took.
    bool handleEvent(const SDL_Event& event);
    // Queues a tap on the action's button for the next step.
    void press(PadAction action) { taps_.push_back(action); }
    // The steering direction held now: keys, d-pads and sticks together, at most length 1.
    plat::Vec2 direction() const;
    // The touches of one logic step of `dt` seconds, appended to `out`.
    void step(double dt, std::vector<TouchInput>& out);
    // Lets go of everything (e.g. the window lost focus): keys and buttons count as released.
    void releaseAll();
    // True once after F11.
    bool takeFullscreenRequest() { return std::exchange(fullscreenRequested_, false); }

private:
    struct Controller {
        SDL_GameController* handle = nullptr;
        float stickX = 0, stickY = 0; // -1..1, y up
        bool up = false, down = false, left = false, right = false;
    };
    void handleKey(const SDL_KeyboardEvent& key, bool pressed);
    void handleButton(const SDL_ControllerButtonEvent& button, bool pressed);
    void steer(double dt, std::vector<TouchInput>& out);
    void tap(std::vector<TouchInput>& out);

    Game game_;
    bool keyUp_ = false, keyDown_ = false, keyLeft_ = false, keyRight_ = false;
    bool keyW_ = false, keyS_ = false, keyA_ = false, keyD_ = false;
    std::map<SDL_JoystickID, Controller> controllers_;
    bool steering_ = false;
    plat::Vec2 steerPoint_;
    std::deque<PadAction> taps_;
    bool tapHeld_ = false;
    plat::Vec2 tapPoint_;
    bool fullscreenRequested_ = false;
};
