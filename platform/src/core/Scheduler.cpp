#include "plat/Scheduler.h"

#include "plat/Log.h"
#include "plat/Node.h"

#include <algorithm>
#include <utility>

namespace plat {

namespace {
// Finished timers kept for reuse at most; beyond this they are freed.
constexpr size_t kMaxSpareTimers = 16384;
// Removed entries tolerated outside a pass before the lists are compacted.
constexpr size_t kCompactSlack = 64;
// Slots of a new index; it doubles whenever it would be more than half full.
constexpr size_t kFirstIndexSlots = 64;
} // namespace

size_t Scheduler::TargetIndex::home(const Ref* target) const {
    // Fibonacci hashing of the address: neighbouring objects spread over the whole table.
    const auto bits = uint64_t(reinterpret_cast<uintptr_t>(target)) * 0x9E3779B97F4A7C15ull;
    return size_t(bits >> 32) & (slots_.size() - 1);
}

size_t Scheduler::TargetIndex::slotOf(const Ref* target) const {
    size_t i = home(target);
    while (slots_[i].target && slots_[i].target != target)
        i = (i + 1) & (slots_.size() - 1);
    return i;
}

Scheduler::TargetEntries* Scheduler::TargetIndex::find(const Ref* target) {
    if (used_ == 0) return nullptr;
    Slot& slot = slots_[slotOf(target)];
    return slot.target ? &slot.entries : nullptr;
}

const Scheduler::TargetEntries* Scheduler::TargetIndex::find(const Ref* target) const {
    if (used_ == 0) return nullptr;
    const Slot& slot = slots_[slotOf(target)];
    return slot.target ? &slot.entries : nullptr;
}

Scheduler::TargetEntries& Scheduler::TargetIndex::findOrAdd(const Ref* target) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    Slot& slot = slots_[slotOf(target)];
    if (!slot.target) {
        slot.target = target;
        slot.entries = TargetEntries();
        ++used_;
    }
    return slot.entries;
}

void Scheduler::TargetIndex::erase(const Ref* target) {
    if (used_ == 0) return;
    const size_t mask = slots_.size() - 1;
    size_t hole = slotOf(target);
    if (!slots_[hole].target) return;
    slots_[hole] = Slot();
    --used_;
    // Later members of the run move back into the hole when it lies between their home and them, so that
    // every lookup still finds its target before the first empty slot.
    for (size_t i = (hole + 1) & mask; slots_[i].target; i = (i + 1) & mask) {
        const size_t wanted = home(slots_[i].target);
        if (((i - wanted) & mask) >= ((i - hole) & mask)) {
            slots_[hole] = slots_[i];
            slots_[i] = Slot();
            hole = i;
        }
    }
}

void Scheduler::TargetIndex::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot());
    used_ = 0;
}

void Scheduler::TargetIndex::grow() {
    std::vector<Slot> old(slots_.empty() ? kFirstIndexSlots : slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.target) slots_[slotOf(slot.target)] = slot;
}

std::unique_ptr<Scheduler::Timer> Scheduler::newTimer() {
    if (spareTimers_.empty()) return std::make_unique<Timer>();
    std::unique_ptr<Timer> timer = std::move(spareTimers_.back());
    spareTimers_.pop_back();
    return timer;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const Ref* target) const {
    if (!target || !(target->registeredIn_ & Ref::IN_SCHEDULER)) return nullptr;
    const TargetEntries* entries = byTarget_.find(target);
    if (!entries) return nullptr;
    for (Timer* timer = entries->timers; timer; timer = timer->nextOfTarget)
        if (timer->key == key) return timer;
    return nullptr;
}

Scheduler::TargetEntries& Scheduler::entriesOf(Ref* target) {
    target->registeredIn_ |= Ref::IN_SCHEDULER;
    return byTarget_.findOrAdd(target);
}

