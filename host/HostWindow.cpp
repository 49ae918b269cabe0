#include "HostWindow.h"

#include "plat/Log.h"

#include <GLES2/gl2.h>

namespace {

struct ContextVersion {
    int major, minor;
};

// OpenGL ES 2.0 is all the renderer needs; drivers that answer that request with nothing may still offer 3.x.
constexpr ContextVersion kVersions[] = {{2, 0}, {3, 0}};

} // namespace

std::unique_ptr<HostWindow> HostWindow::open(int width, int height, bool headless) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        plat::log("HostWindow ~~ SDL video could not start: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<HostWindow> host(new HostWindow());
    host->headless_ = headless;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (headless) flags |= SDL_WINDOW_HIDDEN;
    for (const ContextVersion& version : kVersions) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // No destination alpha: the canvas is opaque, and read-backs then come out opaque too.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        if (!host->window_) {
            host->window_ = SDL_CreateWindow("Broomstorm", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             width, height, flags);
            if (!host->window_) {
                plat::log("HostWindow ~~ the window could not be opened: %s", SDL_GetError());
                return nullptr;
            }
        }
        host->context_ = SDL_GL_CreateContext(host->window_);
        if (host->context_) break;
        plat::log("HostWindow: no OpenGL ES %d.%d context (%s)", version.major, version.minor,
                  SDL_GetError());
    }
    if (!host->context_) {
        plat::log("HostWindow ~~ no OpenGL ES context could be created");
        return nullptr;
    }
    SDL_GL_MakeCurrent(host->window_, host->context_);
    // One more hold on the GL library, never given back: the driver stays loaded until the process ends, so
    // that the leak checker of sanitizer builds can still name the driver's own allocations at exit.
    SDL_GL_LoadLibrary(nullptr);
    // The host paces frames itself; waiting for the display as well would halve the rate on slow drivers.
    SDL_GL_SetSwapInterval(0);
    SDL_SetWindowMinimumSize(host->window_, 120, 214);
    return host;
}

HostWindow::~HostWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void HostWindow::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void HostWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

Letterbox HostWindow::letterbox() const {
    int width = 0, height = 0;
    windowSize(width, height);
    return Letterbox::fit(width, height);
}

Letterbox HostWindow::viewport() const {
    int width = 0, height = 0, drawableWidth = 0, drawableHeight = 0;
    windowSize(width, height);
    drawableSize(drawableWidth, drawableHeight);
    return letterbox().toGL(width, height, drawableWidth, drawableHeight);
}

void HostWindow::swap() {
    SDL_GL_SwapWindow(window_);
    // An offscreen surface never makes the swap wait, so a threaded software rasteriser queues frame after
    // frame, and their memory, without end; waiting here keeps one frame in flight.
    if (headless_) glFinish();
}
