#pragma once
// The scheduler: per-frame updates of nodes and timers keyed by (target, key).
//
// Timing: a timer keeps the exact remainder of every firing, so over fixed 1/60 s steps a 0.5 s timer fires
// every 30th frame with no drift. A frame longer than the interval fires it once for every interval that
// passed (each call receives the interval as its dt). A firing is due when the accumulated time is within
// 0.0001 s of it. Updates and timers added during a pass start with the next pass; removals during a pass
// take effect at once.

#include "plat/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    // Repeat count of a timer that never stops by itself.
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffe;
    // Slack allowed when comparing accumulated time against an interval or delay.
    static constexpr double TIME_EPSILON = 1e-4;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls target->update(dt) every frame, in the order the targets were scheduled; a second call is
    // ignored.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // Fires every `interval` seconds (0: every frame) `repeat` extra times (REPEAT_FOREVER: without end), the
    // first time after `delay` (0: after one interval). Scheduling an existing (target, key) again replaces
    // that timer.
    void schedule(const Callback& callback, Ref* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // A timer that calls target->doUpdate(dt) every frame, in its place among the timers: for a node whose
    // own step also runs on the scheduler, beside the frame traversal. The same as schedule() with a callback
    // that does so, without a function object to make, copy and destroy for each of the battle's shots.
    void scheduleStep(Node* target, const std::string& key);
    void unschedule(const std::string& key, const Ref* target);
    // Drops the target's timers and its per-frame update.
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;

    // One pass: every per-frame update, then every timer.
    void update(float dt);

private:
    struct UpdateEntry {
        Node* target = nullptr;
        bool removed = false;
    };
    struct Timer {
        // What a pass and a removal read of every timer comes first, in one cache line.
        Ref* target = nullptr;
        // Set instead of the callback for a step timer: the node whose doUpdate it calls.
        Node* step = nullptr;
        // The target's live timers: a list through the timers themselves that starts in the target, so
        // scheduling, finding and removing a shot's timer costs no allocation, no search and no index.
        Timer* previousOfTarget = nullptr;
        Timer* nextOfTarget = nullptr;
        double elapsed = 0;
        double interval = 0;
        unsigned repeat = 0;
        unsigned timesFired = 0;
        bool removed = false;
        bool firing = false; // its callback is running: it must outlive the call
        // Read only before the first firing.
        double delay = 0;
        Callback callback;
        std::string key;
    };
    // Takes a timer for (target, key), replacing any other with that key; the caller sets what it calls.
    Timer& addTimer(Ref* target, float interval, unsigned repeat, float delay, const std::string& key);
    void runTimer(Timer& timer, float dt);
    // Runs a step timer: one doUpdate of its node per pass.
    void runStep(Timer& timer, float dt);
    void fire(Timer& timer, float dt);
    // Marks a timer finished without touching its target; markRemoved also takes it out of its target's list.
    void retire(Timer& timer);
    void markRemoved(Timer& timer);
    void markRemovedUpdate(const Ref* target);
    static Timer* firstTimerOf(const Ref* target) { return static_cast<Timer*>(target->schedulerTimers_); }
    Timer* findTimer(const std::string& key, const Ref* target) const;
    void mergePending();
    // Drops removed entries once enough of them have piled up (or always, when forced), so that removing
    // one timer never costs a scan of all of them.
    void compact(bool force);
    std::unique_ptr<Timer> newTimer();
    // Keeps a finished timer for reuse, or frees it when enough are kept.
    void recycle(std::unique_ptr<Timer> timer);

    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Timer>> pendingTimers_;
    // Finished timers kept for reuse, so that churning shots do not allocate a timer each.
    std::vector<std::unique_ptr<Timer>> spareTimers_;
    size_t removedEntries_ = 0;
    bool updating_ = false;
};

} // namespace plat
