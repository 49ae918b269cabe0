#include "WebLoop.h"

#include "HostRunner.h"

#include <emscripten.h>

#include <utility>

// Defined by the page's library: tell the page that the run has started, and that it is over with a status.
extern "C" void broom_run_started();
extern "C" void broom_run_finished(int status);

namespace {

// The run outlives main(); it ends in the last frame.
std::unique_ptr<HostRunner> running;

} // namespace

int WebLoop::start(std::unique_ptr<HostRunner> runner) {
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
    if (running->frame()) return;
    emscripten_cancel_main_loop();
    const int status = running->finish();
    running.reset();
    broom_run_finished(status);
}
