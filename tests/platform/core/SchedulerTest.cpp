/*
 * Timers are registered with the director's scheduler, which is then stepped by hand with a chosen
 * frame length, so that the frames in which they fire can be compared exactly. The fixture counts
 * the frames, and its recorder callback notes the current one at each firing. A table covers
 * interval, repeat and delay; the other tests change timers in the middle of a pass, reuse keys,
 * free nodes and check what is left. The scheduler is shared between tests, so each one has to
 * leave it empty.
 */
#include "plat/Scheduler.h"
#include "plat/Director.h"
#include "plat/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;

namespace {

constexpr float DT = 1.0f / 60;

class SchedulerTest : public ::testing::Test {
protected:
    // The scheduler outlives the fixture and its callbacks point into it, so they are dropped
    // first; a later test's pass would otherwise call into a fixture that is gone.
    void TearDown() override {
        scheduler.unscheduleAll();
        target.reset();
        AutoreleasePool::getInstance().drain();
    }
    // Runs `frames` passes and returns the frames (from 1) in which the timer fired.
    std::vector<int> run(int frames, float dt = DT) {
        // The frame number restarts at 1 with each call while fired keeps growing, so a test that
        // compares two runs clears fired in between.
        for (frame = 1; frame <= frames; ++frame)
            scheduler.update(dt);
        return fired;
    }
    // The callback reads the frame when it fires, not when it is made, and keeps a pointer to the
    // fixture.
    Scheduler::Callback recorder() {
        return [this](float dt) {
            fired.push_back(frame);
            dts.push_back(dt);
        };
    }
    // The director's scheduler: nodes drop their timers from it when they are destroyed.
    Scheduler& scheduler = Director::getInstance().getScheduler();
    RefPtr<Node> target{Node::create()};
    int frame = 0;
    std::vector<int> fired;
    std::vector<float> dts;
};

// repeat counts the firings after the first: 2 gives three in all and 0 gives a one-shot. The
// delay is the time to the first firing; when it is 0 the first comes after one interval.
struct TimerCase {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expected;
};

class TimerTiming : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTiming, FiresInTheExpectedFramesOverFixedSteps) {
    const TimerCase& c = GetParam();
    scheduler.schedule(recorder(), target.get(), c.interval, c.repeat, c.delay, "t");
    EXPECT_EQ(run(c.frames), c.expected) << c.what;
}

// Lists the frames from first to last in steps of step, with a first of 0 meaning step itself:
// every(2, 600) is 2, 4 and so on up to 600.
std::vector<int> every(int step, int last, int first = 0) {
    std::vector<int> out;
    for (int f = first ? first : step; f <= last; f += step)
        out.push_back(f);
    return out;
}

constexpr unsigned FOREVER = Scheduler::REPEAT_FOREVER;

// At 60 frames a second a delay of 1 s ends in frame 60, and an interval of 0.25 s adds 15 frames,
// giving 60 and 75. A delay of 0.1 s is 6 frames, after which an interval of 0 fires in each
// frame: 6, 7, 8. The case of 600 frames is long so that rounding errors would add up and shift a
// firing by a frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTiming,
    ::testing::Values(TimerCase{"every frame", 0, FOREVER, 0, 5, {1, 2, 3, 4, 5}},
                      TimerCase{"half a second", 0.5f, FOREVER, 0, 120, {30, 60, 90, 120}},
                      TimerCase{"one frame interval", DT, FOREVER, 0, 60, every(1, 60)},
                      TimerCase{"two frame interval without drift", 1.0f / 30, FOREVER, 0, 600,
                                every(2, 600)},
                      TimerCase{"0.1 s, two repeats", 0.1f, 2, 0, 60, {6, 12, 18}},
                      TimerCase{"first delay then interval", 0.25f, 1, 1.0f, 120, {60, 75}},
                      TimerCase{"every frame after a delay", 0, 2, 0.1f, 20, {6, 7, 8}},
                      TimerCase{"one-shot", 0, 0, 0.5f, 90, {30}},
                      TimerCase{"one-shot without delay", 0, 0, 0, 5, {1}}));

