/*
 * Turns elapsed time into a progress from 0 to 1 and passes it to update().
 */
#include "plat/ActionInterval.h"

#include "plat/Scheduler.h"

#include <algorithm>

namespace plat {

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

bool ActionInterval::isDone() const {
    return elapsed_ + Scheduler::TIME_EPSILON >= duration_;
}

void ActionInterval::step(float dt) {
    // The first step ignores dt, so a long frame before it skips nothing; isDone() is asked before
    // dividing, which covers a zero duration.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    const float t = isDone() ? 1.0f : float(elapsed_ / duration_);
    update(t);
}

} // namespace plat
