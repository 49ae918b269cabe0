#pragma once
// The SDL window and its OpenGL ES context; owns both and closes them in order.

#include "GLDriverHold.h"
#include "Letterbox.h"

#include <SDL.h>

#include <cstdint>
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
    // Shows the frame, then waits for the GPU work of the frame before it, so that one frame stays in
    // flight: the next frame's CPU work overlaps this one's rasterisation, and a driver that never blocks
    // on swaps (offscreen) cannot queue frames without end.
    void swap();

private:
    HostWindow() = default;
    // Looks up the fence functions of GL ES 3 (or the sync extension); false when the context has none.
    bool loadFences();

    using FenceSync = void* (*)(unsigned condition, unsigned flags);
    using ClientWaitSync = unsigned (*)(void* sync, unsigned flags, uint64_t timeout);
    using DeleteSync = void (*)(void* sync);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool headless_ = false;
    FenceSync fenceSync_ = nullptr;
    ClientWaitSync clientWaitSync_ = nullptr;
    DeleteSync deleteSync_ = nullptr;
    void* previousFrame_ = nullptr; // the fence after the last swapped frame
    GLDriverHold driver_;
};
