#include "plat/Scheduler.h"

#include "plat/BlockPool.h"
#include "plat/Log.h"
#include "plat/Node.h"
#include "plat/Prefetch.h"

#include <algorithm>
#include <utility>

namespace plat {

namespace {
// Finished timers kept for reuse at most; beyond this they are freed.
constexpr size_t kMaxSpareTimers = 16384;
// Removed entries tolerated outside a pass before the lists are compacted.
constexpr size_t kCompactSlack = 64;
// How many timers ahead a pass asks for the timer it will reach.
constexpr size_t kPrefetchAhead = 32;
} // namespace

void* Scheduler::Timer::operator new(std::size_t size) {
    return BlockPool::allocate(size);
}

void Scheduler::Timer::operator delete(void* pointer, std::size_t size) noexcept {
    BlockPool::deallocate(pointer, size);
}

void Scheduler::TimerDeleter::operator()(Timer* timer) const noexcept {
    if (timer->timed)
        delete static_cast<TimedTimer*>(timer);
    else
        delete timer;
}

Scheduler::TimerPtr Scheduler::newTimer(bool timed) {
    std::vector<TimerPtr>& spare = timed ? spareTimed_ : spareSteps_;
    if (spare.empty()) {
        TimerPtr timer(timed ? new TimedTimer() : new Timer());
        timer->timed = timed;
        return timer;
    }
    TimerPtr timer = std::move(spare.back());
    spare.pop_back();
    // Shots are made in bursts: the timer to be taken next is fetched while this one is filled in.
    if (!spare.empty()) prefetchForWrite(spare.back().get(), timed ? sizeof(TimedTimer) : sizeof(Timer));
    return timer;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Ref* target) const {
    if (!target) return nullptr;
    for (Timer* timer = firstTimerOf(target); timer; timer = timer->nextOfTarget)
        if (timer->key && timer->key->first == key) return timer;
    return nullptr;
}

void Scheduler::retire(Timer& timer) {
    timer.removed = true;
    ++removedEntries_;
    // What the callback captured goes now, as it would with the timer; a running callback goes after its
    // call. A step timer has none.
    if (timer.timed) {
        auto& timed = static_cast<TimedTimer&>(timer);
        if (!timed.firing) timed.callback = nullptr;
    }
    timer.previousOfTarget = timer.nextOfTarget = nullptr;
}

void Scheduler::markRemoved(Timer& timer) {
    if (timer.removed) return;
    Timer* const previous = timer.previousOfTarget;
    Timer* const next = timer.nextOfTarget;
    if (previous)
        previous->nextOfTarget = next;
    else if (firstTimerOf(timer.target) == &timer)
        timer.target->schedulerTimers_ = next;
    if (next) next->previousOfTarget = previous;
    retire(timer);
}

void Scheduler::markRemovedUpdate(const Ref* target) {
    if (!target || !(target->registeredIn_ & Ref::IN_UPDATES)) return;
    target->registeredIn_ &= ~Ref::IN_UPDATES;
    for (auto* list : {&updates_, &pendingUpdates_})
        for (UpdateEntry& entry : *list)
            if (static_cast<const Ref*>(entry.target) == target && !entry.removed) {
                entry.removed = true;
                ++removedEntries_;
            }
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target) {
        log("Scheduler::scheduleUpdate ~~ no target");
        return;
    }
    if (target->registeredIn_ & Ref::IN_UPDATES) return;
    target->registeredIn_ |= Ref::IN_UPDATES;
    UpdateEntry entry;
    entry.target = target;
    (updating_ ? pendingUpdates_ : updates_).push_back(entry);
}

void Scheduler::unscheduleUpdate(const Node* target) {
    markRemovedUpdate(target);
    if (!updating_) compact(false);
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return target && (target->registeredIn_ & Ref::IN_UPDATES);
}

void Scheduler::schedule(const Callback& callback, Ref* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (!target || !callback) {
        log("Scheduler::schedule ~~ timer \"%s\" has no target or no callback", key.c_str());
        return;
    }
    addTimer(target, interval, repeat, delay, key).callback = callback;
}

void Scheduler::scheduleStep(Node* target, const std::string& key) {
    if (!target) {
        log("Scheduler::scheduleStep ~~ step \"%s\" has no target", key.c_str());
        return;
    }
    link(newTimer(false), target, key);
}

Scheduler::TimedTimer& Scheduler::addTimer(Ref* target, float interval, unsigned repeat, float delay,
                                           const std::string& key) {
    TimerPtr timer = newTimer(true);
    auto& timed = static_cast<TimedTimer&>(*timer);
    timed.callback = nullptr;
    timed.interval = std::max(0.0f, interval);
    timed.delay = std::max(0.0f, delay);
    timed.repeat = repeat;
    timed.elapsed = 0;
    timed.timesFired = 0;
    link(std::move(timer), target, key);
    return timed;
}

