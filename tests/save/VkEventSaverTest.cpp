/*
 * Checks a store of integers by key whose saving runs beside the caller. Setting a value changes
 * memory alone; save hands the current values to a writer, flush waits for it and gives its
 * result, and load puts the saved values back in memory, dropping unsaved changes. A test must
 * therefore flush before it reads the file directly.
 */
#include "SaveTestSupport.h"

#include "save/VkEventSaver.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

namespace {

class VkEventSaverTest : public savetest::SaveDirTest {
protected:
    VkEventSaver& store = *VkEventSaver::getInstance();
};

TEST_F(VkEventSaverTest, AFreshInstallStartsAtZeroGoldAndScore) {
    EXPECT_EQ(store.getEventValue(1), -1);
    // What the loading scene does at start-up.
    store.load();
    // A missing key reads as -1, so the absent ones get 0 and a stored balance would be kept.
    for (int key : {1, 2})
        if (store.getEventValue(key) < 0) store.setEventValue(key, 0);
    ASSERT_EQ(store.save(), 0);
    ASSERT_EQ(store.flush(), 0);
    EXPECT_TRUE(std::filesystem::exists(savePath()));

    store.load();
    EXPECT_EQ(store.getEventValue(1), 0);
    EXPECT_EQ(store.getEventValue(2), 0);
    EXPECT_EQ(store.getEventValue(40001), -1);
    EXPECT_EQ(savetest::readEventTable(savePath()), (std::map<int, int>{{1, 0}, {2, 0}}));
}

TEST_F(VkEventSaverTest, ValuesSurviveAReloadOnlyWhenSaved) {
    store.load();
    store.setEventValue(3, -1);
    store.setEventValue(7101, 3);
    EXPECT_EQ(store.getEventValue(3), -1);
    EXPECT_EQ(store.getEventValue(7101), 3);
    ASSERT_EQ(store.save(), 0);
    store.setEventValue(7101, 4);
    store.setEventValue(7102, 9);
    // No flush is needed first: 7101 goes back from 4 to the saved 3, and 7102 is gone.
    store.load();
    EXPECT_EQ(store.getEventValue(7101), 3);
    EXPECT_EQ(store.getEventValue(7102), -1);
}

TEST_F(VkEventSaverTest, AKeySetToMinusOneIsHeldWhileANeverWrittenOneIsNot) {
    store.load();
    EXPECT_FALSE(store.hasEventValue(3));
    store.setEventValue(3, -1);
    // getEventValue gives -1 for a held -1 and for a missing key alike; hasEventValue tells them
    // apart.
    EXPECT_TRUE(store.hasEventValue(3));
    EXPECT_EQ(store.getEventValue(3), -1);
}

TEST_F(VkEventSaverTest, SavingAKeyTwiceKeepsOneRow) {
    store.load();
    store.setEventValue(1, 100);
    ASSERT_EQ(store.save(), 0);
    store.setEventValue(1, 250);
    ASSERT_EQ(store.save(), 0);
    ASSERT_EQ(store.flush(), 0);
    EXPECT_EQ(savetest::readEventTable(savePath()), (std::map<int, int>{{1, 250}}));
}

TEST_F(VkEventSaverTest, ALoadWhileASaveIsWrittenSeesTheSavedValuesWithoutWaiting) {
    store.load();
    store.setEventValue(1, 10);
    ASSERT_EQ(store.save(), 0);
    ASSERT_EQ(store.flush(), 0);
    // Another connection holds the file, so the writer cannot finish the next save yet.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(savePath().c_str(), &other), SQLITE_OK);
    // The lock is released further down by this same thread, so save and load have to return
    // without waiting for the file.
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setEventValue(1, 20);
    store.setEventValue(7101, 2);
    EXPECT_EQ(store.save(), 0);
    store.setEventValue(1, 21);
    store.setEventValue(7102, 5);
    store.load();
    EXPECT_EQ(store.getEventValue(1), 20) << "the load gives what the running save stores";
    EXPECT_EQ(store.getEventValue(7101), 2);
    EXPECT_EQ(store.getEventValue(7102), -1) << "a value never saved is dropped, as after any load";
    // Has to come before flush, which waits for a writer that cannot finish while the lock is
    // held.
    sqlite3_exec(other, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(store.flush(), 0);
    EXPECT_EQ(savetest::readEventTable(savePath()), (std::map<int, int>{{1, 20}, {7101, 2}}));
}

} // namespace
