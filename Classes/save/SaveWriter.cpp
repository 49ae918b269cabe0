#include "save/SaveWriter.h"

#include <pthread.h>
#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <new>

#include <vector>

namespace {
// The browser build runs without threads: there a save is written at once, as before the writer existed.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kOwnThread = false;
#else
constexpr bool kOwnThread = true;
#endif

std::mutex g_writersMutex;
std::vector<SaveWriter*> g_writers;
} // namespace

SaveWriter::SaveWriter() {
    static const bool forkHandlers = [] {
        pthread_atfork(&SaveWriter::beforeFork, &SaveWriter::afterForkInParent,
                       &SaveWriter::afterForkInChild);
        return true;
    }();
    (void)forkHandlers;
    std::lock_guard<std::mutex> lock(g_writersMutex);
    g_writers.push_back(this);
}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard<std::mutex> lock(g_writersMutex);
        std::erase(g_writers, this);
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread && thread->joinable()) thread->join();
}

void SaveWriter::startThread() {
    if (!thread) thread = std::make_unique<std::thread>(&SaveWriter::run, this);
}

void SaveWriter::submit(SqlSnapshot snapshot) {
    if (!kOwnThread) {
        const int code = SqlUser::write(snapshot);
        std::lock_guard<std::mutex> lock(mutex);
        lastCode = code;
        if (code != 0) {
            outcome.failure = code;
            outcome.failedPath = snapshot.path;
            outcome.stored = false;
        } else {
            outcome.stored = true;
        }
        return;
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        // A snapshot of another file or table (only tests switch) waits until the older one is written.
        if (pending && (pending->path != snapshot.path || pending->table != snapshot.table))
            idle.wait(lock, [this] { return !pending && !writing; });
        if (pending) {
            for (auto& [id, row] : snapshot.rows)
                pending->rows[id] = std::move(row);
        } else {
            pending = std::move(snapshot);
        }
        startThread();
    }
    wake.notify_all();
}

bool SaveWriter::isBusy() {
    std::lock_guard<std::mutex> lock(mutex);
    return pending || writing;
}

int SaveWriter::flush() {
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return !pending && !writing; });
    return lastCode;
}

SaveWriter::Outcome SaveWriter::takeOutcome() {
    std::lock_guard<std::mutex> lock(mutex);
    const Outcome taken = outcome;
    outcome = {};
    return taken;
}

void SaveWriter::run() {
#if defined(__linux__)
    // A batch thread of lower weight: waking it never preempts the frame that handed it a save.
    const sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return pending || stopping; });
        if (!pending) break;
        SqlSnapshot job = std::move(*pending);
        pending.reset();
        writing = true;
        lock.unlock();
        const int code = SqlUser::write(job);
        lock.lock();
        writing = false;
        lastCode = code;
        if (code != 0) {
            outcome.failure = code;
            outcome.failedPath = job.path;
            outcome.stored = false;
        } else {
            outcome.stored = true;
        }
        if (!pending) idle.notify_all();
    }
    idle.notify_all();
}

void SaveWriter::beforeFork() {
    g_writersMutex.lock();
    for (SaveWriter* writer : g_writers)
        writer->mutex.lock();
}

void SaveWriter::afterForkInParent() {
    for (SaveWriter* writer : g_writers)
        writer->mutex.unlock();
    g_writersMutex.unlock();
}

void SaveWriter::afterForkInChild() {
    // The parent's thread does not exist here; a write it had started is the parent's to finish. The
    // condition variables still count that thread as a waiter, so they are made anew.
    for (SaveWriter* writer : g_writers) {
        (void)writer->thread.release();
        new (&writer->wake) std::condition_variable();
        new (&writer->idle) std::condition_variable();
        writer->writing = false;
        writer->mutex.unlock();
    }
    g_writersMutex.unlock();
}
