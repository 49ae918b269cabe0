#include "HostRunner.h"

#include "FramePacer.h"
#include "HostMethods.h"
#include "HostPaths.h"
#include "HostWindow.h"
#include "TextureReport.h"

#include "plat/Application.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/GLBackend.h"
#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/TouchDispatcher.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>

HostRunner::HostRunner(const Options& options, const std::string& executablePath, AppFactory makeApp,
                       std::function<bool()> soundChoice)
    : options_(options), executablePath_(executablePath), makeApp_(std::move(makeApp)),
      soundChoice_(std::move(soundChoice)),
      router_([this](const TouchInput& touch) { pending_.push_back(touch); },
              [](float x, float y) { return plat::Director::getInstance().convertToCanvas(x, y); }),
      lifecycle_(
          [this] {
              router_.cancelAll();
              if (pad_) pad_->releaseAll();
              // A recording holds nothing but touches, so a visit to the background pauses the battle by
              // its pause button, which the recording keeps, instead of behind the game's back.
              if (recorder_.isOpen()) {
                  if (pad_) pad_->press(PadAction::Pause);
                  return;
              }
              if (app_) app_->applicationDidEnterBackground();
          },
          [this] {
              if (!recorder_.isOpen() && app_) app_->applicationWillEnterForeground();
          }) {}

HostRunner::~HostRunner() {
    recorder_.close();
    HostMethods::uninstall();
    if (app_) plat::Director::getInstance().end();
    app_.reset();
    pad_.reset();
    // The backend's GL objects go while its context still exists.
    if (backend_) plat::Renderer::getInstance().setBackend(nullptr);
    window_.reset();
    SDL_Quit();
}