// The frame of 0.35 s holds three intervals of 0.1 s and leaves 0.05 s, which the next 0.05 s
// completes to a fourth. The callback is passed the interval, not the length of the frame, even
// when it fires several times in one pass.
TEST_F(SchedulerTest, LongFrameFiresOncePerIntervalPassedAndKeepsTheRemainder) {
    scheduler.schedule(recorder(), target.get(), 0.1f, FOREVER, 0, "t");
    frame = 1;
    scheduler.update(0.35f);
    EXPECT_EQ(fired, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(dts, (std::vector<float>{0.1f, 0.1f, 0.1f}));
    frame = 2;
    scheduler.update(0.05f);
    EXPECT_EQ(fired.size(), 4u);
}

// The first timer runs ahead of the other and removes it in the same pass, so the other count
// stays at 0 even for frame 1.
TEST_F(SchedulerTest, TimerMayUnscheduleItselfAndOthersFromItsCallback) {
    int other = 0;
    scheduler.schedule(
        [&](float) {
            fired.push_back(frame);
            scheduler.unschedule("self", target.get());
            scheduler.unschedule("other", target.get());
        },
        target.get(), 0, FOREVER, 0, "self");
    scheduler.schedule([&](float) { ++other; }, target.get(), 0, FOREVER, 0, "other");
    run(3);
    EXPECT_EQ(fired, (std::vector<int>{1}));
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(scheduler.isScheduled("self", target.get()));
}

TEST_F(SchedulerTest, ACallbackMayStopEveryTimerMidPassAndLaterOnesStartAfresh) {
    std::vector<std::string> order;
    // Makes a callback that appends the given name, so that order shows the sequence within a pass
    // as well as across passes.
    auto note = [&order](const char* name) { return [&order, name](float) { order.push_back(name); }; };
    RefPtr<Node> other(Node::create());
    // Finished at its one firing in frame 2, just before the timers after it run.
    scheduler.schedule(note("once"), target.get(), 0, 0, 1.5f * DT, "once");
    scheduler.schedule(note("a"), target.get(), 0, FOREVER, 0, "a");
    scheduler.schedule(
        [&](float) {
            order.push_back("b");
            // The timer removes itself along with the rest while its callback is still running.
            // Frame 3 then adds nothing to the order.
            if (frame == 2) scheduler.unscheduleAll();
        },
        other.get(), 0, FOREVER, 0, "b");
    scheduler.schedule(note("c"), target.get(), 0, FOREVER, 0, "c");
    run(3);
    // Frame 2 stops the timer already run (a), the one running (b) and the one still to come (c).
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "once", "a", "b"}));
    EXPECT_FALSE(scheduler.isScheduled("a", target.get()));
    // A key that was stopped in mid-pass must not come back when scheduling resumes: the two
    // passes give d alone.
    scheduler.schedule(note("d"), target.get(), 0, FOREVER, 0, "d");
    order.clear();
    run(2);
    EXPECT_EQ(order, (std::vector<std::string>{"d", "d"}));
}

// The new timer is not run in the pass that created it, so its firings begin in frame 2. The
// starter removes itself, as it would otherwise replace the late timer in each pass.
TEST_F(SchedulerTest, TimerScheduledFromACallbackStartsWithTheNextPass) {
    scheduler.scheduleUpdate(target.get());
    scheduler.schedule(
        [&](float) {
            scheduler.schedule(recorder(), target.get(), 0, FOREVER, 0, "late");
            scheduler.unschedule("starter", target.get());
        },
        target.get(), 0, FOREVER, 0, "starter");
    run(3);
    EXPECT_EQ(fired, (std::vector<int>{2, 3}));
}

// The timer's last firing is still in progress when its key is registered again, and the new timer
// must survive the end of the old one. Each delay of 0.1 s is 6 frames, giving 6, 12 and 18; the
// third firing brings the size to 3 and ends the chain.
TEST_F(SchedulerTest, OneShotMayScheduleItsOwnKeyAgain) {
    std::function<void(float)> again = [&](float) {
        fired.push_back(frame);
        if (fired.size() < 3) scheduler.schedule(again, target.get(), 0, 0, 0.1f, "once");
    };
    scheduler.schedule(again, target.get(), 0, 0, 0.1f, "once");
    EXPECT_EQ(run(60), (std::vector<int>{6, 12, 18}));
}

