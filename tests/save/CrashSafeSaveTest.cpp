// A save killed part-way leaves the old values or the new ones, never a mix: a child process saves 30 keys
// and is killed in the middle, then the parent reads the file.

#include "SaveTestSupport.h"

#include "save/VkEventSaver.h"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kKeys = 30;

int g_killAfterRows = 0;
int g_rowsWritten = 0;

void killOnRow(void*, int, const char*, const char*, sqlite3_int64) {
    if (++g_rowsWritten == g_killAfterRows) raise(SIGKILL);
}

// Installed on every connection the child opens, so the store's own connection gets the hook.
int installHook(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_update_hook(db, &killOnRow, nullptr);
    return SQLITE_OK;
}

void setAll(int value) {
    for (int key = 1; key <= kKeys; ++key)
        VkEventSaver::getInstance()->setEventValue(key, value);
}

// Every key holds the same value; returns it, or -1000 for a mix (or a missing key).
int commonValue(const std::map<int, int>& rows) {
    if (rows.size() != kKeys) return -1000;
    for (const auto& [key, value] : rows)
        if (value != rows.begin()->second) return -1000;
    return rows.begin()->second;
}

class CrashSafeSave : public savetest::SaveDirTest {};

TEST_F(CrashSafeSave, AKilledSaveLeavesTheOldValues) {
    VkEventSaver::getInstance()->load();
    setAll(1);
    ASSERT_EQ(VkEventSaver::getInstance()->save(), 0);
    ASSERT_EQ(VkEventSaver::getInstance()->flush(), 0);
    for (int killAfter : {1, 2, 15, 29, 30}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            g_killAfterRows = killAfter;
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&installHook));
            VkEventSaver::getInstance()->load();
            setAll(2);
            VkEventSaver::getInstance()->save();
            VkEventSaver::getInstance()->flush();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child was to die after row " << killAfter;
        EXPECT_EQ(commonValue(savetest::readEventTable(savePath())), 1) << "killed after row " << killAfter;
    }
    // The store reads the rolled-back file and can save over it.
    VkEventSaver::getInstance()->load();
    EXPECT_EQ(VkEventSaver::getInstance()->getEventValue(30), 1);
    setAll(3);
    ASSERT_EQ(VkEventSaver::getInstance()->save(), 0);
    ASSERT_EQ(VkEventSaver::getInstance()->flush(), 0);
    EXPECT_EQ(commonValue(savetest::readEventTable(savePath())), 3);
}

TEST_F(CrashSafeSave, KillsAtAnyMomentLeaveOneGeneration) {
    VkEventSaver::getInstance()->load();
    setAll(0);
    ASSERT_EQ(VkEventSaver::getInstance()->save(), 0);
    ASSERT_EQ(VkEventSaver::getInstance()->flush(), 0);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int generation = 1;; ++generation) {
                setAll(generation);
                VkEventSaver::getInstance()->save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(700 + round * 900));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_GE(commonValue(savetest::readEventTable(savePath())), 0) << "round " << round;
    }
}

} // namespace
