// The render thread's hand-over on its own, without GL: order, waiting, stopping with work queued, and the
// inline mode when no thread runs.
#include "plat/GLThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace plat {
namespace {

// A job that takes a while and notes when it ran, as a recorded frame does.
struct SlowJob : GLThread::Job {
    // The vector has no lock, so a test reads it after run, wait, finish or stop has returned, or
    // when the job ran inline. It must be set before the job is posted, since execute() follows
    // the pointer unchecked.
    std::vector<int>* order = nullptr;
    int id = 0;
    std::thread::id ranOn;
    void execute() override {
        // The 20 ms give the caller time to get ahead of the job, so a call that returned without
        // waiting would be caught by the checks after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ranOn = std::this_thread::get_id();
        order->push_back(id);
    }
};

class GLThreadTest : public ::testing::Test {
protected:
    // The render thread is one shared instance, so a test that ends early on a failed ASSERT must
    // still leave it stopped for the next one.
    void TearDown() override { thread.stop(); }
    GLThread& thread = GLThread::instance();
};

TEST_F(GLThreadTest, RunsWorkInTheOrderItWasHandedOverOnTheThreadBetweenAttachAndDetach) {
    std::vector<int> order;
    std::thread::id attachedOn, detachedOn;
    ASSERT_TRUE(thread.start([&] { attachedOn = std::this_thread::get_id(); },
                             [&] { detachedOn = std::this_thread::get_id(); }));
    EXPECT_TRUE(thread.running());
    SlowJob first, second;
    first.order = second.order = &order;
    first.id = 1;
    second.id = 2;
    thread.post(first);
    thread.post(second);
    // A synchronous call comes after both slow jobs and sees what they did.
    size_t seen = 0;
    std::thread::id ranOn;
    // The lambda writes to locals of this test by reference, which works because run() comes back
    // after it has finished.
    thread.run([&] {
        seen = order.size();
        ranOn = std::this_thread::get_id();
        order.push_back(3);
    });
    EXPECT_EQ(seen, 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(ranOn, attachedOn);
    EXPECT_EQ(first.ranOn, attachedOn);
    // The detach callback fills in detachedOn on the render thread, so the value may be read once
    // stop() has returned.
    thread.stop();
    EXPECT_EQ(detachedOn, attachedOn);
    EXPECT_FALSE(thread.running());
}

TEST_F(GLThreadTest, AJobHandedOverAgainWaitsForItsLastRunAndWaitReturnsOnceItRan) {
    std::vector<int> order;
    ASSERT_TRUE(thread.start(nullptr, nullptr));
    SlowJob job;
    job.order = &order;
    for (int i = 0; i < 5; ++i) {
        job.id = i;
        thread.post(job);
    }
    thread.wait(job);
    // Each hand-over ran once, in turn; none was queued twice or lost.
    EXPECT_EQ(order.size(), 5u);
}

TEST_F(GLThreadTest, StoppingRunsWhatWasHandedOverBeforeDetaching) {
    std::vector<int> order;
    // The callback writes into the same vector as the job, so -1 behind 7 shows that the queue was
    // emptied before the thread detached.
    ASSERT_TRUE(thread.start(nullptr, [&] { order.push_back(-1); }));
    SlowJob frame;
    frame.order = &order;
    frame.id = 7;
    thread.post(frame);
    thread.stop();
    EXPECT_EQ(order, (std::vector<int>{7, -1}));
}

TEST_F(GLThreadTest, MoreWorkThanTheQueueHoldsWaitsForRoomAndRunsInOrder) {
    std::vector<int> order;
    ASSERT_TRUE(thread.start(nullptr, nullptr));
    // Sized in full up front: the jobs are handed over by reference and must not move while they
    // wait.
    std::vector<SlowJob> jobs(40);
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].order = &order;
        jobs[i].id = int(i);
        thread.post(jobs[i]);
    }
    thread.finish();
    ASSERT_EQ(order.size(), jobs.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], int(i));
}

TEST_F(GLThreadTest, WithoutAThreadEverythingRunsAtOnceOnTheCaller) {
    ASSERT_FALSE(thread.running());
    std::vector<int> order;
    SlowJob job;
    job.order = &order;
    job.id = 4;
    thread.post(job);
    // Checked with no wait in between: post() itself must have run the job.
    EXPECT_EQ(order, std::vector<int>{4});
    EXPECT_EQ(job.ranOn, std::this_thread::get_id());
    std::thread::id ranOn;
    thread.run([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // With nothing outstanding and no thread to answer, both calls must simply return; a hang here
    // is the failure.
    thread.wait(job);
    thread.finish();
}

TEST_F(GLThreadTest, WorkHandedOverFromTheThreadItselfRunsAtOnceInsteadOfWaitingForItself) {
    ASSERT_TRUE(thread.start(nullptr, nullptr));
    std::atomic<int> inner{0};
    // If the inner call were queued, it would wait for the outer one to end, while the outer one
    // waits for it.
    thread.run([&] { thread.run([&] { inner = 1; }); });
    EXPECT_EQ(inner.load(), 1);
}

} // namespace
} // namespace plat
