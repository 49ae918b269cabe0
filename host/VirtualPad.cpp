/*
 * Turns key and gamepad state into two virtual touches, one that steers and one that taps. Events
 * mostly just update held flags and stick positions and queue presses. Once per logic step, step
 * turns the queued presses into focus moves or queued taps, then lets steer and tap append their
 * touches. The game is asked for a point only when a touch is about to begin, so a tap lands where
 * the button is at that moment; the touch then keeps its own point until it ends.
 */
#include "VirtualPad.h"

#include "plat/Log.h"

#include <cmath>
#include <utility>

VirtualPad::VirtualPad(Game game) : game_(std::move(game)) {}

VirtualPad::~VirtualPad() {
    for (auto& [id, controller] : controllers_)
        SDL_GameControllerClose(controller.handle);
}

void VirtualPad::handleKey(const SDL_KeyboardEvent& key, bool pressed) {
    const SDL_Scancode code = key.keysym.scancode;
    // Held directions steer; every press of one, and the keyboard's own repeats, also steps a menu's focus.
    const struct {
        SDL_Scancode code;
        bool VirtualPad::*held;
        Press press;
    } directions[] = {
        {SDL_SCANCODE_UP, &VirtualPad::keyUp_, Press::Up},
        {SDL_SCANCODE_DOWN, &VirtualPad::keyDown_, Press::Down},
        {SDL_SCANCODE_LEFT, &VirtualPad::keyLeft_, Press::Left},
        {SDL_SCANCODE_RIGHT, &VirtualPad::keyRight_, Press::Right},
        {SDL_SCANCODE_W, &VirtualPad::keyW_, Press::Up},
        {SDL_SCANCODE_S, &VirtualPad::keyS_, Press::Down},
        {SDL_SCANCODE_A, &VirtualPad::keyA_, Press::Left},
        {SDL_SCANCODE_D, &VirtualPad::keyD_, Press::Right},
    };
    for (const auto& d : directions) {
        if (code != d.code) continue;
        // Each key has its own flag, so letting go of W while the up arrow is held keeps the
        // direction up.
        this->*d.held = pressed;
        if (pressed) presses_.push_back(d.press);
        return;
    }
    // The remaining keys act on the press alone, and repeats are dropped: holding X queues one
    // bomb, not a stream of them.
    if (!pressed || key.repeat) return;
    switch (code) {
    case SDL_SCANCODE_X:
        presses_.push_back(Press::Bomb);
        break;
    case SDL_SCANCODE_C:
        presses_.push_back(Press::Shield);
        break;
    case SDL_SCANCODE_ESCAPE:
        presses_.push_back(Press::Escape);
        break;
    case SDL_SCANCODE_P:
        presses_.push_back(Press::Pause);
        break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
        presses_.push_back(Press::Confirm);
        break;
    case SDL_SCANCODE_F11:
        fullscreenRequested_ = true;
        break;
    default:
        break;
    }
}

void VirtualPad::handleButton(const SDL_ControllerButtonEvent& button, bool pressed) {
    const auto it = controllers_.find(button.which);
    if (it == controllers_.end()) return;
    Controller& c = it->second;
    const struct {
        Uint8 button;
        bool Controller::*held;
        Press press;
    } directions[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, &Controller::up, Press::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, &Controller::down, Press::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, &Controller::left, Press::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, &Controller::right, Press::Right},
    };
    for (const auto& d : directions) {
        if (button.button != d.button) continue;
        c.*d.held = pressed;
        if (pressed) presses_.push_back(d.press);
        return;
    }
    if (!pressed) return;
    if (button.button == SDL_CONTROLLER_BUTTON_A) presses_.push_back(Press::ButtonA);
    if (button.button == SDL_CONTROLLER_BUTTON_B) presses_.push_back(Press::ButtonB);
    if (button.button == SDL_CONTROLLER_BUTTON_START) presses_.push_back(Press::Start);
}

// Each axis remembers its last step of -1, 0 or 1 and queues a press only when that changes to a
// nonzero value. Going 0.6, 0.7, 0.4, 0.6 on x queues Right at the first and last values only; a
// jump from 0.6 to -0.6 queues Left without a stop in the middle.
void VirtualPad::handleStick(Controller& c) {
    // Each push of the stick past the threshold steps a menu's focus once; it must come back to step again.
    const auto stepOf = [](float value) {
        return value > kNavigateThreshold ? 1 : value < -kNavigateThreshold ? -1 : 0;
    };
    const int x = stepOf(c.stickX), y = stepOf(c.stickY);
    if (x != 0 && x != c.stickStepX) presses_.push_back(x > 0 ? Press::Right : Press::Left);
    if (y != 0 && y != c.stickStepY) presses_.push_back(y > 0 ? Press::Up : Press::Down);
    c.stickStepX = x;
    c.stickStepY = y;
}

