#include "SaveTestSupport.h"

#include "save/VkEventSaver.h"

#include "plat/FileUtils.h"

#include <sqlite3.h>

#include <filesystem>

namespace savetest {

void SaveDirTest::SetUp() {
    scratch_.emplace("broom_save", ScratchDir::Scope::Test);
    dir = scratch_->path().string() + "/";
    plat::FileUtils::getInstance().setWritablePath(dir);
    // Forget whatever an earlier test left in the store's image.
    VkEventSaver::getInstance()->load();
    std::filesystem::remove(savePath());
}

void SaveDirTest::TearDown() {
    scratch_.reset();
}

std::map<int, int> readEventTable(const std::string& path) {
    std::map<int, int> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "select id, event from event", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                rows[sqlite3_column_int(statement, 0)] = sqlite3_column_int(statement, 1);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace savetest
