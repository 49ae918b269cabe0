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
    for (int key : {1, 2})
        if (store.getEventValue(key) < 0) store.setEventValue(key, 0);
    ASSERT_EQ(store.save(), 0);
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
    store.load();
    EXPECT_EQ(store.getEventValue(7101), 3);
    EXPECT_EQ(store.getEventValue(7102), -1);
}

TEST_F(VkEventSaverTest, AKeySetToMinusOneIsHeldWhileANeverWrittenOneIsNot) {
    store.load();
    EXPECT_FALSE(store.hasEventValue(3));
    store.setEventValue(3, -1);
    EXPECT_TRUE(store.hasEventValue(3));
    EXPECT_EQ(store.getEventValue(3), -1);
}

TEST_F(VkEventSaverTest, SavingAKeyTwiceKeepsOneRow) {
    store.load();
    store.setEventValue(1, 100);
    ASSERT_EQ(store.save(), 0);
    store.setEventValue(1, 250);
    ASSERT_EQ(store.save(), 0);
    EXPECT_EQ(savetest::readEventTable(savePath()), (std::map<int, int>{{1, 250}}));
}

TEST_F(VkEventSaverTest, AnUnreadableSaveFileIsKeptAndTheStoreRunsFromMemory) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& path) { std::ofstream(path, std::ios::binary) << std::string(4096, 'x'); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"cut short", [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "create table event (id integer primary key,event integer)", nullptr, nullptr,
                          nullptr);
             for (int i = 0; i < 400; ++i)
                 sqlite3_exec(db, ("insert into event values(" + std::to_string(i) + ", 7)").c_str(), nullptr,
                              nullptr, nullptr);
             sqlite3_close(db);
             std::filesystem::resize_file(path, 1536);
         }}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(savePath());
        c.make(savePath());
        const bool isFile = std::filesystem::is_regular_file(savePath());
        const std::vector<uint8_t> before = isFile ? fileBytes(savePath()) : std::vector<uint8_t>{};
        LogCapture log{LogCapture::Stderr::Silence};
        store.load();
        EXPECT_FALSE(store.getTable()->isReadable()) << c.what;
        EXPECT_FALSE(log.lines.empty()) << c.what;
        for (const std::string& line : log.lines)
            EXPECT_TRUE(line.rfind("打开数据库失败，错误码:", 0) == 0 ||
                        line.rfind("插入记录失败，错误码:", 0) == 0 ||
                        line.rfind("创建表失败，错误码:", 0) == 0)
                << c.what << ": " << line;
        store.setEventValue(1, 0);
        store.setEventValue(2, 0);
        EXPECT_NE(store.save(), 0) << c.what << ": the save is not reported as done";
        EXPECT_EQ(store.getEventValue(1), 0) << c.what;
        if (isFile) {
            EXPECT_EQ(fileBytes(savePath()), before) << c.what << ": the file is left as it was";
        }
        EXPECT_TRUE(std::filesystem::exists(savePath())) << c.what;
    }
    // Once the file can be read again the store uses it.
    std::filesystem::remove_all(savePath());
    store.load();
    EXPECT_TRUE(store.getTable()->isReadable());
    store.setEventValue(1, 5);
    EXPECT_EQ(store.save(), 0);
    EXPECT_EQ(savetest::readEventTable(savePath()).at(1), 5);
}

} // namespace
