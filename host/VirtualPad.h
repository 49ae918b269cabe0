#pragma once
// The keyboard and the gamepads as a player's fingers. In a battle that can be steered, arrows, WASD, the
// left stick and the d-pad steer the witch through one virtual touch that presses on her and drags at a
// steady speed; X / A (bomb), C / B (shield) and Escape / P / Start (pause) tap the HUD button of that name.
// On every other screen the same directions move the game's focus between buttons, Return / Space / A tap
// the focused button, Escape / B tap the screen's back button, and P / Start tap the pause menu's resume
// button (Start presses the focused button elsewhere). F11 asks for fullscreen. A press of the mouse or a
// finger hides the focus. The pad knows nothing of the game: where the witch, the buttons and the focus are
// come from the functions it is given, and everything it does reaches the game as touches, so recordings
// keep it.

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
    // A stick pushed past this fraction along an axis moves a menu's focus once.
    static constexpr float kNavigateThreshold = 0.5f;

    struct Game {
        // Where a finger picks the witch up, in canvas units; none while there is no battle to steer.
        std::function<std::optional<plat::Vec2>()> grabPoint;
        // The centre of the HUD button for the action, in canvas units; none while it is not on screen.
        std::function<std::optional<plat::Vec2>(PadAction)> buttonPoint;
        // Moves the screen's focus one button in the direction (dx, dy each -1, 0 or 1, y up) and shows it.
        std::function<void(int dx, int dy)> moveFocus;
        // Where a press of the focused button lands; none when the screen has nothing to press.
        std::function<std::optional<plat::Vec2>()> pressPoint;
        // The centre of the screen's back button (close, leave, resume); none when it has none.
        std::function<std::optional<plat::Vec2>()> backPoint;
        // The centre of the pause menu's resume button while a battle is paused.
        std::function<std::optional<plat::Vec2>()> resumePoint;
        // The mouse or a finger is in use: hide the focus.
        std::function<void()> hideFocus;
    };

    explicit VirtualPad(Game game);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // True when the event was a key or game-controller event the pad took.
    bool handleEvent(const SDL_Event& event);
    // Queues a tap on the action's HUD button for the next step.
    void press(PadAction action);
    // The steering direction held now: keys, d-pads and sticks together, at most length 1.
    plat::Vec2 direction() const;
    // The touches of one logic step of `dt` seconds, appended to `out`.
    void step(double dt, std::vector<TouchInput>& out);
    // Lets go of everything (e.g. the window lost focus): keys and buttons count as released.
    void releaseAll();
    // True once after F11.
    bool takeFullscreenRequest() { return std::exchange(fullscreenRequested_, false); }

private:
    // A key or button press, read as a battle's action or a menu's command when the step comes.
    enum class Press { Up, Down, Left, Right, Confirm, Escape, Pause, Start, ButtonA, ButtonB, Bomb, Shield };
    using PointSource = std::function<std::optional<plat::Vec2>()>;
    struct Controller {
        SDL_GameController* handle = nullptr;
        float stickX = 0, stickY = 0; // -1..1, y up
        bool up = false, down = false, left = false, right = false;
        int stickStepX = 0, stickStepY = 0; // the axis direction that last moved a menu's focus
    };
    void handleKey(const SDL_KeyboardEvent& key, bool pressed);
    void handleButton(const SDL_ControllerButtonEvent& button, bool pressed);
    void handleStick(Controller& c);
    void resolve(Press press, bool steering);
    void tapAt(PointSource source);
    void steer(double dt, std::vector<TouchInput>& out);
    void tap(std::vector<TouchInput>& out);

    Game game_;
    bool keyUp_ = false, keyDown_ = false, keyLeft_ = false, keyRight_ = false;
    bool keyW_ = false, keyS_ = false, keyA_ = false, keyD_ = false;
    std::map<SDL_JoystickID, Controller> controllers_;
    bool steering_ = false;
    plat::Vec2 steerPoint_;
    std::deque<Press> presses_;
    std::deque<PointSource> taps_;
    bool tapHeld_ = false;
    plat::Vec2 tapPoint_;
    bool fullscreenRequested_ = false;
};
