// Time to load the whole built content through the start-up scripts, as the loading scene does, onto a real
// GL context (offscreen llvmpipe): decoding and uploading every texture, reading every sprite, atlas and
// skeleton file.
#include "app/script/GameScriptBindings.h"
#include "engine/xdf/XDFModule.h"
#include "plat/FileUtils.h"
#include "plat/GLBackend.h"
#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/SpriteFrameCache.h"
#include "plat/Texture2D.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The setup builds a hidden window, a GL context and a backend in that order, since each needs the
// one before. The timed passes then run the scripts through XDFModule.
void BM_LoadAllContent(benchmark::State& state) {
    // The hint has to be in place before SDL_Init, which picks the video driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 480, 857, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    // A failed window also leaves the context null, so this one test covers both.
    if (!context) {
        state.SkipWithError("no GL context");
        return;
    }
    std::unique_ptr<plat::GLBackend> backend = plat::GLBackend::create();
    if (!backend) {
        state.SkipWithError("no GL backend");
        return;
    }
    plat::Renderer::getInstance().setBackend(std::move(backend));
    plat::FileUtils::getInstance().setContentRoot(BROOM_CONTENT_DIR);
    // Log output stays off while the clock runs, so writing to stderr adds nothing to the result.
    plat::setLogToStderr(false);
    GameScriptBindings::open();
    for (auto _ : state) {
        XDFModule::package("r2");
        XDFModule::runScript("lib.lua");
        XDFModule::runScript("load_menu.lua");
        // Emptying both caches makes the next pass load again instead of finding the last pass's
        // textures. The pause keeps that clearing out of the measured time.
        state.PauseTiming();
        plat::SpriteFrameCache::getInstance().removeSpriteFrames();
        plat::TextureCache::getInstance().removeAllTextures();
        state.ResumeTiming();
    }
    plat::setLogToStderr(true);
    // The backend goes while its GL context still exists.
    plat::Renderer::getInstance().setBackend(nullptr);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_LoadAllContent)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
