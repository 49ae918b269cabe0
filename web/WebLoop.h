#pragma once
// The browser's frame loop: the host's run driven by the page, one frame per animation frame, so that
// main() returns at once and the browser stays responsive (no blocking loop, no stack unwinding tricks).
// The battle's pictures arrive after start-up: a frame that drew one still missing holds the game (no step,
// no drawing) until the page has them, so a run goes the same however late they come.

#include <memory>

class HostRunner;

class WebLoop {
public:
    // Sets the run up and hands its frames to the browser; the exit status of a run that could not start,
    // else 0 (the run goes on after main returns and reports its end to the page).
    static int start(std::unique_ptr<HostRunner> runner);

private:
    static void frame();
};
