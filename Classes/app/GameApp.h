#pragma once
// The game's application object: the host calls it when launching has finished and when the app goes to the
// background or comes back to the foreground.

#include "plat/Application.h"

class GameApp : public plat::Application {
public:
    GameApp() = default;
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Opens the pause menu over a running, unpaused battle; anything else is left alone. The foreground step
    // uses it, and so can the host's pause key.
    static void pauseRunningBattle();

    // The content viewer runs instead of the game (set before launching).
    void setShowGallery(bool show) { showGallery_ = show; }

    // A seed that differs from launch to launch: wall-clock time mixed with the process id and a
    // high-resolution clock, so two runs started in the same second still draw different sequences.
    static long makeRandomSeed();

private:
    bool showGallery_ = false;
};