void Scheduler::link(TimerPtr timer, Ref* target, const std::string& key) {
    if (firstTimerOf(target))
        if (Timer* existing = findTimer(key, target)) markRemoved(*existing);
    timer->target = target;
    timer->key = useKey(key);
    timer->removed = false;
    timer->previousOfTarget = nullptr;
    timer->nextOfTarget = firstTimerOf(target);
    if (timer->nextOfTarget) timer->nextOfTarget->previousOfTarget = timer.get();
    target->schedulerTimers_ = timer.get();
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(timer));
    if (!updating_ && removedEntries_ != 0) compact(false);
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    if (Timer* timer = findTimer(key, target)) markRemoved(*timer);
    if (!updating_) compact(false);
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    if (!target || (!target->schedulerTimers_ && !(target->registeredIn_ & Ref::IN_UPDATES))) return;
    // Taken out of the target first, then retired one by one along the list.
    Timer* timer = firstTimerOf(target);
    target->schedulerTimers_ = nullptr;
    while (timer) {
        Timer* next = timer->nextOfTarget;
        retire(*timer);
        timer = next;
    }
    markRemovedUpdate(target);
    if (!updating_) compact(false);
}

void Scheduler::unscheduleAll() {
    // During a pass the timers behind its cursor have moved down, leaving empty places.
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list)
            if (timer) markRemoved(*timer);
    for (auto* list : {&updates_, &pendingUpdates_})
        for (UpdateEntry& entry : *list)
            if (!entry.removed) {
                entry.removed = true;
                entry.target->registeredIn_ &= ~Ref::IN_UPDATES;
                ++removedEntries_;
            }
    if (!updating_) compact(true);
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return findTimer(key, target) != nullptr;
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
    // The same pass closes the list over the finished timers it meets, so that the thousands a battle drops
    // each frame cost no second walk; a timer finished behind the cursor waits for the compaction below.
    size_t kept = 0;
    for (size_t i = 0; i < timers_.size(); ++i) {
        // Timers and their targets lie all over the heap: both are asked for a few timers ahead.
        if (i + kPrefetchAhead < timers_.size()) __builtin_prefetch(timers_[i + kPrefetchAhead].get());
        if (i + kPrefetchAhead / 2 < timers_.size())
            __builtin_prefetch(timers_[i + kPrefetchAhead / 2]->target);
        TimerPtr& timer = timers_[i];
        if (!timer->removed) {
            if (timer->timed)
                runTimer(static_cast<TimedTimer&>(*timer), dt);
            else
                runStep(*timer, dt);
        }
        if (timer->removed) {
            --removedEntries_;
            recycle(std::move(timer));
        } else if (kept++ != i) {
            timers_[kept - 1] = std::move(timer);
        }
    }
    timers_.resize(kept);
    updating_ = false;
    compact(true);
}

Scheduler::KeyEntry* Scheduler::useKey(const std::string& key) {
    if (!lastKey_ || lastKey_->first != key) {
        if (keys_.size() >= pruneKeysAt_) {
            std::erase_if(keys_, [](const KeyEntry& entry) { return entry.second == 0; });
            // Many keys in use at once are not scanned again until as many more have come.
            pruneKeysAt_ = std::max(KEYS_BEFORE_PRUNING, 2 * keys_.size());
        }
        lastKey_ = &*keys_.try_emplace(key, 0).first;
    }
    ++lastKey_->second;
    return lastKey_;
}

void Scheduler::recycle(TimerPtr timer) {
    if (timer->key) --timer->key->second;
    timer->key = nullptr;
    std::vector<TimerPtr>& spare = timer->timed ? spareTimed_ : spareSteps_;
    if (spare.size() < kMaxSpareTimers) spare.push_back(std::move(timer));
}

void Scheduler::runTimer(TimedTimer& timer, float dt) {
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

void Scheduler::runStep(Timer& timer, float dt) {
    // What runTimer and fire do for an every-frame timer that never ends, without their general cases (a
    // step has no callback to keep alive through its call).
    Node* const target = static_cast<Node*>(timer.target);
    target->retain();
    target->doUpdate(dt);
    target->release();
}

void Scheduler::fire(TimedTimer& timer, float dt) {
    ++timer.timesFired;
    timer.firing = true;
    // The last firing marks the timer finished first, so the callback may schedule the same key again.
    if (timer.repeat != REPEAT_FOREVER && timer.timesFired > timer.repeat) markRemoved(timer);
    Ref* target = timer.target;
    target->retain();
    timer.callback(dt);
    timer.firing = false;
    if (timer.removed) timer.callback = nullptr;
    target->release();
}

void Scheduler::mergePending() {
    for (UpdateEntry& entry : pendingUpdates_)
        updates_.push_back(entry);
    pendingUpdates_.clear();
    for (auto& timer : pendingTimers_)
        timers_.push_back(std::move(timer));
    pendingTimers_.clear();
    compact(true);
}

void Scheduler::compact(bool force) {
    if (removedEntries_ == 0) return;
    const size_t total = updates_.size() + pendingUpdates_.size() + timers_.size() + pendingTimers_.size();
    if (!force && removedEntries_ < kCompactSlack + total / 2) return;
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed; });
    std::erase_if(pendingUpdates_, [](const UpdateEntry& e) { return e.removed; });
    for (auto* list : {&timers_, &pendingTimers_}) {
        size_t kept = 0;
        for (TimerPtr& timer : *list) {
            if (!timer->removed)
                (*list)[kept++] = std::move(timer);
            else
                recycle(std::move(timer));
        }
        list->resize(kept);
    }
    removedEntries_ = 0;
}

} // namespace plat
