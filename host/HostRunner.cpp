#include "HostRunner.h"

#include "FramePacer.h"
#include "HostMethods.h"
#include "HostPaths.h"
#include "HostWindow.h"

#include "plat/Application.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/GLBackend.h"
#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/TouchDispatcher.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

HostRunner::HostRunner(const Options& options, const std::string& executablePath, AppFactory makeApp,
                       std::function<bool()> soundChoice)
    : options_(options), executablePath_(executablePath), makeApp_(std::move(makeApp)),
      soundChoice_(std::move(soundChoice)),
      router_([this](const TouchInput& touch) { deliver(touch); },
              [](float x, float y) { return plat::Director::getInstance().convertToCanvas(x, y); }),
      lifecycle_(
          [this] {
              router_.cancelAll();
              if (app_) app_->applicationDidEnterBackground();
          },
          [this] {
              if (app_) app_->applicationWillEnterForeground();
          }) {}

HostRunner::~HostRunner() {
    HostMethods::uninstall();
    if (app_) plat::Director::getInstance().end();
    app_.reset();
    // The backend's GL objects go while its context still exists.
    if (backend_) plat::Renderer::getInstance().setBackend(nullptr);
    window_.reset();
    SDL_Quit();
}

void HostRunner::setUpPaths() {
    plat::FileUtils& files = plat::FileUtils::getInstance();
    files.setContentRoot(options_.contentDir.empty() ? HostPaths::defaultContentDir(executablePath_)
                                                     : options_.contentDir);
    std::string saveDir = options_.saveDir;
    if (saveDir.empty())
        saveDir = HostPaths::defaultSaveDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (saveDir.empty()) {
        plat::log("HostRunner ~~ no HOME or XDG_DATA_HOME: save data stays in the working directory");
        saveDir = ".";
    }
    files.setWritablePath(saveDir);
}

bool HostRunner::setUp() {
    if (options_.headless) {
        // Must be in place before SDL starts: real GL without a display, and silent audio.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Touches come as finger events; their mouse copies would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    setUpPaths();
    if (!options_.touchScript.empty()) TouchScript::load(options_.touchScript, touchScript_);

    window_ = HostWindow::open(options_.windowWidth, options_.windowHeight, options_.headless);
    if (!window_) return false;
    std::unique_ptr<plat::GLBackend> backend = plat::GLBackend::create();
    if (!backend) {
        plat::log("HostRunner ~~ the GL renderer could not start");
        return false;
    }
    backend_ = backend.get();
    plat::Renderer::getInstance().setBackend(std::move(backend));
    updateViewport();
    HostMethods::install([this] { return !options_.mute && (!soundChoice_ || soundChoice_()); },
                         [this] { quit_ = true; });

    app_ = makeApp_ ? makeApp_() : nullptr;
    if (!app_ || !app_->applicationDidFinishLaunching()) {
        plat::log("HostRunner ~~ the game failed to launch");
        return false;
    }
    // The game seeds from the clock while launching; an explicit seed replaces that one afterwards.
    if (options_.hasSeed) srand48(options_.seed);
    return true;
}

void HostRunner::updateViewport() {
    const Letterbox box = window_->letterbox();
    const Letterbox gl = window_->viewport();
    backend_->setViewport(gl.x, gl.y, gl.width, gl.height);
    plat::Director::getInstance().setFrameSize(box.width, box.height);
    int width = 0, height = 0;
    window_->windowSize(width, height);
    router_.setWindow(width, height, box);
}

void HostRunner::deliver(const TouchInput& touch) {
    plat::TouchDispatcher& touches = plat::Director::getInstance().getTouchDispatcher();
    switch (touch.phase) {
    case TouchPhase::Down:
        touches.touchBegan(touch.id, touch.canvas);
        break;
    case TouchPhase::Move:
        touches.touchMoved(touch.id, touch.canvas);
        break;
    case TouchPhase::Up:
        touches.touchEnded(touch.id, touch.canvas);
        break;
    case TouchPhase::Cancel:
        touches.touchCancelled(touch.id, touch.canvas);
        break;
    }
}

void HostRunner::replayTouches(int frame) {
    for (const ScriptedTouch& touch : touchScript_.eventsForFrame(frame))
        deliver({touch.id, touch.phase, plat::Vec2(touch.x, touch.y)});
}

void HostRunner::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        updateViewport();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        lifecycle_.hidden();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        lifecycle_.shown();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        quit_ = true;
        break;
    default:
        break;
    }
}

void HostRunner::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            quit_ = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            // A headless window is hidden by design; its visibility says nothing about the player.
            if (!options_.headless) handleWindowEvent(event.window);
        } else {
            router_.handleEvent(event);
        }
    }
}

int HostRunner::run() {
    if (!setUp()) return 1;
    plat::Director& director = plat::Director::getInstance();
    plat::Renderer& renderer = plat::Renderer::getInstance();
    FramePacer pacer(options_.fixedStep);
    const double frequency = double(SDL_GetPerformanceFrequency());
    bool screenshotWritten = false;
    for (int frame = 0; !quit_ && (options_.frames == 0 || frame < options_.frames); ++frame) {
        const double dt = pacer.beginFrame();
        pollEvents();
        replayTouches(frame);
        const unsigned drawnBefore = director.getTotalFrames();
        const uint64_t workStart = SDL_GetPerformanceCounter();
        director.mainLoop(float(dt));
        const double workMs = double(SDL_GetPerformanceCounter() - workStart) * 1000.0 / frequency;
        stats_.addFrame(workMs, renderer.lastFrameStats().draws, renderer.lastFrameStats().glDraws);
        const bool last = quit_ || (options_.frames != 0 && frame + 1 == options_.frames);
        // The back buffer is only defined until the swap.
        if (last && !options_.screenshot.empty())
            screenshotWritten = plat::saveCanvasPng(options_.screenshot);
        // A stopped director draws nothing; swapping then would show a stale or undefined buffer.
        if (director.getTotalFrames() != drawnBefore) window_->swap();
        pacer.endFrame();
    }
    if (options_.stats) std::printf("%s\n", stats_.formatLine(FrameStats::peakRssKb()).c_str());
    std::fflush(stdout);
    return options_.screenshot.empty() || screenshotWritten ? 0 : 1;
}