// The replacement takes nothing over from the old timer: it waits its own half second and fires in
// frame 30.
TEST_F(SchedulerTest, SchedulingAnExistingKeyReplacesTheTimer) {
    int oldCalls = 0;
    scheduler.schedule([&](float) { ++oldCalls; }, target.get(), 0, FOREVER, 0, "t");
    scheduler.schedule(recorder(), target.get(), 0.5f, FOREVER, 0, "t");
    run(30);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(fired, (std::vector<int>{30}));
}

// Both timers have the same key, so the target has to be part of what identifies them. Clearing
// one node leaves the other's timer firing in both frames.
TEST_F(SchedulerTest, KeysAreSeparatePerTarget) {
    RefPtr<Node> other(Node::create());
    scheduler.schedule(recorder(), target.get(), 0, FOREVER, 0, "t");
    scheduler.schedule(recorder(), other.get(), 0, FOREVER, 0, "t");
    scheduler.unscheduleAllForTarget(other.get());
    EXPECT_TRUE(scheduler.isScheduled("t", target.get()));
    EXPECT_EQ(run(2).size(), 2u);
}

// A node that writes its name to a journal whenever its frame step is called, which shows whether
// and in what order the scheduler reaches it.
struct UpdateProbe : Node {
    static UpdateProbe* make(std::vector<std::string>& journal, const std::string& name) {
        return makeAutoreleased<UpdateProbe>(journal, name);
    }
    using Node::init;
    // Receives the arguments given to make. The journal is kept by address, so it must outlive any
    // step of the node.
    bool init(std::vector<std::string>& journalTo, const std::string& name) {
        journal = &journalTo;
        setName(name);
        return true;
    }
    void doUpdate(float) override { journal->push_back(getName()); }
    std::vector<std::string>* journal = nullptr;
};

TEST_F(SchedulerTest, PerFrameUpdatesRunInScheduleOrderBeforeTimers) {
    std::vector<std::string> journal;
    RefPtr<Node> b(UpdateProbe::make(journal, "b"));
    RefPtr<Node> a(UpdateProbe::make(journal, "a"));
    scheduler.schedule([&](float) { journal.push_back("timer"); }, target.get(), 0, FOREVER, 0, "t");
    scheduler.scheduleUpdate(b.get());
    scheduler.scheduleUpdate(a.get());
    // Scheduling b again neither adds a second call nor moves it behind a. The timer was
    // registered before both updates and still runs after them.
    scheduler.scheduleUpdate(b.get());
    scheduler.update(DT);
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a", "timer"}));
    // The timer's callback refers to the local journal, which ends with this function, before
    // TearDown runs.
    scheduler.unscheduleAll();
}

// A step timer keeps its place among the timers, runs while the node's game update is paused, is replaced
// by its key and stops with the node's clean-up.
TEST_F(SchedulerTest, AStepTimerCallsDoUpdateInItsPlaceAmongTheTimers) {
    std::vector<std::string> journal;
    RefPtr<Node> look(UpdateProbe::make(journal, "step"));
    // Pausing silences the regular frame step, so the "step" entry below can come from the step
    // timer alone.
    look->setIsPauseUpdate(true);
    scheduler.schedule([&](float) { journal.push_back("before"); }, target.get(), 0, FOREVER, 0, "t");
    look->scheduleStep("s");
    // The second call has the same key and replaces the first, so one "step" is expected and not
    // two.
    look->scheduleStep("s");
    scheduler.schedule([&](float) { journal.push_back("after"); }, target.get(), 0, FOREVER, 0, "u");
    scheduler.update(DT);
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "step", "after"}));
    EXPECT_TRUE(look->isScheduled("s"));
    journal.clear();
    // The timers around it belong to the target, not to this node, so they go on firing after the
    // clean-up.
    look->cleanup();
    scheduler.update(DT);
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(look->isScheduled("s"));
}

