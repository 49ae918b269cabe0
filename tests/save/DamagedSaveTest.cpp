// Save files that an older build, an editor, a crash or a full disk can leave behind: whatever the file
// holds, no stored value is lost and later saves keep working.

#include "SaveTestSupport.h"

#include "save/VkEventSaver.h"

#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// An integer primary key admits only whole, unique ids, so tests that need text or repeated ids
// write their own table. The event column is looser: SQLite stores text there when it cannot turn
// it into a number.
constexpr const char* kEventTable = "create table event (id integer primary key,event integer)";

class DamagedSave : public savetest::SaveDirTest {
protected:
    // The store is one object for the whole process, so its memory carries over between the cases
    // of a loop; only the fixture's SetUp clears it between tests.
    VkEventSaver& store = *VkEventSaver::getInstance();

    // The store's image, as the game sees it, for a few keys.
    std::map<int, int> seen(std::initializer_list<int> keys) {
        // A key without a value reads as -1, the same as a stored -1; hasEventValue tells the two
        // apart.
        std::map<int, int> out;
        for (int key : keys)
            out[key] = store.getEventValue(key);
        return out;
    }
};

TEST_F(DamagedSave, CellTextNeverRunsAndNeverStopsASave) {
    // writeEventTable binds these as parameters, so the SQL in them lands in the table as plain
    // text. "2.5" becomes a real number through the column's type, which is still not a whole one.
    const char* cells[] = {"1 where id=5; drop table event; --", "abc", "7); drop table event; --", "2.5",
                           ""};
    for (const char* cell : cells) {
        // The file of the previous cell has to go, since creating the table a second time would
        // fail.
        fs::remove(savePath());
        savetest::writeEventTable(savePath(), kEventTable, {{"1", "194"}, {"2", "5000"}, {"5", cell}});
        LogCapture log{LogCapture::Stderr::Silence};
        store.load();
        EXPECT_EQ(seen({1, 2, 5}), (std::map<int, int>{{1, 194}, {2, 5000}, {5, -1}})) << cell;
        EXPECT_EQ(log.count("skipped"), 1) << cell;
        // The save concerns a different key, so the damaged row must neither block it nor take its
        // neighbours along.
        store.setEventValue(7101, 3);
        EXPECT_EQ(store.save(), 0) << cell;
        EXPECT_EQ(store.flush(), 0) << cell;
        // Only single keys are checked here, because readEventTable has SQLite convert the damaged
        // cell to some integer. The whole table is compared once key 5 holds a real number.
        EXPECT_EQ(savetest::readEventTable(savePath()).count(1), 1u)
            << cell << ": the gold row is still there";
        EXPECT_EQ(savetest::readEventTable(savePath()).at(7101), 3) << cell;
        // Writing the damaged key replaces the text with the number.
        store.setEventValue(5, 8);
        store.save();
        ASSERT_EQ(store.flush(), 0) << cell;
        EXPECT_EQ(savetest::readEventTable(savePath()),
                  (std::map<int, int>{{1, 194}, {2, 5000}, {5, 8}, {7101, 3}}))
            << cell;
    }
}

TEST_F(DamagedSave, NumbersThatDoNotFitAndTextKeysAreSkipped) {
    // A table without the integer key, as another tool may have made it, can hold text ids.
    savetest::writeEventTable(
        savePath(), "create table event (id, event integer)",
        {{"1", "250"}, {"9", "99999999999"}, {"abc", "77"}, {"3", "-1"}, {"4294967297", "6"}});
    LogCapture log{LogCapture::Stderr::Silence};
    store.load();
    // Three of the five rows are skipped: 99999999999 is above the int limit of 2147483647, "abc"
    // is no number, and 4294967297 is 2^32 + 1. Cut to 32 bits, that last id would become 1 and
    // its 6 could replace the 250.
    EXPECT_EQ(seen({0, 1, 3, 9}), (std::map<int, int>{{0, -1}, {1, 250}, {3, -1}, {9, -1}}));
    EXPECT_TRUE(store.hasEventValue(3)) << "-1 is a value and fits";
    EXPECT_FALSE(store.hasEventValue(9));
    EXPECT_FALSE(store.hasEventValue(0)) << "a text key is not key 0";
    EXPECT_TRUE(log.contains("3 row(s)")) << (log.lines.empty() ? "" : log.lines[0]);
}

