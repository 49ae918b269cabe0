#pragma once
// A benchmark's swap on the render thread, then the wait for the frame before it through a fence, as the
// host's window does: post it after each frame's Renderer::endFrame.

#include "plat/GLThread.h"

#include <GLES3/gl3.h>
#include <SDL.h>

struct BenchPresent : plat::GLThread::Job {
    SDL_Window* window = nullptr;
    GLsync previous = nullptr;
    void execute() override {
        SDL_GL_SwapWindow(window);
        if (previous) {
            glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
            glDeleteSync(previous);
        }
        previous = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    // Deletes the last frame's fence, where the context is current, once the benchmark is done swapping.
    void dropFence() {
        if (previous) glDeleteSync(previous);
        previous = nullptr;
    }
};
