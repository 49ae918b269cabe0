/*
 * Runs jobs in posting order on one render thread, handing them over through a ring of kQueue
 * pointers. posted_ and finished_ are running counts, changed under mutex_, and a posted job's
 * ticket_ is the value posted_ reached with it, so the job is done once finished_ gets that far.
 * work_ wakes the render thread; done_ wakes start(), posters and waiters. While the thread isn't
 * running, or when the caller is the render thread itself, post() executes the job on the spot and
 * the waits return at once.
 */
#include "plat/GLThread.h"

#include "plat/Log.h"

#include <system_error>
#ifdef __linux__
#include <pthread.h>
#endif
#include <utility>

namespace plat {

GLThread& GLThread::instance() {
    // Never destroyed: GL objects released during exit still ask it where to run.
    static GLThread* thread = new GLThread();
    return *thread;
}

bool GLThread::start(std::function<void()> attach, std::function<void()> detach) {
    if (running_) return true;
    attach_ = std::move(attach);
    detach_ = std::move(detach);
    // Cleared for a start after a stop(): left true, it would make loop() leave as soon as nothing
    // is queued.
    stopping_ = false;
    bool attached = false;
    try {
        thread_ = std::thread([this, &attached] {
#ifdef __linux__
            // Named, so profiles and debuggers tell it from the main thread.
            pthread_setname_np(pthread_self(), "render");
#endif
            {
                std::lock_guard<std::mutex> lock(mutex_);
                id_ = std::this_thread::get_id();
            }
            if (attach_) attach_();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                attached = true;
            }
            done_.notify_all();
            loop();
        });
    } catch (const std::system_error& error) {
        plat::log("GLThread ~~ no render thread (%s): GL stays on the calling thread", error.what());
        return false;
    }
    // The context is current there before anything is handed over.
    std::unique_lock<std::mutex> lock(mutex_);
    // attached is a local the new thread writes through a reference, so start() must not return
    // before this wait ends.
    done_.wait(lock, [&] { return attached; });
    running_ = true;
    return true;
}

// Returns after the queued jobs and detach_ have run on the render thread; the callbacks are
// cleared only after the join because loop() still uses them.
void GLThread::stop() {
    if (!running_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    thread_.join();
    running_ = false;
    id_ = std::thread::id();
    attach_ = nullptr;
    detach_ = nullptr;
}

void GLThread::loop() {
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            work_.wait(lock, [&] { return stopping_ || finished_ != posted_; });
            // Stopping still runs what was handed over first.
            if (finished_ == posted_) break;
            // With a kQueue of 4, finished_ at 4 and posted_ at 6, the jobs left sit in slots 0
            // and 1, and slot 0 runs next.
            job = queue_[finished_ % kQueue];
        }
        // Executed without the lock, so others can post meanwhile.
        job->execute();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counted only after execution; from here on the thread no longer touches the job.
            ++finished_;
        }
        done_.notify_all();
    }
    if (detach_) detach_();
}

void GLThread::post(Job& job) {
    if (!running_ || std::this_thread::get_id() == id_) {
        job.execute();
        return;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waits for two things: the job's own earlier post has finished, and the ring has a free
        // slot, so no pending pointer is overwritten.
        done_.wait(lock, [&] { return finished_ >= job.ticket_ && posted_ - finished_ < uint64_t(kQueue); });
        // Only the address is stored: the job must stay alive until wait() or finish() has seen it
        // done.
        queue_[posted_ % kQueue] = &job;
        job.ticket_ = ++posted_;
    }
    work_.notify_one();
}

void GLThread::wait(const Job& job) {
    if (!running_ || std::this_thread::get_id() == id_) return;
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_ >= job.ticket_; });
}

void GLThread::finish() {
    if (!running_ || std::this_thread::get_id() == id_) return;
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_ == posted_; });
}

} // namespace plat
