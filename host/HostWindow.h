#pragma once
// The SDL window and its OpenGL ES context; owns both and closes them in order. With a render thread the
// context is current on that thread (plat::GLThread) from the end of open() until the window closes, and the
// swap, the fences and every GL call run there.

#include "GLDriverHold.h"
#include "Letterbox.h"

#include "plat/GLThread.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

class HostWindow {
public:
    // Initialises SDL video and opens a resizable window with a GL ES context, current on the render thread
    // when `renderThread` asks for one (and it starts), else on the caller's; null and a log line when either
    // cannot be had.
    static std::unique_ptr<HostWindow> open(int width, int height, bool headless, bool renderThread);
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
    // on swaps (offscreen) cannot queue frames without end. With a render thread all of it runs there, after
    // the frame's draws, and the call returns at once (once the last frame's swap is done).
    void swap();
    // Ends the render thread, leaving the context current on the caller's thread; call it once the GL objects
    // made on it are gone (the window's destructor does it too).
    void stopRenderThread();
    // Returns once the last frame handed to swap() has been shown.
    void waitShown() const { plat::GLThread::instance().wait(present_); }

private:
    // The swap and the wait for the frame before, as a job the render thread runs after the frame's draws.
    struct Present : plat::GLThread::Job {
        HostWindow* window = nullptr;
        void execute() override { window->present(); }
    };

    HostWindow() = default;
    void present();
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
    Present present_;
    bool threaded_ = false;
    GLDriverHold driver_;
};
