/*
 * Maps window input to touches with stable ids and passes them to one sink. The mouse has a
 * pressed flag and the fingers a map keyed by SDL's finger id; both keep their last window
 * position, which is where cancelAll places its cancels. A touch's state is updated before emit
 * calls the sink. setWindow must follow a resize, because finger positions are scaled by the
 * stored size.
 */
#include "TouchRouter.h"

#include <utility>

TouchRouter::TouchRouter(Sink sink, ToCanvas toCanvas)
    : sink_(std::move(sink)), toCanvas_(std::move(toCanvas)) {}

void TouchRouter::setWindow(int windowWidth, int windowHeight, const Letterbox& box) {
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    box_ = box;
}

void TouchRouter::emit(int id, TouchPhase phase, float windowX, float windowY) {
    if (sink_) sink_({id, phase, toCanvas_(box_.toFrameX(windowX), box_.toFrameY(windowY))});
}

// Tries ids upwards from 1 until no held finger has one: with 1 and 3 held it returns 2. The map
// is finite, so the loop ends.
int TouchRouter::freeFingerId() const {
    for (int id = 1;; ++id) {
        bool taken = false;
        for (const auto& [key, held] : fingers_)
            taken = taken || held.id == id;
        if (!taken) return id;
    }
}

bool TouchRouter::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches already arrive as finger events; SDL's mouse copies of them would be doubles.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // A press while pressed, or a release without a press, is swallowed, so the sink sees
        // downs and ups alternate.
        if (down == mouseDown_) return true;
        mouseDown_ = down;
        mouseX_ = float(event.button.x);
        mouseY_ = float(event.button.y);
        emit(0, down ? TouchPhase::Down : TouchPhase::Up, mouseX_, mouseY_);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
        if (!mouseDown_) return true;
        mouseX_ = float(event.motion.x);
        mouseY_ = float(event.motion.y);
        emit(0, TouchPhase::Move, mouseX_, mouseY_);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_FingerID key = event.tfinger.fingerId;
        auto it = fingers_.find(key);
        if (event.type == SDL_FINGERDOWN) {
            if (it != fingers_.end()) return true; // a repeated press of a held finger
            it = fingers_.emplace(key, Finger{freeFingerId(), 0, 0}).first;
        } else if (it == fingers_.end()) {
            return true; // motion or release of a finger whose press we never saw
        }
        // Finger coordinates are normalised to the window.
        Finger& finger = it->second;
        // In a window 800 pixels wide, x 0.25 becomes 200.
        finger.x = event.tfinger.x * float(windowWidth_);
        finger.y = event.tfinger.y * float(windowHeight_);
        const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Down
                                 : event.type == SDL_FINGERUP ? TouchPhase::Up
                                                              : TouchPhase::Move;
        // Erasing the entry would leave the reference dangling, so emit works from a copy.
        const Finger copy = finger;
        if (phase == TouchPhase::Up) fingers_.erase(it);
        emit(copy.id, phase, copy.x, copy.y);
        return true;
    }
    default:
        return false;
    }
}

void TouchRouter::cancelAll() {
    if (mouseDown_) {
        mouseDown_ = false;
        emit(0, TouchPhase::Cancel, mouseX_, mouseY_);
    }
    // The map is emptied before the loop, so a sink that calls back in cannot disturb the
    // iteration.
    const auto held = std::exchange(fingers_, {});
    for (const auto& [key, finger] : held)
        emit(finger.id, TouchPhase::Cancel, finger.x, finger.y);
}