TEST_F(DamagedSave, AnUnreadableFileIsKeptAsideAndANewStoreSaves) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture and get the path as their
        // argument.
        void (*make)(const std::string& path);
    };
    const Case cases[] = {{"random bytes",
                           [](const std::string& path) {
                               // The fixed seed gives the same 8192 bytes on every run, so a
                               // failure can be repeated.
                               std::mt19937 bytes(20);
                               std::ofstream out(path, std::ios::binary);
                               for (int i = 0; i < 8192; ++i)
                                   out.put(char(bytes()));
                           }},
                          {"a folder", [](const std::string& path) { fs::create_directory(path); }},
                          {"one key twice",
                           [](const std::string& path) {
                               // Without a primary key SQLite accepts id 1 twice, and nothing in
                               // the file says whether 10 or 11 is right.
                               savetest::writeEventTable(path, "create table event (id, event integer)",
                                                         {{"1", "10"}, {"1", "11"}});
                           }},
                          {"cut short", [](const std::string& path) {
                               // The cut at 1536 bytes leaves SQLite's 100-byte header in place,
                               // so the file still starts like a database while part of its
                               // content is gone.
                               std::vector<std::pair<std::string, std::string>> rows;
                               for (int i = 0; i < 400; ++i)
                                   rows.emplace_back(std::to_string(i), "7");
                               savetest::writeEventTable(path, kEventTable, rows);
                               fs::resize_file(path, 1536);
                           }}};
    for (const Case& c : cases) {
        // Each case must find an empty folder: a VkSave.unreadable-1 left by the case before would
        // stand in for the one this case has to produce.
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        c.make(savePath());
        // A folder has no bytes to compare, so for that case only the existence of the set-aside
        // entry is checked.
        const bool isFile = fs::is_regular_file(savePath());
        const std::vector<uint8_t> before = isFile ? fileBytes(savePath()) : std::vector<uint8_t>{};
        LogCapture log{LogCapture::Stderr::Silence};
        // Start-up, a run that earns gold, then the preparation screen's load.
        store.load();
        EXPECT_TRUE(log.contains("VkSave.unreadable-1")) << c.what;
        // takeNotice hands the notice over and clears it, which is why the second call gives None.
        EXPECT_EQ(store.takeNotice(), VkEventSaver::Notice::KeptAside) << c.what;
        EXPECT_EQ(store.takeNotice(), VkEventSaver::Notice::None) << c.what << ": told once";
        store.setEventValue(1, 0);
        store.setEventValue(2, 0);
        store.save();
        // The load below comes before any flush, so the file may not hold 694 yet. The value in
        // memory has to win over whatever load finds.
        store.setEventValue(1, 694);
        EXPECT_EQ(store.save(), 0) << c.what;
        store.load();
        EXPECT_EQ(store.getEventValue(1), 694) << c.what << ": what was earned is still there";
        EXPECT_EQ(store.flush(), 0) << c.what;
        EXPECT_EQ(savetest::readEventTable(savePath()), (std::map<int, int>{{1, 694}, {2, 0}})) << c.what;
        const std::string aside = dir + "VkSave.unreadable-1";
        ASSERT_TRUE(fs::exists(aside)) << c.what;
        if (isFile) {
            EXPECT_EQ(fileBytes(aside), before) << c.what << ": the old bytes are kept";
        }
    }
}

TEST_F(DamagedSave, AFileLostDuringARunGetsWhatMemoryHolds) {
    store.load();
    store.setEventValue(1, 300);
    store.setEventValue(7101, 2);
    store.save();
    // The flush makes sure the writer is finished before the file is swapped; a late write could
    // otherwise replace the 2048 bytes of 'x'.
    ASSERT_EQ(store.flush(), 0);
    fs::remove(savePath());
    std::ofstream(savePath(), std::ios::binary) << std::string(2048, 'x');
    LogCapture log{LogCapture::Stderr::Silence};
    store.load();
    EXPECT_EQ(seen({1, 7101}), (std::map<int, int>{{1, 300}, {7101, 2}}));
    // Only key 2 changes after the loss, yet the new file must hold keys 1 and 7101 as well. A
    // save that wrote just the changed keys would leave them out.
    store.setEventValue(2, 40);
    store.save();
    ASSERT_EQ(store.flush(), 0);
    EXPECT_EQ(savetest::readEventTable(savePath()), (std::map<int, int>{{1, 300}, {2, 40}, {7101, 2}}));
}

TEST_F(DamagedSave, AFileThatRefusesEverySaveIsKeptAsideAndTheNextSaveStoresAll) {
    // Both tables can be read but refuse this test's values: the first rejects a new row for key 3
    // without a note, the second rejects 150 for key 1.
    const char* shapes[] = {
        "create table event (id integer primary key,event integer,note text not null)",
        "create table event (id integer primary key,event integer check (event < 100))",
    };
    for (const char* shape : shapes) {
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        savetest::writeEventTable(savePath(), shape, {});
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(savePath().c_str(), &db), SQLITE_OK);
            // One of the two inserts fits each shape and the other fails on its column count. The
            // results are ignored on purpose, and either way the row (1, 50) is stored.
            sqlite3_exec(db, "insert into event values(1, 50, 'old')", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "insert into event values(1, 50)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        const std::vector<uint8_t> before = fileBytes(savePath());
        LogCapture log{LogCapture::Stderr::Silence};
        store.load();
        EXPECT_EQ(store.getEventValue(1), 50) << shape;
        store.setEventValue(1, 150);
        store.setEventValue(3, 9);
        store.save();
        // The refusal shows up at flush, and the same failure sets the file aside, so the notice
        // is due right after it.
        EXPECT_NE(store.flush(), 0) << shape;
        EXPECT_EQ(store.takeNotice(), VkEventSaver::Notice::KeptAside) << shape;
        store.setEventValue(2, 7);
        store.save();
        ASSERT_EQ(store.flush(), 0) << shape << ": the save after that starts a new file";
        // Keys 1 and 3 come from the refused save and key 2 from the one after it: values that
        // failed to reach the file stay due.
        EXPECT_EQ(savetest::readEventTable(savePath()), (std::map<int, int>{{1, 150}, {2, 7}, {3, 9}}))
            << shape;
        // Equal bytes show that the refused save left nothing half-written in the old file.
        EXPECT_EQ(fileBytes(dir + "VkSave.unreadable-1"), before) << shape;
    }
}

