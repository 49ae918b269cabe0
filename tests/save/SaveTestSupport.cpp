/*
 * Gives each save test its own folder and lets it plant and read save files through SQLite
 * directly, without the game's store. The store is shared by the whole process, so set-up and
 * tear-down flush it around every change of folder. A test can also run a body in a forked child,
 * whose verdict comes back through a pipe.
 */
#include "SaveTestSupport.h"

#include "save/VkEventSaver.h"

#include "plat/FileUtils.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace savetest {

void SaveDirTest::SetUp() {
    // Saves an earlier test handed to the writer go to that test's folder first.
    VkEventSaver::getInstance()->flush();
    // Drops a notice left by an earlier test, which would otherwise be taken for this test's own.
    VkEventSaver::getInstance()->takeNotice();
    scratch_.emplace("broom_save", ScratchDir::Scope::Test);
    dir = scratch_->path().string() + "/";
    plat::FileUtils::getInstance().setWritablePath(dir);
    // Forget whatever an earlier test left in the store's image.
    VkEventSaver::getInstance()->getTable()->markWritten();
    VkEventSaver::getInstance()->load();
    // Tests start without a save file, even if the load or an earlier step made one.
    std::filesystem::remove(savePath());
}

void SaveDirTest::TearDown() {
    // Pending writes must finish while their folder still exists.
    VkEventSaver::getInstance()->flush();
    scratch_.reset();
}

// Returns void because gtest's ASSERT macros need it; a failed one leaves only this function and
// the calling test goes on.
void writeEventTable(const std::string& path, const std::string& createSql,
                     const std::vector<std::pair<std::string, std::string>>& rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, createSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // One transaction spares SQLite a separate commit for each row.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    for (const auto& [id, value] : rows) {
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "insert into event values(?, ?)", -1, &insert, nullptr), SQLITE_OK);
        // Whole numbers go in as integers, anything else as the text a damaged or edited file would hold.
        const auto bindCell = [&](int at, const std::string& cell) {
            char* end = nullptr;
            const long long number = std::strtoll(cell.c_str(), &end, 10);
            // "2.5" stops at the dot and is stored as text, while "99999999999" is read to its end
            // and stored as an integer. An empty cell also ends at '\0', hence the separate check.
            if (!cell.empty() && *end == '\0')
                sqlite3_bind_int64(insert, at, number);
            else
                sqlite3_bind_text(insert, at, cell.c_str(), -1, SQLITE_TRANSIENT);
        };
        bindCell(1, id);
        bindCell(2, value);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A body reports success with an empty string, but the child sends "ok" for it, so that an empty
// pipe can only mean the child died before it answered.
std::string inChild(const std::function<std::string()>& body, bool unprivileged) {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(channel[0]);
        // The group is changed before the user, because without root the group change would be
        // refused.
        std::string result;
        // As root every folder is writable; the nobody account sees the folder's permissions.
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            result = "could not drop privileges";
        if (result.empty()) result = body();
        if (result.empty()) result = "ok";
        const ssize_t written = write(channel[1], result.data(), result.size());
        (void)written;
        // _exit keeps the child from returning into the test runner and from flushing copied stdio
        // buffers a second time.
        _exit(0);
    }
    // The read loop ends only when every write end is closed, the parent's own included. Reading
    // comes before waitpid so that a long result cannot fill the pipe and block the child.
    close(channel[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (result.empty()) return "the child died";
    return result == "ok" ? std::string() : result;
}

std::map<int, int> readEventTable(const std::string& path) {
    std::map<int, int> rows;
    sqlite3* db = nullptr;
    // Without the create flag a missing file fails to open and yields no rows; it is not made as
    // an empty database.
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
