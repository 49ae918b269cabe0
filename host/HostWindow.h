#pragma once
// The SDL window and its OpenGL ES context; owns both and closes them in order.

#include "Letterbox.h"

#include <SDL.h>

#include <memory>

class HostWindow {
public:
    // Initialises SDL video and opens a resizable window with a current GL ES context; null and a log line
    // when either cannot be had.
    static std::unique_ptr<HostWindow> open(int width, int height, bool headless);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    SDL_Window* window() const { return window_; }
    Uint32 windowId() const { return SDL_GetWindowID(window_); }
    void windowSize(int& width, int& height) const;
    void drawableSize(int& width, int& height) const;
    // Where the canvas sits in the window, in window pixels.
    Letterbox letterbox() const;
    // The same rectangle in framebuffer pixels for glViewport (origin bottom left).
    Letterbox viewport() const;
    void swap();

private:
    HostWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool headless_ = false;
};
