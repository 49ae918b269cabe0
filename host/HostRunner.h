#pragma once
// One run of the desktop host: window and GL context, the render backend, the game's application object,
// the host bridge, and the frame loop. The loop advances the game in fixed steps of 1/60 s (see
// FramePacer); before each step it hands the game that step's input, all of it as touches: mouse and
// fingers, the keyboard and gamepads (VirtualPad), a touch script or a replay, and the built-in player. With
// --record every one of them is written to the recording, numbered by its step.

#include "FrameStats.h"
#include "Lifecycle.h"
#include "Options.h"
#include "TouchRecorder.h"
#include "TouchRouter.h"
#include "TouchScript.h"
#include "VirtualPad.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FramePacer;
class HostWindow;
class TextureReport;
namespace plat {
class Application;
class GLBackend;
} // namespace plat

// What the host may ask of the game it runs; every part may be left empty (the platform demonstration).
struct HostGame {
    // Where the witch and the HUD's buttons are, for the keyboard and gamepads.
    VirtualPad::Game pad;
    // The run's state hash for --stats ("state=HEX").
    std::function<std::string()> stateHash;
    // Makes the built-in player of --autoplay: a function giving the touches of each step.
    using Player = std::function<void(int step, std::vector<TouchInput>& out)>;
    std::function<Player()> makePlayer;
    // Gives the game the wall-clock time of the run, read once before it starts (seconds since the epoch).
    std::function<void(long long)> setClock;
    // True while the game shows its main menu, for --stats' menu_ms.
    std::function<bool()> menuShown;
    // True while the game loads its content: those frames run back to back, unpaced.
    std::function<bool()> loading;
};

class HostRunner {
public:
    using AppFactory = std::function<std::unique_ptr<plat::Application>()>;
    // `makeApp` builds the application object once the window, GL context and renderer exist.
    // `soundChoice` tells whether the player left music on, asked whenever the game asks the host (none: on);
    // under --mute the host answers no without asking.
    HostRunner(const Options& options, const std::string& executablePath, AppFactory makeApp,
               std::function<bool()> soundChoice = nullptr);
    ~HostRunner();

    void setGame(HostGame game);

    // Runs until the step count is reached, the window closes or the game exits; the process exit status.
    int run();
    // How many times the picture was drawn again while the game was stopped (in the background).
    unsigned getRedrawsWhileStopped() const { return redrawsWhileStopped_; }

    // The same run in pieces, for a caller that owns the loop (the browser calls frame() once per animation
    // frame): begin() sets up and answers whether the game launched; frame() polls input, runs the steps due,
    // draws and answers whether the run goes on; finish() ends it and answers the exit status.
    bool begin();
    bool frame();
    int finish();
    // Under an outside loop frame() never sleeps: the caller paces the frames.
    void setExternalLoop(bool external) { externalLoop_ = external; }

private:
    // Draws the stopped game's scene as it stands, without a step of its logic, and shows it.
    void redrawStopped();
    bool setUp();
    bool setUpRecording();
    // The steps a replay runs: the recording's own length, or its last input and a short tail when the
    // length is missing or beyond reason (logged).
    int replayLength(const RecordingHeader& header) const;
    void setUpPaths();
    void updateViewport();
    void pollEvents();
    void handleWindowEvent(const SDL_WindowEvent& event);
    void toggleFullscreen();
    // Hands the game the input of the step due and runs it, drawn or not.
    void runStep(bool draw);
    void deliver(const TouchInput& touch);
    // After a drawn frame: the start-up marks of --stats.
    void markStartUp();
    bool stepsLeft() const { return options_.frames == 0 || step_ < options_.frames; }

    Options options_;
    std::string executablePath_;
    AppFactory makeApp_;
    std::function<bool()> soundChoice_;
    HostGame game_;
    std::unique_ptr<HostWindow> window_;
    plat::GLBackend* backend_ = nullptr;     // owned by the renderer
    TextureReport* textureReport_ = nullptr; // owned by the renderer, in front of backend_; --texture-report
    std::unique_ptr<plat::Application> app_;
    TouchScript touchScript_;
    TouchRecorder recorder_;
    TouchRouter router_;
    std::unique_ptr<VirtualPad> pad_;
    HostGame::Player player_;
    Lifecycle lifecycle_;
    FrameStats stats_;
    // Touches from the window, held until the next step begins.
    std::vector<TouchInput> pending_;
    // The touches of the step being run: the window's and the script's.
    std::vector<TouchInput> stepInputs_;
    // The seed of the run (none: the game's own from the clock) and its wall-clock time.
    bool hasSeed_ = false;
    long seed_ = 0;
    long long clock_ = 0;
    // Logic steps run so far; the touch script and the recording count in these.
    int step_ = 0;
    // The last step whose scripted touches were delivered.
    int scriptedStep_ = -1;
    bool quit_ = false;
    unsigned redrawsWhileStopped_ = 0;
    std::unique_ptr<FramePacer> pacer_;
    bool externalLoop_ = false;
    bool screenshotWritten_ = false;
    bool firstFrameMarked_ = false;
};