// Pausing holds back the node's frame step but not a timer registered on the same node: two passes
// give two timer entries and no "hud".
TEST_F(SchedulerTest, PausedGameUpdateDoesNotStopTimers) {
    std::vector<std::string> journal;
    RefPtr<Node> hud(UpdateProbe::make(journal, "hud"));
    hud->setIsPauseUpdate(true);
    scheduler.scheduleUpdate(hud.get());
    scheduler.schedule([&](float) { journal.push_back("timer"); }, hud.get(), 0, FOREVER, 0, "t");
    run(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"timer", "timer"}));
    scheduler.unscheduleAll();
}

TEST_F(SchedulerTest, NodeFreedDuringAPassIsSkippedAndItsOwnCallbackFinishesFirst) {
    std::vector<std::string> journal;
    RefPtr<Node> killer(UpdateProbe::make(journal, "killer"));
    RefPtr<Node> victim(UpdateProbe::make(journal, "victim"));
    RefPtr<Node> self(Node::create());
    // With the pool's references gone, the three RefPtrs are the owners, so a reset inside a
    // callback destroys the node on the spot.
    AutoreleasePool::getInstance().drain();
    scheduler.schedule([&](float) { victim.reset(); }, killer.get(), 0, FOREVER, 0, "kill");
    // This comes after the killer's timer in the same pass, so its node is already gone when its
    // turn arrives and it has to be skipped.
    scheduler.schedule([&](float) { journal.push_back("victim timer"); }, victim.get(), 0, FOREVER, 0, "t");
    scheduler.schedule(
        [&](float) {
            // Frees the target of the running timer. The next line still uses what the callback
            // captured, so the callback must stay alive until it returns, although its node does
            // not. It is not called again in frame 2.
            self.reset();
            journal.push_back("after own release");
        },
        self.get(), 0, FOREVER, 0, "self");
    run(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"after own release"}));
    scheduler.unscheduleAll();
}

// A null target or an empty callback registers nothing, and the passes that follow run without
// calling anything.
TEST_F(SchedulerTest, MissingTargetOrCallbackIsSkipped) {
    scheduler.schedule(recorder(), nullptr, 0, FOREVER, 0, "t");
    scheduler.schedule(Scheduler::Callback(), target.get(), 0, FOREVER, 0, "t");
    scheduler.scheduleUpdate(nullptr);
    EXPECT_FALSE(scheduler.isScheduled("t", target.get()));
    EXPECT_TRUE(run(2).empty());
}

TEST_F(SchedulerTest, AnUnscheduledTimerLetsGoOfWhatItsCallbackHeldAtOnce) {
    // A node held only by a timer's callback, as a shot's look is by its animation step.
    struct Held : Node {
        // Points to a flag outside the node, so that the destruction can be seen after the node
        // itself is gone.
        bool* gone = nullptr;
        ~Held() override { *gone = true; }
    };
    bool gone = false;
    Held* held = makeAutoreleased<Held>();
    held->gone = &gone;
    RefPtr<Node> holder(held);
    scheduler.schedule([holder](float) {}, target.get(), 0, FOREVER, 0, "hold");
    holder.reset();
    // The local pointer and the pool have now let go, which leaves the copy inside the callback as
    // the sole owner. The check that follows confirms that it keeps the node alive.
    AutoreleasePool::getInstance().drain();
    ASSERT_FALSE(gone);
    // The callback has to be destroyed within this call; no pass runs before the flag is read.
    scheduler.unschedule("hold", target.get());
    EXPECT_TRUE(gone);
}

TEST_F(SchedulerTest, CleanUpDropsTheTimersLeftAfterOthersWereUnscheduledOrFinished) {
    scheduler.schedule(recorder(), target.get(), 0, FOREVER, 0, "a");
    // Fires in frame 1 and is finished by the time of the clean-up. With "a" already removed, the
    // timers registered before and after it have had different fates, and clean-up must still find
    // "b".
    scheduler.schedule(recorder(), target.get(), 0, 0, 0, "once");
    scheduler.schedule(recorder(), target.get(), 0, FOREVER, 0, "b");
    scheduler.scheduleUpdate(target.get());
    scheduler.unschedule("a", target.get());
    scheduler.unscheduleUpdate(target.get());
    run(2);
    ASSERT_TRUE(scheduler.isScheduled("b", target.get()));
    target->cleanup();
    EXPECT_FALSE(scheduler.isScheduled("b", target.get()));
    fired.clear();
    run(3);
    EXPECT_TRUE(fired.empty());
    // A node cleaned up may schedule again.
    scheduler.schedule(recorder(), target.get(), 0, FOREVER, 0, "c");
    run(2);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
}

