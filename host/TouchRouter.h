#pragma once
// Turns SDL mouse and finger events into touches in canvas units: mouse button 1 is touch 0, each finger
// gets the lowest free id from 1 up while it is down.

#include "Letterbox.h"
#include "TouchScript.h"

#include "plat/Types.h"

#include <SDL.h>

#include <functional>
#include <map>

struct TouchInput {
    int id = 0;
    TouchPhase phase = TouchPhase::Down;
    plat::Vec2 canvas;
};

class TouchRouter {
public:
    using Sink = std::function<void(const TouchInput&)>;
    // Maps a point relative to the letterbox's top left (window pixels, y down) to canvas units.
    using ToCanvas = std::function<plat::Vec2(float frameX, float frameY)>;

    TouchRouter(Sink sink, ToCanvas toCanvas);

    // The window's size in pixels and where the canvas sits in it.
    void setWindow(int windowWidth, int windowHeight, const Letterbox& box);
    // True when the event was a touch or mouse event this router understood.
    bool handleEvent(const SDL_Event& event);
    // Ends every held touch with a cancel, e.g. when the window loses focus.
    void cancelAll();

private:
    void emit(int id, TouchPhase phase, float windowX, float windowY);
    int freeFingerId() const;

    Sink sink_;
    ToCanvas toCanvas_;
    int windowWidth_ = int(plat::kCanvasWidth), windowHeight_ = int(plat::kCanvasHeight);
    Letterbox box_ = Letterbox::fit(windowWidth_, windowHeight_);
    bool mouseDown_ = false;
    float mouseX_ = 0, mouseY_ = 0;
    struct Finger {
        int id;
        float x, y; // window pixels
    };
    std::map<SDL_FingerID, Finger> fingers_;
};
