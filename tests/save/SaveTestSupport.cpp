#include "SaveTestSupport.h"

#include "save/VkEventSaver.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace savetest {

void SaveDirTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = (std::filesystem::temp_directory_path() /
           ("broom_save_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name()))
              .string() +
          "/";
    std::filesystem::remove_all(dir);
    plat::FileUtils::getInstance().setWritablePath(dir);
    // Forget whatever an earlier test left in the store's image.
    VkEventSaver::getInstance()->load();
    std::filesystem::remove(savePath());
}

void SaveDirTest::TearDown() {
    std::filesystem::remove_all(dir);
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

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {
void collect(const char* line, void* user) {
    static_cast<LogCapture*>(user)->lines.emplace_back(line);
}
} // namespace

LogCapture::LogCapture() {
    plat::setLogToStderr(false);
    plat::setLogSink(&collect, this);
}

LogCapture::~LogCapture() {
    plat::setLogSink(nullptr, nullptr);
    plat::setLogToStderr(true);
}

} // namespace savetest