void Scheduler::retire(Timer& timer) {
    timer.removed = true;
    ++removedEntries_;
    // What the callback captured goes now, as it would with the timer; a running callback goes after its
    // call.
    if (!timer.firing) timer.callback = nullptr;
    timer.previousOfTarget = timer.nextOfTarget = nullptr;
}

void Scheduler::markRemoved(Timer& timer) {
    if (timer.removed) return;
    Timer* const previous = timer.previousOfTarget;
    Timer* const next = timer.nextOfTarget;
    retire(timer);
    TargetEntries* found = byTarget_.find(timer.target);
    if (!found) return;
    TargetEntries& entries = *found;
    if (previous)
        previous->nextOfTarget = next;
    else if (entries.timers == &timer)
        entries.timers = next;
    if (next) next->previousOfTarget = previous;
    if (!entries.timers && !entries.update) byTarget_.erase(timer.target);
}

void Scheduler::markRemovedUpdate(const Ref* target) {
    TargetEntries* entries = byTarget_.find(target);
    if (!entries || !entries->update) return;
    entries->update = false;
    if (!entries->timers) byTarget_.erase(target);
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
    TargetEntries& entries = entriesOf(target);
    if (entries.update) return;
    entries.update = true;
    UpdateEntry entry;
    entry.target = target;
    (updating_ ? pendingUpdates_ : updates_).push_back(entry);
}

void Scheduler::unscheduleUpdate(const Node* target) {
    markRemovedUpdate(target);
    if (!updating_) compact(false);
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    if (!target || !(target->registeredIn_ & Ref::IN_SCHEDULER)) return false;
    const TargetEntries* entries = byTarget_.find(static_cast<const Ref*>(target));
    return entries && entries->update;
}

void Scheduler::schedule(const Callback& callback, Ref* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (!target || !callback) {
        log("Scheduler::schedule ~~ timer \"%s\" has no target or no callback", key.c_str());
        return;
    }
    if (Timer* existing = findTimer(key, target)) markRemoved(*existing);
    std::unique_ptr<Timer> timer = newTimer();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->timesFired = 0;
    timer->elapsed = 0;
    timer->removed = false;
    TargetEntries& entries = entriesOf(target);
    timer->previousOfTarget = nullptr;
    timer->nextOfTarget = entries.timers;
    if (entries.timers) entries.timers->previousOfTarget = timer.get();
    entries.timers = timer.get();
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(timer));
    if (!updating_) compact(false);
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    if (Timer* timer = findTimer(key, target)) markRemoved(*timer);
    if (!updating_) compact(false);
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    if (!target || !(target->registeredIn_ & Ref::IN_SCHEDULER)) return;
    if (TargetEntries* entries = byTarget_.find(target)) {
        // Taken out first: the last removal drops the target's entries from the index.
        Timer* timer = std::exchange(entries->timers, nullptr);
        const bool update = entries->update;
        if (!update) byTarget_.erase(target);
        while (timer) {
            Timer* next = timer->nextOfTarget;
            retire(*timer);
            timer = next;
        }
        if (update) markRemovedUpdate(target);
    }
    // Everything it had is gone: until it schedules again, its clean-up needs no lookup.
    target->registeredIn_ &= ~Ref::IN_SCHEDULER;
    if (!updating_) compact(false);
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& timer : *list)
            markRemoved(*timer);
    for (auto* list : {&updates_, &pendingUpdates_})
        for (UpdateEntry& entry : *list)
            if (!entry.removed) {
                entry.removed = true;
                ++removedEntries_;
            }
    byTarget_.clear();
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
    for (size_t i = 0; i < timers_.size(); ++i)
        if (!timers_[i]->removed) runTimer(*timers_[i], dt);
    updating_ = false;
    compact(true);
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
        for (std::unique_ptr<Timer>& timer : *list) {
            if (!timer->removed) {
                (*list)[kept++] = std::move(timer);
                continue;
            }
            if (spareTimers_.size() < kMaxSpareTimers) spareTimers_.push_back(std::move(timer));
        }
        list->resize(kept);
    }
    removedEntries_ = 0;
}

} // namespace plat