bool VirtualPad::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN:
        if (game_.hideFocus) game_.hideFocus();
        // Not claimed, so the caller can still treat the event as a real touch.
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key, event.type == SDL_KEYDOWN);
        return true;
    case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* handle = SDL_GameControllerOpen(event.cdevice.which);
        if (!handle) {
            plat::log("VirtualPad ~~ a gamepad could not be opened: %s", SDL_GetError());
            return true;
        }
        // The added event carries a device index, while the button, axis and removed events carry
        // the instance id, so the map is keyed by the latter.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
        if (controllers_.count(id)) {
            // SDL counts the opens of a controller, so this gives back only the second one and the
            // stored handle stays valid.
            SDL_GameControllerClose(handle); // already open: SDL announces pads present at start-up again
            return true;
        }
        controllers_[id].handle = handle;
        plat::log("VirtualPad: gamepad '%s'", SDL_GameControllerName(handle));
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        const auto it = controllers_.find(event.cdevice.which);
        if (it != controllers_.end()) {
            SDL_GameControllerClose(it->second.handle);
            controllers_.erase(it);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        handleButton(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        const auto it = controllers_.find(event.caxis.which);
        if (it == controllers_.end()) return true;
        // SDL's axes run from -32768 to 32767, so full left comes out a hair below -1; direction
        // caps the amount. SDL's y grows downwards, hence the sign change for y below.
        const float value = float(event.caxis.value) / 32767.0f;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) it->second.stickX = value;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) it->second.stickY = -value;
        handleStick(it->second);
        return true;
    }
    default:
        return false;
    }
}

plat::Vec2 VirtualPad::direction() const {
    // Opposite keys cancel out, and an arrow held together with its WASD twin counts once.
    float x = float((keyRight_ || keyD_) - (keyLeft_ || keyA_));
    float y = float((keyUp_ || keyW_) - (keyDown_ || keyS_));
    for (const auto& [id, c] : controllers_) {
        x += float(c.right - c.left);
        y += float(c.up - c.down);
        const float stick = std::hypot(c.stickX, c.stickY);
        // Being past the dead zone also means the length is not zero for the divisions below. A
        // deflection of 0.625 gives (0.625 - 0.25) / 0.75 = 0.5, so speed grows from zero at the
        // edge instead of jumping.
        if (stick > kDeadZone) {
            // The stick's travel past the dead zone, rescaled to 0..1, in the stick's direction.
            const float amount = std::min(1.0f, (stick - kDeadZone) / (1.0f - kDeadZone));
            x += c.stickX / stick * amount;
            y += c.stickY / stick * amount;
        }
    }
    const float length = std::hypot(x, y);
    // Up and right together give (1, 1), cut to about (0.71, 0.71) so diagonals are no faster.
    // Shorter vectors are kept, which lets a half-pushed stick steer slowly.
    if (length > 1.0f) return plat::Vec2(x / length, y / length);
    return plat::Vec2(x, y);
}

// Appends at most one touch per step. The Down lands on the grab point without moving; drags start
// with the next step, at full deflection 6 units for a dt of 1/60.
void VirtualPad::steer(double dt, std::vector<TouchInput>& out) {
    const plat::Vec2 d = direction();
    const bool wanted = d.x != 0.0f || d.y != 0.0f;
    if (steering_) {
        // Tested before the held direction: once there is nothing to steer, the touch must end as
        // a cancel, even if the keys were let go in the same step.
        if (!game_.grabPoint || !game_.grabPoint()) {
            steering_ = false;
            out.push_back({kSteerTouchId, TouchPhase::Cancel, steerPoint_});
        } else if (!wanted) {
            steering_ = false;
            out.push_back({kSteerTouchId, TouchPhase::Up, steerPoint_});
        } else {
            steerPoint_.x += d.x * kSpeed * float(dt);
            steerPoint_.y += d.y * kSpeed * float(dt);
            out.push_back({kSteerTouchId, TouchPhase::Move, steerPoint_});
        }
        return;
    }
    if (!wanted || !game_.grabPoint) return;
    if (const std::optional<plat::Vec2> grab = game_.grabPoint()) {
        steering_ = true;
        steerPoint_ = *grab;
        out.push_back({kSteerTouchId, TouchPhase::Down, steerPoint_});
    }
}

