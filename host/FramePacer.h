#pragma once
// Frame timing: 60 frames a second on the wall clock, or exactly 1/60 s per frame as fast as possible.

#include <cstdint>

class FramePacer {
public:
    static constexpr double kInterval = 1.0 / 60.0;
    // Longest step a frame may take: after a stall (a dragged window, a debugger) the game moves on
    // by one sane step instead of jumping.
    static constexpr double kMaxStep = 0.1;

    explicit FramePacer(bool fixedStep);

    // Marks the start of a frame and answers the seconds it should advance.
    double beginFrame();
    // Sleeps what is left of the frame's interval (never in fixed-step mode).
    void endFrame();

    // The real elapsed time made safe: negative becomes 0, stalls become kMaxStep.
    static double clampStep(double seconds);

private:
    double secondsSince(uint64_t counter) const;

    bool fixedStep_;
    double frequency_;
    uint64_t frameStart_ = 0;
    uint64_t previousStart_ = 0;
};
