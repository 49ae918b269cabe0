#include "HostWindow.h"

#include "plat/Log.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <string>

namespace {

struct ContextVersion {
    int major, minor;
};

// OpenGL ES 2.0 is all the renderer needs; drivers that answer that request with nothing may still offer 3.x.
constexpr ContextVersion kVersions[] = {{2, 0}, {3, 0}};

// From the GL ES 3 headers, which the ES 2 build does not include.
constexpr unsigned kSyncGpuCommandsComplete = 0x9117;
constexpr unsigned kSyncFlushCommandsBit = 0x00000001;
constexpr unsigned kWaitFailed = 0x911D;
constexpr uint64_t kWaitForever = ~uint64_t(0);

} // namespace

std::unique_ptr<HostWindow> HostWindow::open(int width, int height, bool headless, bool renderThread) {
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
    host->driver_.take();
    // The host paces frames itself; waiting for the display as well would halve the rate on slow drivers.
    SDL_GL_SetSwapInterval(0);
    SDL_SetWindowMinimumSize(host->window_, 120, 214);
    if (!host->loadFences()) plat::log("HostWindow: no GL fences; every headless frame waits for the GPU");
    host->present_.window = host.get();
    if (renderThread) {
        // The context can be current on one thread only: the main thread lets go of it first.
        SDL_Window* window = host->window_;
        SDL_GLContext context = host->context_;
        SDL_GL_MakeCurrent(window, nullptr);
        host->threaded_ = plat::GLThread::instance().start([=] { SDL_GL_MakeCurrent(window, context); },
                                                           [=] { SDL_GL_MakeCurrent(window, nullptr); });
        if (!host->threaded_) SDL_GL_MakeCurrent(window, context);
    }
    return host;
}

bool HostWindow::loadFences() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es3 = version && std::strstr(version, "OpenGL ES 3") != nullptr;
    const char* suffix = es3 ? "" : "APPLE";
    if (!es3 && !SDL_GL_ExtensionSupported("GL_APPLE_sync")) return false;
    const auto find = [suffix](const char* name) {
        return SDL_GL_GetProcAddress((std::string(name) + suffix).c_str());
    };
    fenceSync_ = reinterpret_cast<FenceSync>(find("glFenceSync"));
    clientWaitSync_ = reinterpret_cast<ClientWaitSync>(find("glClientWaitSync"));
    deleteSync_ = reinterpret_cast<DeleteSync>(find("glDeleteSync"));
    if (fenceSync_ && clientWaitSync_ && deleteSync_) return true;
    fenceSync_ = nullptr;
    return false;
}

void HostWindow::stopRenderThread() {
    if (!threaded_) return;
    plat::GLThread& thread = plat::GLThread::instance();
    thread.finish();
    // The last frame's fence goes while its context is still current where it was made.
    thread.run([this] {
        if (previousFrame_) deleteSync_(previousFrame_);
        previousFrame_ = nullptr;
    });
    thread.stop();
    threaded_ = false;
    SDL_GL_MakeCurrent(window_, context_);
}

HostWindow::~HostWindow() {
    stopRenderThread();
    if (previousFrame_) deleteSync_(previousFrame_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    driver_.release();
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
    plat::GLThread::instance().post(present_);
}

void HostWindow::present() {
    SDL_GL_SwapWindow(window_);
    if (!fenceSync_) {
        // Without fences only a full wait bounds an offscreen queue; a window's swap bounds its own.
        if (headless_) glFinish();
        return;
    }
    if (previousFrame_) {
        if (clientWaitSync_(previousFrame_, kSyncFlushCommandsBit, kWaitForever) == kWaitFailed)
            plat::log("HostWindow ~~ waiting for the previous frame failed");
        deleteSync_(previousFrame_);
    }
    previousFrame_ = fenceSync_(kSyncGpuCommandsComplete, 0);
}