// The lookup runs when the tap's turn comes, not here, so a button that has left the screen by
// then yields no point and the tap is dropped.
void VirtualPad::press(PadAction action) {
    tapAt([this, action]() -> std::optional<plat::Vec2> {
        return game_.buttonPoint ? game_.buttonPoint(action) : std::nullopt;
    });
}

void VirtualPad::tapAt(PointSource source) {
    // An empty function must not enter the queue, because tap calls its sources unchecked and
    // calling an empty std::function throws.
    if (source) taps_.push_back(std::move(source));
}

// Reads a press by context: Escape pauses while steering but goes back elsewhere. While steering,
// directions and Confirm fall through to the return and do nothing, as steer reads the held flags
// itself.
void VirtualPad::resolve(Press press, bool steering) {
    if (steering) {
        // A battle being steered: the directions steer, the buttons are the HUD's.
        if (press == Press::Bomb || press == Press::ButtonA) this->press(PadAction::Bomb);
        if (press == Press::Shield || press == Press::ButtonB) this->press(PadAction::Shield);
        if (press == Press::Escape || press == Press::Pause || press == Press::Start)
            this->press(PadAction::Pause);
        return;
    }
    const auto moveFocus = [this](int dx, int dy) {
        if (game_.moveFocus) game_.moveFocus(dx, dy);
    };
    switch (press) {
    case Press::Up:
        moveFocus(0, 1);
        break;
    case Press::Down:
        moveFocus(0, -1);
        break;
    case Press::Left:
        moveFocus(-1, 0);
        break;
    case Press::Right:
        moveFocus(1, 0);
        break;
    case Press::Confirm:
    case Press::ButtonA:
        tapAt(game_.pressPoint);
        break;
    case Press::Escape:
    case Press::ButtonB:
        tapAt(game_.backPoint);
        break;
    case Press::Pause:
        tapAt(game_.resumePoint);
        break;
    case Press::Start:
        // Start resumes a paused battle and presses the focused button anywhere else.
        tapAt([this]() -> std::optional<plat::Vec2> {
            if (game_.resumePoint)
                if (std::optional<plat::Vec2> resume = game_.resumePoint()) return resume;
            return game_.pressPoint ? game_.pressPoint() : std::nullopt;
        });
        break;
    case Press::Bomb:
    case Press::Shield:
        break;
    }
}

// A tap spans two steps, Down and then Up at the same point, so two queued taps take four steps
// and never overlap under their shared id.
void VirtualPad::tap(std::vector<TouchInput>& out) {
    if (tapHeld_) {
        tapHeld_ = false;
        out.push_back({kTapTouchId, TouchPhase::Up, tapPoint_});
        return;
    }
    while (!taps_.empty()) {
        // The source leaves the queue before it is called, so one without a point is skipped and
        // the next is tried in the same step.
        const PointSource source = std::move(taps_.front());
        taps_.pop_front();
        const std::optional<plat::Vec2> point = source();
        if (!point) continue;
        tapHeld_ = true;
        tapPoint_ = *point;
        out.push_back({kTapTouchId, TouchPhase::Down, tapPoint_});
        return;
    }
}

void VirtualPad::step(double dt, std::vector<TouchInput>& out) {
    // Presses are read now, against the screen the step runs on.
    const bool steering = game_.grabPoint && game_.grabPoint();
    // The steering answer is taken once before the loop, so all presses of this step are read in
    // the same context.
    while (!presses_.empty()) {
        const Press press = presses_.front();
        presses_.pop_front();
        resolve(press, steering);
    }
    // This runs after the presses are resolved, so a tap they queue can go down in this very step
    // if no earlier tap is pending.
    steer(dt, out);
    tap(out);
}

// Sends no touches itself. With no direction held, the next step ends a steering touch, and tap
// lifts a held tap as usual. Queued presses and taps are kept.
void VirtualPad::releaseAll() {
    keyUp_ = keyDown_ = keyLeft_ = keyRight_ = false;
    keyW_ = keyS_ = keyA_ = keyD_ = false;
    for (auto& [id, c] : controllers_) {
        c.up = c.down = c.left = c.right = false;
        c.stickX = c.stickY = 0;
        c.stickStepX = c.stickStepY = 0;
    }
}
