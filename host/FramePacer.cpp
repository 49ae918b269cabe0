#include "FramePacer.h"

#include <SDL.h>

#include <algorithm>

FramePacer::FramePacer(bool fixedStep)
    : fixedStep_(fixedStep), frequency_(double(SDL_GetPerformanceFrequency())) {}

double FramePacer::clampStep(double seconds) {
    return std::clamp(seconds, 0.0, kMaxStep);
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

void FramePacer::endFrame() {
    if (fixedStep_) return;
    const double remaining = kInterval - secondsSince(frameStart_);
    if (remaining > 0.0005) SDL_Delay(Uint32(remaining * 1000.0));
}
