#pragma once
// A hidden window with a current OpenGL ES 2.0 context on SDL's offscreen driver, for tests that draw for
// real.

#include "GLDriverHold.h"
#include "plat/GLBackend.h"
#include "plat/Renderer.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

class OffscreenGL {
public:
    OffscreenGL(int width, int height, const char* title) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("no video: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) {
            error_ = std::string("no window: ") + SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) error_ = std::string("no GL context: ") + SDL_GetError();
        if (context_) driver_.take();
    }
    // The renderer's backend goes first, while its GL objects can still be deleted in this context.
    ~OffscreenGL() {
        plat::Renderer::getInstance().setBackend(nullptr);
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        driver_.release();
        SDL_Quit();
    }
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    bool ready() const { return context_ != nullptr; }
    // Why the context could not be made; empty when it was.
    const std::string& error() const { return error_; }

    // Gives the renderer a new GL backend on this context; null (and the renderer untouched) when none is
    // made.
    plat::GLBackend* installBackend() {
        std::unique_ptr<plat::GLBackend> backend = plat::GLBackend::create();
        plat::GLBackend* made = backend.get();
        if (made) plat::Renderer::getInstance().setBackend(std::move(backend));
        return made;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
    GLDriverHold driver_;
};
