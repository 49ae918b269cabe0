#include "FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

FramePacer::FramePacer(bool fixedStep)
    : fixedStep_(fixedStep), frequency_(double(SDL_GetPerformanceFrequency())) {}

double FramePacer::clampStep(double seconds) {
    return std::clamp(seconds, 0.0, kMaxStep);
}

int FramePacer::takeSteps(double& owed, double elapsed) {
    owed += clampStep(elapsed);
    // A hair of tolerance so that a frame of exactly one interval, summed in floating point, counts as one.
    const int due = int(owed / kInterval + 1e-6);
    if (due > kMaxCatchUp) {
        owed = 0;
        return kMaxCatchUp;
    }
    owed = std::max(0.0, owed - due * kInterval);
    return due;
}

double FramePacer::secondsSince(uint64_t counter) const {
    return double(SDL_GetPerformanceCounter() - counter) / frequency_;
}

double FramePacer::beginFrame() {
    previousStart_ = frameStart_;
    frameStart_ = SDL_GetPerformanceCounter();
    if (fixedStep_ || previousStart_ == 0) return kInterval;
    return clampStep(double(frameStart_ - previousStart_) / frequency_);
}

int FramePacer::beginSteps() {
    const double elapsed = beginFrame();
    return fixedStep_ || unpaced_ ? 1 : takeSteps(owed_, elapsed);
}

void FramePacer::setUnpaced(bool unpaced) {
    if (unpaced == unpaced_) return;
    unpaced_ = unpaced;
    // The first paced frame counts as a first frame: one step, nothing owed from the unpaced ones.
    frameStart_ = 0;
    owed_ = 0;
}

void FramePacer::endFrame() {
    if (fixedStep_ || unpaced_) return;
    const double remaining = kInterval - owed_ - secondsSince(frameStart_);
    // Rounded up, so the next frame wakes just after its step is due rather than just before.
    if (remaining > 0.0005) SDL_Delay(Uint32(std::ceil(remaining * 1000.0)));
}