// The callbacks add 1, 100 or 10, so the sum for a node tells which of its timers fired.
TEST_F(SchedulerTest, ManyTargetsKeepTheirOwnTimersThroughRemovalsAndReplacements) {
    // Enough timers and removals that the scheduler tidies its lists in between.
    constexpr int kTargets = 300;
    std::vector<RefPtr<Node>> nodes;
    std::vector<int> fires(kTargets, 0);
    auto counter = [&fires](int i, int by) { return [&fires, i, by](float) { fires[size_t(i)] += by; }; };
    for (int i = 0; i < kTargets; ++i) {
        nodes.emplace_back(Node::create());
        scheduler.schedule(counter(i, 1), nodes.back().get(), 0, FOREVER, 0, "t");
        scheduler.schedule(counter(i, 100), nodes.back().get(), 0, FOREVER, 0, "u");
    }
    // The order matters: a node cleared by the first line can get a new "t" from the second. The
    // third may ask for a "u" that is already gone, which has no effect.
    for (int i = 0; i < kTargets; ++i) {
        if (i % 2 == 0) scheduler.unscheduleAllForTarget(nodes[size_t(i)].get());
        if (i % 3 == 0) scheduler.schedule(counter(i, 10), nodes[size_t(i)].get(), 0, FOREVER, 0, "t");
        if (i % 5 == 0) scheduler.unschedule("u", nodes[size_t(i)].get());
    }
    scheduler.update(DT);
    for (int i = 0; i < kTargets; ++i) {
        // Divisibility by 3 is tested first because the replacement came after the clearing. Node
        // 6 was cleared and given a new "t", so it expects 10; node 3 expects 10 + 100, node 1
        // expects 1 + 100 and node 2 expects 0.
        const int t = i % 3 == 0 ? 10 : (i % 2 == 0 ? 0 : 1);
        const int u = (i % 2 == 0 || i % 5 == 0) ? 0 : 100;
        EXPECT_EQ(fires[size_t(i)], t + u) << "target " << i;
        EXPECT_EQ(scheduler.isScheduled("u", nodes[size_t(i)].get()), u != 0) << "target " << i;
    }
}

TEST_F(SchedulerTest, KeysInUseOutliveThousandsOfOthersThatComeAndGo) {
    // Two timers keep their keys while thousands of other keys are used once and dropped, so that the
    // scheduler clears away the keys no timer holds any more, many times over.
    scheduler.schedule(recorder(), target.get(), 0, FOREVER, 0, "kept");
    RefPtr<Node> other(Node::create());
    other->scheduleStep("kept step");
    for (int i = 0; i < 5000; ++i) {
        const std::string key = "passing " + std::to_string(i);
        // Each key lives for a single pass. The kept timer fires in that pass too, which is why
        // 5000 firings are expected at the end.
        scheduler.schedule([](float) {}, target.get(), 0, FOREVER, 0, key);
        scheduler.update(DT);
        scheduler.unschedule(key, target.get());
        ASSERT_FALSE(scheduler.isScheduled(key, target.get())) << key;
    }
    EXPECT_TRUE(scheduler.isScheduled("kept", target.get()));
    EXPECT_TRUE(scheduler.isScheduled("kept step", other.get()));
    EXPECT_EQ(fired.size(), 5000u);
    // A key dropped long ago works as a new one.
    scheduler.schedule([](float) {}, target.get(), 0, FOREVER, 0, "passing 7");
    EXPECT_TRUE(scheduler.isScheduled("passing 7", target.get()));
    // Removing one long-held key must not disturb the one that was just taken into use again.
    scheduler.unschedule("kept", target.get());
    EXPECT_FALSE(scheduler.isScheduled("kept", target.get()));
    EXPECT_TRUE(scheduler.isScheduled("passing 7", target.get()));
}

} // namespace