// A folder the game may read but not write, and one it may not even look into: the player is told, nothing
// stored is written over, what is earned stays for the rest of the run, and saving works once it can again.
TEST_F(DamagedSave, AFolderThatCannotBeWrittenKeepsValuesInMemory) {
    // fileReadable says whether the child, as an account other than the folder's owner, can still
    // reach the file: 0755 lets it look in, 0700 does not.
    struct Case {
        const char* what;
        fs::perms folder;
        bool fileReadable;
    };
    const Case cases[] = {{"read-only folder", fs::perms(0755), true},
                          {"closed folder", fs::perms(0700), false}};
    for (const Case& c : cases) {
        fs::remove(savePath());
        savetest::writeEventTable(savePath(), kEventTable, {{"1", "120"}, {"2", "900"}});
        // The file itself may be written by everyone, so it is the folder that stops the save:
        // SQLite wants to create its journal there.
        fs::permissions(savePath(), fs::perms(0666));
        fs::permissions(dir, c.folder);
        const std::vector<uint8_t> before = fileBytes(savePath());
        // The child works on its own copy of the store, so its gold never reaches the parent's. A
        // failed gtest check in there would not reach the parent either, hence the returned text.
        const std::string failure = savetest::inChild(
            [&]() -> std::string {
                LogCapture log{LogCapture::Stderr::Silence};
                store.load();
                const int gold = store.getEventValue(1);
                if (c.fileReadable && gold != 120) return "gold read as " + std::to_string(gold);
                // With the readable file this gives 120 + 80 = 200. In the closed folder gold
                // reads as -1, which counts as 0 and gives 80.
                store.setEventValue(1, std::max(gold, 0) + 80);
                const int saved = store.save();
                // Either call may be the one that reports the failure, and only the readable case
                // insists on a report.
                if (store.flush() == 0 && saved == 0 && c.fileReadable)
                    return "the failed write reported success";
                if (store.takeNotice() != VkEventSaver::Notice::CannotWrite) return "the player was not told";
                store.load();
                if (store.getEventValue(1) != std::max(gold, 0) + 80) return "a later load dropped the gold";
                // A second save fails in the same way, but the player must not be told again.
                store.setEventValue(2, 950);
                store.save();
                store.flush();
                if (store.takeNotice() != VkEventSaver::Notice::None) return "told twice";
                return {};
            },
            true);
        fs::permissions(dir, fs::perms(0755));
        EXPECT_EQ(failure, "") << c.what;
        EXPECT_EQ(fileBytes(savePath()), before) << c.what << ": the stored file is untouched";
        EXPECT_EQ(savetest::readEventTable(savePath()), (std::map<int, int>{{1, 120}, {2, 900}})) << c.what;
    }
}

TEST_F(DamagedSave, AFullDiskLosesNothingAndTheNextSaveStoresAll) {
    savetest::writeEventTable(savePath(), kEventTable, {{"1", "120"}, {"2", "900"}});
    // The size limit and the ignored signal apply to a whole process, so they are set in a child
    // and end with it.
    const std::string failure = savetest::inChild([&]() -> std::string {
        // A file-size limit makes every write past the file's current size fail, as a full disk does.
        signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write over the limit returns an error and does not kill the
        // child. Only the soft limit is lowered; the hard one stays unlimited so the soft one can
        // be raised again below.
        const rlimit limit{rlim_t(fs::file_size(savePath())), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture log{LogCapture::Stderr::Silence};
        store.load();
        // These 600 rows do not fit into a file made for two, so the save has to grow it and runs
        // into the limit.
        for (int key = 1000; key < 1600; ++key)
            store.setEventValue(key, key);
        store.setEventValue(1, 500);
        store.save();
        if (store.flush() == 0) return "the failed write reported success";
        store.load();
        if (store.getEventValue(1) != 500 || store.getEventValue(1599) != 1599)
            return "a later load dropped values";
        // Room again: the next save stores everything memory holds.
        const rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &room);
        store.setEventValue(2, 901);
        store.save();
        if (store.flush() != 0) return "the save after the disk had room failed";
        // 602 rows are the 600 new keys plus keys 1 and 2. The 500 dates from the failed save and
        // the 901 from the last one.
        const auto stored = savetest::readEventTable(savePath());
        if (stored.size() != 602 || stored.at(1) != 500 || stored.at(2) != 901) return "not all was stored";
        return {};
    });
    EXPECT_EQ(failure, "");
}

} // namespace
