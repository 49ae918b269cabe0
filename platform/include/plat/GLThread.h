#pragma once
// The thread that holds the GL context, when the host asks for one: the main thread records a frame on the
// CPU and hands it over, and this thread uploads, draws and presents it while the main thread goes on with
// the next frame's logic. Every GL call of the platform and the host goes through here: run() for work whose
// result or memory the caller needs at once (it returns when the work is done), post() for a job the caller
// keeps alive and reuses, such as a recorded frame. Work runs in the order it was handed over.
//
// Without a started thread (the browser build, the GL tests, a host that does not ask for it) run() and
// post() call the work on the caller's thread at once, exactly as a plain GL call would.
//
// How the host uses it, with the context current on the main thread:
//     SDL_GL_MakeCurrent(window, nullptr);
//     plat::GLThread::instance().start([=] { SDL_GL_MakeCurrent(window, context); },
//                                       [=] { SDL_GL_MakeCurrent(window, nullptr); });
//     ... the frames ...
//     plat::GLThread::instance().stop(); // after the last GL object is gone
//     SDL_GL_MakeCurrent(window, context);

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace plat {

class GLThread {
public:
    // A piece of work handed over by pointer, so handing it over allocates nothing; its owner keeps it alive
    // until it has run (wait()).
    class Job {
    public:
        virtual void execute() = 0;

    protected:
        Job() = default;
        ~Job() = default;
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

    private:
        friend class GLThread;
        uint64_t ticket_ = 0; // the number of its latest hand-over
    };

    static GLThread& instance();

    // Starts the thread: `attach` runs first on it (make the context current there), `detach` when it stops.
    // False (and a log line) when the thread cannot be started; everything then stays inline.
    bool start(std::function<void()> attach, std::function<void()> detach);
    // Runs what was handed over, then `detach`, and joins the thread. Nothing when none was started.
    void stop();
    bool running() const { return running_; }

    // Calls fn where GL is current and returns once it has run: at once when no thread runs or the caller
    // is the thread itself, else after everything handed over before it.
    template <class F> void run(F&& fn) {
        if (!running_ || std::this_thread::get_id() == id_) {
            fn();
            return;
        }
        Call<F> call(fn);
        post(call);
        wait(call);
    }

    // Hands the job over and returns; a job still waiting from its last hand-over is waited for first, so
    // one object is never queued twice. Without a thread the job runs at once.
    void post(Job& job);
    // Returns once the job's latest hand-over has run.
    void wait(const Job& job);
    // Returns once everything handed over has run.
    void finish();

private:
    template <class F> class Call : public Job {
    public:
        explicit Call(F& fn) : fn_(fn) {}
        void execute() override { fn_(); }

    private:
        F& fn_;
    };

    GLThread() = default;
    void loop();

    static constexpr int kQueue = 16;
    std::mutex mutex_;
    std::condition_variable work_, done_;
    Job* queue_[kQueue] = {};
    uint64_t posted_ = 0, finished_ = 0; // hand-overs made and run; the queue holds those in between
    bool stopping_ = false;
    bool running_ = false;
    std::thread thread_;
    std::thread::id id_;
    std::function<void()> attach_, detach_;
};

} // namespace plat