void HostRunner::setGame(HostGame game) {
    game_ = std::move(game);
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

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kRenderThread = false; // the browser build has no threads
#else
// The GL driver's work goes to a thread of its own, so the next frame's logic runs beside it.
constexpr bool kRenderThread = true;
#endif

// Frames a replay runs past its last input when the recording does not say its length (a run cut short).
constexpr int kReplayTail = 120;
// The longest a recording may go on after its last input: an hour of steps.
constexpr int kMaxIdleFrames = 60 * 60 * 60;

// A hash (FNV-1a) of the save store's bytes as the run finds it; a missing store hashes as an empty one.
unsigned long long saveStoreHash() {
    std::ifstream file(plat::FileUtils::getInstance().getWritablePath() + "VkSave", std::ios::binary);
    unsigned long long hash = 14695981039346656037ull;
    char buffer[4096];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        for (std::streamsize i = 0; i < file.gcount(); ++i) {
            hash ^= (unsigned char)buffer[i];
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

} // namespace

bool HostRunner::setUpRecording() {
    // The clock is read here, once, before the run: the game is given this moment for the whole run.
    clock_ = (long long)std::time(nullptr);
    if (!options_.replay.empty()) {
        std::ifstream file(options_.replay, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        RecordingHeader header;
        if (!file) {
            plat::log("HostRunner ~~ cannot read the recording %s", options_.replay.c_str());
            return false;
        }
        if (!TouchScript::readHeader(text.str(), header)) {
            plat::log("HostRunner ~~ %s is not a recording: %s", options_.replay.c_str(),
                      header.error.c_str());
            return false;
        }
        touchScript_ = TouchScript::parse(text.str(), options_.replay);
        hasSeed_ = true;
        seed_ = header.seed;
        if (header.time) clock_ = *header.time;
        if (options_.frames == 0) options_.frames = replayLength(header);
        options_.fixedStep = true;
        const unsigned long long here = saveStoreHash();
        if (header.saveHash && *header.saveHash != here)
            plat::log(
                "HostRunner ~~ %s was recorded on another save (store %016llx, here %016llx): the replay "
                "may not follow the recorded run",
                options_.replay.c_str(), *header.saveHash, here);
    } else {
        if (!options_.touchScript.empty()) TouchScript::load(options_.touchScript, touchScript_);
        if (options_.hasSeed) {
            hasSeed_ = true;
            seed_ = options_.seed;
        } else if (!options_.record.empty()) {
            // A recording must name its seed, so the host picks one instead of leaving it to the game.
            hasSeed_ = true;
            seed_ = long((unsigned long long)(clock_ * 2654435761LL) ^ ((unsigned long long)getpid() << 20)) &
                    0x7fffffffL;
        }
    }
    if (options_.record.empty()) return true;
    RecordingHeader header;
    header.seed = seed_;
    header.time = clock_;
    header.saveHash = saveStoreHash();
    return recorder_.open(options_.record, header);
}

int HostRunner::replayLength(const RecordingHeader& header) const {
    const int last = touchScript_.lastFrame();
    const int tail = std::min(TouchScript::kMaxFrames, std::max(0, last) + kReplayTail);
    if (!header.frames) {
        // What a crash leaves: the inputs, but not the run's length.
        plat::log(
            "HostRunner ~~ %s has no '# frames N' line (cut short?): replaying to frame %d, %d past its "
            "last input",
            options_.replay.c_str(), tail, kReplayTail);
        return tail;
    }
    const long long idleLimit = (long long)std::max(0, last) + kMaxIdleFrames;
    if (*header.frames > idleLimit) {
        plat::log(
            "HostRunner ~~ %s claims %d frames, more than an hour past its last input (frame %d): replaying "
            "to frame %d",
            options_.replay.c_str(), *header.frames, last, tail);
        return tail;
    }
    return *header.frames;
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
    if (!setUpRecording()) return false;

    window_ = HostWindow::open(options_.windowWidth, options_.windowHeight, options_.headless, kRenderThread);
    if (!window_) return false;
    std::unique_ptr<plat::GLBackend> backend = plat::GLBackend::create();
    if (!backend) {
        plat::log("HostRunner ~~ the GL renderer could not start");
        return false;
    }
    backend_ = backend.get();
    if (options_.textureReport) {
        auto report = std::make_unique<TextureReport>(std::move(backend));
        textureReport_ = report.get();
        plat::Renderer::getInstance().setBackend(std::move(report));
    } else {
        plat::Renderer::getInstance().setBackend(std::move(backend));
    }
    updateViewport();
    HostMethods::install([this] { return !options_.mute && (!soundChoice_ || soundChoice_()); },
                         [this] { quit_ = true; });
    // Gamepads are players' devices: a headless run has none to open.
    if (!options_.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        plat::log("HostRunner: no gamepads (%s)", SDL_GetError());
    pad_ = std::make_unique<VirtualPad>(game_.pad);
    if (game_.setClock) game_.setClock(clock_);

    app_ = makeApp_ ? makeApp_() : nullptr;
    if (!app_ || !app_->applicationDidFinishLaunching()) {
        plat::log("HostRunner ~~ the game failed to launch");
        return false;
    }
    // The game seeds from the clock while launching; the run's own seed replaces that one afterwards.
    if (hasSeed_) srand48(seed_);
    if (options_.autoplay && options_.replay.empty()) {
        if (game_.makePlayer)
            player_ = game_.makePlayer();
        else
            plat::log("HostRunner ~~ --autoplay: this program has no built-in player");
    }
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

void HostRunner::toggleFullscreen() {
    SDL_Window* window = window_->window();
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        plat::log("HostRunner ~~ fullscreen could not be switched: %s", SDL_GetError());
    // The canvas keeps its shape: the letterbox follows the new size.
    updateViewport();
}

void HostRunner::deliver(const TouchInput& touch) {
    recorder_.write({step_, touch.id, touch.phase, touch.canvas.x, touch.canvas.y});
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

void HostRunner::runStep(bool draw) {
    // The window's touches move to the step's list by a swap, so that both lists keep their room.
    stepInputs_.clear();
    std::swap(stepInputs_, pending_);
    std::vector<TouchInput>& inputs = stepInputs_;
    // While the game is stopped the step does not advance: its scripted touches are delivered once.
    if (step_ != scriptedStep_) {
        scriptedStep_ = step_;
        for (const ScriptedTouch& touch : touchScript_.eventsForFrame(step_))
            inputs.push_back({touch.id, touch.phase, plat::Vec2(touch.x, touch.y)});
    }
    pad_->step(FramePacer::kInterval, inputs);
    if (player_) player_(step_, inputs);
    for (const TouchInput& touch : inputs)
        deliver(touch);
    plat::Director& director = plat::Director::getInstance();
    // A stopped game (in the background) takes no step, so the steps count only what the game ran.
    const bool running = director.isAnimating();
    if (draw) {
        director.mainLoop(float(FramePacer::kInterval));
    } else {
        director.advance(float(FramePacer::kInterval));
        // The report still sees what this step would have drawn, though nothing is rasterised.
        if (textureReport_ && running) {
            textureReport_->setForwarding(false);
            director.drawScene();
            textureReport_->setForwarding(true);
        }
    }
    if (running) ++step_;
}

void HostRunner::redrawStopped() {
    plat::Director& director = plat::Director::getInstance();
    if (director.isAnimating() || !director.getRunningScene()) return;
    director.drawScene();
    window_->swap();
    ++redrawsWhileStopped_;
}

void HostRunner::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        updateViewport();
        redrawStopped();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // A window uncovered while the game waits in the background shows the game, not a black hole.
        redrawStopped();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        lifecycle_.hidden();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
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
    const bool replaying = !options_.replay.empty();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            quit_ = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            // A headless window is hidden by design; its visibility says nothing about the player.
            if (!options_.headless && !replaying) handleWindowEvent(event.window);
            if (replaying && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateViewport();
        } else if (replaying) {
            // A replay plays its recording alone: the player's own input would change the run.
            continue;
        } else if (!pad_->handleEvent(event)) {
            router_.handleEvent(event);
        }
    }
    if (pad_->takeFullscreenRequest()) toggleFullscreen();
}

void HostRunner::markStartUp() {
    const bool menu = !stats_.menuMarked() && game_.menuShown && game_.menuShown();
    if (firstFrameMarked_ && !menu) return;
    // A frame is drawn once the render thread has shown it, not when it was handed over.
    window_->waitShown();
    const double now = FrameStats::msSinceStart();
    stats_.markFirstFrame(now);
    firstFrameMarked_ = true;
    if (menu) stats_.markMenu(now);
}

bool HostRunner::begin() {
    if (!setUp()) return false;
    pacer_ = std::make_unique<FramePacer>(options_.fixedStep);
    return true;
}

bool HostRunner::frame() {
    if (quit_ || !stepsLeft()) return false;
    plat::Director& director = plat::Director::getInstance();
    plat::Renderer& renderer = plat::Renderer::getInstance();
    pacer_->setUnpaced(game_.loading && game_.loading());
    const int due = pacer_->beginSteps();
    pollEvents();
    const unsigned drawnBefore = director.getTotalFrames();
    const uint64_t workStart = SDL_GetPerformanceCounter();
    // Only the last step of a frame is drawn: the ones before it catch the game up. Without drawing, only
    // the last step of the run is, and only for the screenshot.
    for (int i = 0; i < due && !quit_ && stepsLeft(); ++i) {
        const bool lastOfRun = options_.frames != 0 && step_ + 1 == options_.frames;
        runStep(options_.logicOnly ? lastOfRun && !options_.screenshot.empty() : i + 1 == due || lastOfRun);
    }
    if (due > 0) {
        const double workMs =
            double(SDL_GetPerformanceCounter() - workStart) * 1000.0 / double(SDL_GetPerformanceFrequency());
        stats_.addFrame(workMs, renderer.lastFrameStats().draws, renderer.lastFrameStats().glDraws);
    }
    // The back buffer is only defined until the swap. A run without drawing that ends early (the game
    // quit) has not drawn its last step yet.
    if ((quit_ || !stepsLeft()) && !options_.screenshot.empty()) {
        if (options_.logicOnly && director.getTotalFrames() == drawnBefore) director.drawScene();
        screenshotWritten_ = plat::saveCanvasPng(options_.screenshot);
    }
    // A stopped director draws nothing; swapping then would show a stale or undefined buffer.
    if (director.getTotalFrames() != drawnBefore) {
        window_->swap();
        markStartUp();
    }
    if (externalLoop_) return !quit_ && stepsLeft();
    pacer_->endFrame();
    return true;
}

int HostRunner::finish() {
    recorder_.finish(step_);
    const bool recorded = recorder_.close();
    if (options_.stats) {
        std::string line = stats_.formatLine(FrameStats::peakRssKb());
        if (game_.stateHash) line += " state=" + game_.stateHash();
        std::printf("%s\n", line.c_str());
    }
    if (textureReport_) std::printf("%s", textureReport_->format().c_str());
    std::fflush(stdout);
    if (!recorded) return 1;
    return options_.screenshot.empty() || screenshotWritten_ ? 0 : 1;
}

int HostRunner::run() {
    if (!begin()) return 1;
    while (frame()) {
    }
    return finish();
}
