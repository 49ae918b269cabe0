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
#include <unordered_map>
#include <utility>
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
    // A key as the timers hold it: kept once however many timers use it, with the count of those that do.
    using KeyEntry = std::pair<const std::string, unsigned>;
    struct UpdateEntry {
        Node* target = nullptr;
        bool removed = false;
    };
    // What every timer has: a step timer (a shot look's second step, thousands of them) is only this, and
    // takes its room from the block pool; a timed one adds its timing and callback (TimedTimer).
    struct Timer {
        // What a pass and a removal read of every timer comes first. A step timer's target is the node whose
        // doUpdate it calls.
        Ref* target = nullptr;
        // The target's live timers: a list through the timers themselves that starts in the target, so
        // scheduling, finding and removing a shot's timer costs no allocation, no search and no index.
        Timer* previousOfTarget = nullptr;
        Timer* nextOfTarget = nullptr;
        // Null while the timer is kept for reuse: a new timer's key is written, never read.
        KeyEntry* key = nullptr;
        bool removed = false;
        bool timed = false; // this is a TimedTimer

        static void* operator new(std::size_t size);
        static void operator delete(void* pointer, std::size_t size) noexcept;
    };
    struct TimedTimer : Timer {
        unsigned timesFired = 0;
        bool firing = false; // its callback is running: it must outlive the call
        double elapsed = 0;
        double interval = 0;
        // Read only before the first firing.
        double delay = 0;
        unsigned repeat = 0;
        Callback callback;
    };
    // Frees a timer as the kind it was made.
    struct TimerDeleter {
        void operator()(Timer* timer) const noexcept;
    };
    using TimerPtr = std::unique_ptr<Timer, TimerDeleter>;
    // Takes a timed timer for (target, key) with its timing; the caller sets its callback.
    TimedTimer& addTimer(Ref* target, float interval, unsigned repeat, float delay, const std::string& key);
    // Puts a timer in place for (target, key), replacing any other with that key, in the target's list.
    void link(TimerPtr timer, Ref* target, const std::string& key);
    void runTimer(TimedTimer& timer, float dt);
    // Runs a step timer: one doUpdate of its node per pass.
    void runStep(Timer& timer, float dt);
    void fire(TimedTimer& timer, float dt);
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
    // A kept timer of the kind, or a new one.
    TimerPtr newTimer(bool timed);
    // The shared entry for a key, counted as used once more; entries no timer uses are dropped once many
    // have piled up.
    KeyEntry* useKey(const std::string& key);
    // Keeps a finished timer for reuse, or frees it when enough are kept.
    void recycle(TimerPtr timer);

    std::unordered_map<std::string, unsigned> keys_;
    // The entry asked for last: shots ask for the same key thousands of times a frame.
    KeyEntry* lastKey_ = nullptr;
    // How many keys are kept before those that no timer uses are dropped.
    static constexpr size_t KEYS_BEFORE_PRUNING = 1024;
    size_t pruneKeysAt_ = KEYS_BEFORE_PRUNING;
    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<TimerPtr> timers_;
    std::vector<TimerPtr> pendingTimers_;
    // Finished timers kept for reuse, by kind, so that churning shots do not allocate a timer each.
    std::vector<TimerPtr> spareTimed_;
    std::vector<TimerPtr> spareSteps_;
    size_t removedEntries_ = 0;
    bool updating_ = false;
};

} // namespace plat
