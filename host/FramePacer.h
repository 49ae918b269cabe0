#pragma once
// Frame timing. The game's logic always advances in steps of exactly 1/60 s. On the wall clock a frame runs
// the steps that came due since the last one (a late frame catches up with at most kMaxCatchUp of them;
// beyond that the game slows down instead of skipping); under fixed step every frame runs one step, as fast
// as the machine allows. While unpaced (the game is loading) frames run one step each, back to back, and the
// wall clock picks up afresh afterwards.

#include <cstdint>

class FramePacer {
public:
    static constexpr double kInterval = 1.0 / 60.0;
    // Longest time a frame may account for: after a stall (a dragged window, a debugger) the game moves on
    // by a few steps instead of jumping.
    static constexpr double kMaxStep = 0.1;
    static constexpr int kMaxCatchUp = 4;

    explicit FramePacer(bool fixedStep);

    // Marks the start of a frame and answers the seconds since the last one (kInterval under fixed step).
    double beginFrame();
    // Marks the start of a frame and answers how many steps it runs: 1 under fixed step, else the steps
    // due (0 when the frame came early).
    int beginSteps();
    // Sleeps until the next step is due (never under fixed step or while unpaced).
    void endFrame();
    // Back-to-back frames of one step each: a loading screen needs no pacing, and every frame it waits for
    // vsync or the clock delays what the player came for. Leaving this starts the clock afresh.
    void setUnpaced(bool unpaced);

    // The real elapsed time made safe: negative becomes 0, stalls become kMaxStep.
    static double clampStep(double seconds);
    // Adds `elapsed` seconds to the time `owed` and takes out the whole steps due, at most kMaxCatchUp; the
    // time owed beyond those is dropped, which is what slows the game down.
    static int takeSteps(double& owed, double elapsed);

private:
    double secondsSince(uint64_t counter) const;

    bool fixedStep_;
    bool unpaced_ = false;
    double frequency_;
    uint64_t frameStart_ = 0;
    uint64_t previousStart_ = 0;
    double owed_ = 0;
};
