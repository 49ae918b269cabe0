#pragma once
// What the benchmarks that drive the game share: a hidden window with a GLES 2 context on SDL's offscreen
// driver and the real GL backend, a scratch save folder, and the built content with the menu's start-up
// scripts run, as the loading scene would run them.

#include "app/script/GameScriptBindings.h"
#include "engine/xdf/XDFModule.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/GLBackend.h"
#include "plat/Log.h"
#include "plat/Renderer.h"
#include "save/VkEventSaver.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

struct BenchGame {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::filesystem::path saveDir; // closeBenchGame removes it
};

// Opens the window and loads the game's content; false (with a line naming `program`) when it cannot.
inline bool openBenchGame(const char* program, int width, int height, BenchGame& game) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: no video: %s\n", program, SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow(program, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    std::unique_ptr<plat::GLBackend> backend = context ? plat::GLBackend::create() : nullptr;
    if (!backend) {
        std::fprintf(stderr, "%s: no GL context\n", program);
        return false;
    }
    plat::Renderer::getInstance().setBackend(std::move(backend));
    game.window = window;
    game.context = context;

    const std::filesystem::path saveDir =
        std::filesystem::temp_directory_path() / (std::string(program) + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(saveDir);
    game.saveDir = saveDir;
    plat::FileUtils::getInstance().setWritablePath(saveDir.string());
    plat::FileUtils::getInstance().setContentRoot(BROOM_CONTENT_DIR);
    plat::setLogToStderr(false);
    VkEventSaver::getInstance()->load();
    GameScriptBindings::open();
    XDFModule::package("r2");
    XDFModule::runScript("lib.lua");
    XDFModule::runScript("load_menu.lua");
    return true;
}

// Ends the director, drops the GL backend, closes the window and removes the scratch save folder.
inline void closeBenchGame(BenchGame& game) {
    SDL_GL_MakeCurrent(game.window, game.context);
    plat::Director::getInstance().end();
    plat::Renderer::getInstance().setBackend(nullptr);
    SDL_GL_DeleteContext(game.context);
    SDL_DestroyWindow(game.window);
    SDL_Quit();
    std::filesystem::remove_all(game.saveDir);
}
