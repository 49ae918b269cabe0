#pragma once
// One run of the desktop host: window and GL context, the render backend, the game's application object,
// the host bridge, and the frame loop with input, lifecycle, replayed touches, screenshot and statistics.

#include "FrameStats.h"
#include "Lifecycle.h"
#include "Options.h"
#include "TouchRouter.h"
#include "TouchScript.h"

#include <functional>
#include <memory>
#include <string>

class HostWindow;
namespace plat {
class Application;
class GLBackend;
} // namespace plat

class HostRunner {
public:
    using AppFactory = std::function<std::unique_ptr<plat::Application>()>;
    // `makeApp` builds the application object once the window, GL context and renderer exist.
    // `soundChoice` tells whether the player left music on, asked whenever the game asks the host (none: on);
    // under --mute the host answers no without asking.
    HostRunner(const Options& options, const std::string& executablePath, AppFactory makeApp,
               std::function<bool()> soundChoice = nullptr);
    ~HostRunner();

    // Runs until the frame count is reached, the window closes or the game exits; the process exit status.
    int run();

private:
    bool setUp();
    void setUpPaths();
    void updateViewport();
    void pollEvents();
    void handleWindowEvent(const SDL_WindowEvent& event);
    void deliver(const TouchInput& touch);
    void replayTouches(int frame);

    Options options_;
    std::string executablePath_;
    AppFactory makeApp_;
    std::function<bool()> soundChoice_;
    std::unique_ptr<HostWindow> window_;
    plat::GLBackend* backend_ = nullptr; // owned by the renderer
    std::unique_ptr<plat::Application> app_;
    TouchScript touchScript_;
    TouchRouter router_;
    Lifecycle lifecycle_;
    FrameStats stats_;
    bool quit_ = false;
};
