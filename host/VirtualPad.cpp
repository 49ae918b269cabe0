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
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_UP:
        keyUp_ = pressed;
        break;
    case SDL_SCANCODE_DOWN:
        keyDown_ = pressed;
        break;
    case SDL_SCANCODE_LEFT:
        keyLeft_ = pressed;
        break;
    case SDL_SCANCODE_RIGHT:
        keyRight_ = pressed;
        break;
    case SDL_SCANCODE_W:
        keyW_ = pressed;
        break;
    case SDL_SCANCODE_S:
        keyS_ = pressed;
        break;
    case SDL_SCANCODE_A:
        keyA_ = pressed;
        break;
    case SDL_SCANCODE_D:
        keyD_ = pressed;
        break;
    default:
        if (!pressed || key.repeat) break;
        if (key.keysym.scancode == SDL_SCANCODE_X) press(PadAction::Bomb);
        if (key.keysym.scancode == SDL_SCANCODE_C) press(PadAction::Shield);
        if (key.keysym.scancode == SDL_SCANCODE_ESCAPE || key.keysym.scancode == SDL_SCANCODE_P)
            press(PadAction::Pause);
        if (key.keysym.scancode == SDL_SCANCODE_F11) fullscreenRequested_ = true;
        break;
    }
}

void VirtualPad::handleButton(const SDL_ControllerButtonEvent& button, bool pressed) {
    const auto it = controllers_.find(button.which);
    if (it == controllers_.end()) return;
    Controller& c = it->second;
    switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        c.up = pressed;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        c.down = pressed;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        c.left = pressed;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        c.right = pressed;
        break;
    case SDL_CONTROLLER_BUTTON_A:
        if (pressed) press(PadAction::Bomb);
        break;
    case SDL_CONTROLLER_BUTTON_B:
        if (pressed) press(PadAction::Shield);
        break;
    case SDL_CONTROLLER_BUTTON_START:
        if (pressed) press(PadAction::Pause);
        break;
    default:
        break;
    }
}

bool VirtualPad::handleEvent(const SDL_Event& event) {
    switch (event.type) {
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
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
        if (controllers_.count(id)) {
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
        const float value = float(event.caxis.value) / 32767.0f;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) it->second.stickX = value;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) it->second.stickY = -value;
        return true;
    }
    default:
        return false;
    }
}

plat::Vec2 VirtualPad::direction() const {
    float x = float((keyRight_ || keyD_) - (keyLeft_ || keyA_));
    float y = float((keyUp_ || keyW_) - (keyDown_ || keyS_));
    for (const auto& [id, c] : controllers_) {
        x += float(c.right - c.left);
        y += float(c.up - c.down);
        const float stick = std::hypot(c.stickX, c.stickY);
        if (stick > kDeadZone) {
            // The stick's travel past the dead zone, rescaled to 0..1, in the stick's direction.
            const float amount = std::min(1.0f, (stick - kDeadZone) / (1.0f - kDeadZone));
            x += c.stickX / stick * amount;
            y += c.stickY / stick * amount;
        }
    }
    const float length = std::hypot(x, y);
    if (length > 1.0f) return plat::Vec2(x / length, y / length);
    return plat::Vec2(x, y);
}

void VirtualPad::steer(double dt, std::vector<TouchInput>& out) {
    const plat::Vec2 d = direction();
    const bool wanted = d.x != 0.0f || d.y != 0.0f;
    if (steering_) {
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

void VirtualPad::tap(std::vector<TouchInput>& out) {
    if (tapHeld_) {
        tapHeld_ = false;
        out.push_back({kTapTouchId, TouchPhase::Up, tapPoint_});
        return;
    }
    while (!taps_.empty()) {
        const PadAction action = taps_.front();
        taps_.pop_front();
        const std::optional<plat::Vec2> point = game_.buttonPoint ? game_.buttonPoint(action) : std::nullopt;
        if (!point) continue;
        tapHeld_ = true;
        tapPoint_ = *point;
        out.push_back({kTapTouchId, TouchPhase::Down, tapPoint_});
        return;
    }
}

void VirtualPad::step(double dt, std::vector<TouchInput>& out) {
    steer(dt, out);
    tap(out);
}

void VirtualPad::releaseAll() {
    keyUp_ = keyDown_ = keyLeft_ = keyRight_ = false;
    keyW_ = keyS_ = keyA_ = keyD_ = false;
    for (auto& [id, c] : controllers_) {
        c.up = c.down = c.left = c.right = false;
        c.stickX = c.stickY = 0;
    }
}
