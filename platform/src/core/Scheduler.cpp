#include "plat/Scheduler.h"

#include "plat/Log.h"
#include "plat/Node.h"

#include <algorithm>

namespace plat {

void Scheduler::countLive(const void* target, int delta) {
    auto it = liveCount_.find(target);
    if (it == liveCount_.end()) {
        if (delta > 0) liveCount_.emplace(target, delta);
        return;
    }
    it->second += delta;
    if (it->second <= 0) liveCount_.erase(it);
}

void Scheduler::markRemoved(Timer& timer) {
    if (timer.removed) return;
    timer.removed = true;
    countLive(timer.target, -1);
}

void Scheduler::markRemoved(UpdateEntry& entry) {
    if (entry.removed) return;
    entry.removed = true;
    countLive(entry.target, -1);
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target) {
        log("Scheduler::scheduleUpdate ~~ no target");
        return;
    }
    if (isUpdateScheduled(target)) return;
    UpdateEntry entry;
    entry.target = target;
    (updating_ ? pendingUpdates_ : updates_).push_back(entry);
    countLive(target, 1);
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (UpdateEntry& entry : *list)
            if (entry.target == target) markRemoved(entry);
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (const auto* list : {&updates_, &pendingUpdates_})
        for (const UpdateEntry& entry : *list)
            if (entry.target == target && !entry.removed) return true;
    return false;
}

void Scheduler::schedule(const Callback& callback, Ref* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (!target || !callback) {
        log("Scheduler::schedule ~~ timer \"%s\" has no target or no callback", key.c_str());
        return;
    }
    unschedule(key, target);
    auto timer = std::make_unique<Timer>();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(timer));
    countLive(target, 1);
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list)
            if (timer->target == target && timer->key == key) markRemoved(*timer);
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    if (!liveCount_.contains(target)) return;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list)
            if (timer->target == target) markRemoved(*timer);
    for (auto* list : {&updates_, &pendingUpdates_})
        for (UpdateEntry& entry : *list)
            if (entry.target == target) markRemoved(entry);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list)
            markRemoved(*timer);
    for (auto* list : {&updates_, &pendingUpdates_})
        for (UpdateEntry& entry : *list)
            markRemoved(entry);
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    for (const auto* list : {&timers_, &pendingTimers_})
        for (const auto& timer : *list)
            if (timer->target == target && timer->key == key && !timer->removed) return true;
    return false;
}

void Scheduler::update(float dt) {
    mergePending();
    updating_ = true;
    // The lists do not grow during the pass (additions wait in the pending lists), so indices stay valid.
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].removed) continue;
        Node* target = updates_[i].target;
        // Held for the call: a node that removes itself from its parent must outlive its own update.
        target->retain();
        target->update(dt);
        target->release();
    }
    for (size_t i = 0; i < timers_.size(); ++i)
        if (!timers_[i]->removed) runTimer(*timers_[i], dt);
    updating_ = false;
    compact();
}

void Scheduler::runTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    bool firedThisFrame = false;
    while (!timer.removed) {
        const double due = (timer.timesFired == 0 && timer.delay > 0) ? timer.delay : timer.interval;
        if (due <= 0) {
            // An every-frame timer fires once per pass, with the frame's dt.
            timer.elapsed = 0;
            if (!firedThisFrame) fire(timer, dt);
            return;
        }
        if (timer.elapsed + TIME_EPSILON < due) return;
        timer.elapsed = std::max(0.0, timer.elapsed - due);
        fire(timer, float(due));
        firedThisFrame = true;
    }
}

void Scheduler::fire(Timer& timer, float dt) {
    ++timer.timesFired;
    // The last firing marks the timer finished first, so the callback may schedule the same key again.
    if (timer.repeat != REPEAT_FOREVER && timer.timesFired > timer.repeat) markRemoved(timer);
    Ref* target = timer.target;
    target->retain();
    timer.callback(dt);
    target->release();
}

void Scheduler::mergePending() {
    for (UpdateEntry& entry : pendingUpdates_)
        updates_.push_back(entry);
    pendingUpdates_.clear();
    for (auto& timer : pendingTimers_)
        timers_.push_back(std::move(timer));
    pendingTimers_.clear();
    compact();
}

void Scheduler::compact() {
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed; });
    std::erase_if(pendingUpdates_, [](const UpdateEntry& e) { return e.removed; });
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->removed; });
    std::erase_if(pendingTimers_, [](const std::unique_ptr<Timer>& t) { return t->removed; });
}

} // namespace plat
