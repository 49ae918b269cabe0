#pragma once
// Writes record-table snapshots on a thread of its own, so that a save costs the frame only a copy of the
// rows. One write runs at a time; a snapshot handed in while another waits is merged into it (the newer
// value of a key wins), so a burst of saves becomes one write. Each write is one transaction, as on the main
// thread, so a process killed in the middle leaves the previous values. Pending writes are finished when the
// writer is destroyed at exit. After fork() the child starts its own thread on its next save.

#include "save/SqlUser.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class SaveWriter {
public:
    SaveWriter();
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void submit(SqlSnapshot snapshot);
    // A write is waiting or running.
    bool isBusy();
    // Waits until every snapshot handed in is written; SQLite's code of the last write (0: stored).
    int flush();
    // Since the last call: the code of a write that failed (0: none), and whether a write stored its values
    // after the last failure.
    struct Outcome {
        int failure = 0;
        std::string failedPath; // the file of the failed write
        bool stored = false;
    };
    Outcome takeOutcome();

private:
    void run();
    void startThread();
    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::optional<SqlSnapshot> pending;
    bool writing = false;
    bool stopping = false;
    int lastCode = 0;
    Outcome outcome;
    // Held through a pointer so that a child of fork() can drop the parent's thread without joining it.
    std::unique_ptr<std::thread> thread;
};
