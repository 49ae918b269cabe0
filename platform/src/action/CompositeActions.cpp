/*
 * Combines actions into larger ones: one after another, side by side, a set number of times or
 * without end. Sequence, Spawn and Repeat turn the progress they receive back into seconds and
 * hand each inner action a progress of its own, while RepeatForever keeps its own clock in step().
 * Inner actions are not stepped; the parent calls their startWithTarget(), update() and stop() in
 * that order. An inner update may stop the parent, which clears target_, so the loops test it
 * before they go on.
 */
#include "plat/Actions.h"

#include "plat/Log.h"
#include "plat/Scheduler.h"

#include <algorithm>

namespace plat {

namespace {

constexpr double EPSILON = Scheduler::TIME_EPSILON;

bool allPresent(const std::vector<FiniteTimeAction*>& actions, const char* who) {
    if (std::find(actions.begin(), actions.end(), nullptr) == actions.end()) return true;
    log("%s::create ~~ an inner action is missing", who);
    return false;
}

} // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!allPresent(actions, "Sequence")) return false;
    float total = 0;
    for (FiniteTimeAction* action : actions) {
        actions_.emplace_back(action);
        // Start times are running sums in seconds: durations 1, 2 and 0.5 give starts 0, 1 and 3
        // and a total of 3.5.
        starts_.push_back(total);
        total += action->getDuration();
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Children start one at a time, so at most one needs stopping, and the flag keeps a child that
    // has already ended from being stopped again.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = double(t) * getDuration();
    // One call can pass several children. With durations 0.1, 0 and 1, a jump to 0.5 s completes
    // the first two and leaves the third at progress 0.4.
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            // Each action starts only when its turn comes, so relative actions see the state the previous
            // left.
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        const double duration = action->getDuration();
        const double end = starts_[current_] + duration;
        // A t of 1 completes whatever is left, even if rounding in the summed times puts an end
        // slightly after now.
        if (t >= 1 || now + EPSILON >= end) {
            action->update(1);
            // The step may have removed this sequence (for example a call-back that removed the node).
            if (!target_) return;
            action->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        // The epsilon can end the previous child a little early, which would make this child's
        // local time slightly negative.
        const double local = std::max(0.0, (now - starts_[current_]) / duration);
        action->update(float(local));
        return;
    }
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (!allPresent(actions, "Spawn")) return false;
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        actions_.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // One flag for each child, since shorter children end while the longest is still running.
    finished_.assign(actions_.size(), false);
    for (auto& action : actions_)
        action->startWithTarget(target);
}

void Spawn::stop() {
    // The second bound covers a stop before the first start, when there are no flags yet. Setting
    // all flags afterwards makes a repeated stop() pass over the children.
    for (size_t i = 0; i < actions_.size() && i < finished_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = double(t) * getDuration();
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i].get();
        const double duration = action->getDuration();
        // Each child runs on its own duration: in a Spawn of 2 s, a child of 1 s is at progress
        // 0.5 when t is 0.25 and completes when t is 0.5.
        if (t >= 1 || now + EPSILON >= duration) {
            finished_[i] = true;
            action->update(1);
            if (target_) action->stop();
        } else {
            action->update(float(now / duration));
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return makeAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat::create ~~ the inner action is missing");
        return false;
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * float(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double loop = inner_->getDuration();
    const double now = double(t) * getDuration();
    // With times_ at 0 the loop is never entered and the inner action never starts.
    while (completed_ < times_ && target_) {
        if (!innerRunning_) {
            // Starting again for each round lets a relative action continue from where the last
            // round left the node.
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        // With a loop of 2 s and now at 5 s, the rounds ending at 2 and 4 are complete and the
        // third gets (5 - 4) / 2 = 0.5.
        const double loopEnd = (completed_ + 1) * loop;
        if (t >= 1 || now + EPSILON >= loopEnd) {
            inner_->update(1);
            if (!target_) return;
            inner_->stop();
            innerRunning_ = false;
            ++completed_;
            continue;
        }
        inner_->update(float(std::max(0.0, (now - completed_ * loop) / loop)));
        return;
    }
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return makeAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever::create ~~ the inner action is missing");
        return false;
    }
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    // A set target_ means the inner action has been started; it must be read before Action::stop()
    // clears it.
    if (target_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    if (firstTick_)
        firstTick_ = false;
    else
        elapsed_ += dt;
    const double loop = inner_->getDuration();
    // A loop of zero length has no progress to divide out, so it completes once per step and
    // starts again.
    if (loop <= 0) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    // Time beyond the end of a loop carries over: with a loop of 1 s and elapsed_ at 2.3 s, two
    // rounds complete and the next is shown at 0.3.
    while (elapsed_ + EPSILON >= loop) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        elapsed_ = std::max(0.0, elapsed_ - loop);
        inner_->startWithTarget(target_);
    }
    inner_->update(float(elapsed_ / loop));
}

} // namespace plat
