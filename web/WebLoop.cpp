#include "WebLoop.h"

#include "HostRunner.h"

#include "plat/ImageLoader.h"
#include "plat/LateFiles.h"

#include <emscripten.h>

#include <utility>

// Defined by the page's library: tell the page that the run has started, that it is over with a status, and
// whether the game holds for late files.
extern "C" void broom_run_started();
extern "C" void broom_run_finished(int status);
extern "C" void broom_holding(int holding);

// Called by the page once the late package is unpacked (1) or has been given up (0).
extern "C" EMSCRIPTEN_KEEPALIVE void broom_late_files(int arrived) {
    plat::LateFiles::getInstance().finish(arrived != 0);
}

namespace {

// The list of late files the page's first package carries.
constexpr const char* kLateList = "/late-files.txt";
// Time a frame gives to decoding pictures that are not drawn yet (the browser has no decoding threads).
constexpr double kDecodeBudgetMs = 4.0;

// The run outlives main(); it ends in the last frame.
std::unique_ptr<HostRunner> running;
bool holding = false;

} // namespace

int WebLoop::start(std::unique_ptr<HostRunner> runner) {
    plat::LateFiles::getInstance().readList(kLateList);
    runner->setExternalLoop(true);
    if (!runner->begin()) {
        broom_run_finished(1);
        return 1;
    }
    running = std::move(runner);
    broom_run_started();
    // A rate of 0 follows the browser's animation frames; no simulated infinite loop, so main returns.
    emscripten_set_main_loop(&WebLoop::frame, 0, 0);
    return 0;
}

void WebLoop::frame() {
    const bool wanted = plat::LateFiles::getInstance().isWanted();
    if (wanted != holding) {
        holding = wanted;
        broom_holding(holding ? 1 : 0);
    }
    if (holding) return;
    if (running->frame()) {
        plat::ImageLoader::getInstance().decodeQueued(kDecodeBudgetMs);
        return;
    }
    emscripten_cancel_main_loop();
    const int status = running->finish();
    running.reset();
    broom_run_finished(status);
}
