/*
 * Keeps one SQLite connection per thread and funnels the statements run on it through execute,
 * which prepares, binds, steps and finalizes in a single call. A caller opens first, runs its
 * statements and closes; execute without a connection fails with SQLITE_MISUSE. Rows travel back
 * through a callback and an untyped pointer: the existence checks keep the first column's text,
 * while getDataInfo feeds a SqlUser. The result code and message are overwritten by the next
 * statement, so they must be read before anything else runs.
 */
#include "save/DataUtil.h"

#include "save/SqlUser.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <sqlite3.h>

#include <cctype>

namespace {
// Whichever format is used receives the result code and then the message, so each needs %d before
// %s. kRecordFailure also serves selects, updates, drops and transaction statements, so its
// "insert" wording does not tell which kind failed.
constexpr const char* kOpenFailure = "打开数据库失败，错误码:%d ，错误原因:%s\n";
constexpr const char* kRecordFailure = "插入记录失败，错误码:%d ，错误原因:%s\n";
constexpr const char* kTableFailure = "创建表失败，错误码:%d ，错误原因:%s\n";
// How long a statement waits for another connection's lock before it gives up.
constexpr int kBusyWaitMs = 2000;

void keepFirstColumn(void* user, int columns, char** values) {
    if (columns > 0 && values[0]) *static_cast<std::string*>(user) = values[0];
}

void receiveRow(void* user, int columns, char** values) {
    static_cast<SqlUser*>(user)->loadRecord(columns, values);
}

// Judges the text after the first statement: "commit; " leaves only a blank and passes, while a
// second statement or a trailing SQL comment does not.
bool onlySpace(const char* text) {
    for (; text && *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text))) return false;
    return true;
}

int bind(sqlite3_stmt* statement, int at, const SqlBinding& value) {
    switch (value.kind) {
    case SqlBinding::Kind::Integer:
        return sqlite3_bind_int64(statement, at, value.integer);
    case SqlBinding::Kind::Text:
        // The length is passed, so an embedded zero byte does not cut the text, and an empty
        // string is stored as '' and not as NULL. SQLITE_TRANSIENT makes SQLite take its own copy.
        return sqlite3_bind_text(statement, at, value.text.data(), int(value.text.size()), SQLITE_TRANSIENT);
    case SqlBinding::Kind::Null:
        break;
    }
    return sqlite3_bind_null(statement, at);
}
} // namespace

thread_local sqlite3* DataUtil::connection = nullptr;
thread_local int DataUtil::resultCode = SQLITE_OK;
thread_local std::string DataUtil::errorMessage;

bool DataUtil::initDB(const std::string& name) {
    return openPath(plat::FileUtils::getInstance().getWritablePath() + name);
}

bool DataUtil::openPath(const std::string& path) {
    // A thread holds one connection at most, so opening a second file ends the use of the first.
    closeDB();
    sqlite3* db = nullptr;
    resultCode = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (resultCode != SQLITE_OK) {
        // SQLite may hand out a handle even when the open fails. Its message belongs to that
        // handle, so it is copied before the close.
        errorMessage = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
        plat::log(kOpenFailure, resultCode, errorMessage.c_str());
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyWaitMs);
    errorMessage.clear();
    connection = db;
    return true;
}

void DataUtil::closeDB() {
    if (!connection) return;
    // sqlite3_close refuses while a statement is unfinalized; execute finalizes its own before
    // returning. The last code and message survive the close.
    sqlite3_close(connection);
    connection = nullptr;
}

bool DataUtil::execute(const std::string& sql, const std::vector<SqlBinding>& values, RowCallback callback,
                       void* user, const char* failureFormat) {
    if (!connection) {
        resultCode = SQLITE_MISUSE;
        errorMessage = "no open database";
        plat::log(failureFormat, resultCode, errorMessage.c_str());
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    resultCode = sqlite3_prepare_v2(connection, sql.c_str(), int(sql.size()), &statement, &tail);
    // SQLite compiles only the first statement and reports OK for blank text with a null
    // statement, so both cases are turned into errors here.
    if (resultCode == SQLITE_OK && (!statement || !onlySpace(tail))) {
        resultCode = SQLITE_MISUSE;
        errorMessage = "not exactly one statement";
    } else if (resultCode == SQLITE_OK && int(values.size()) != sqlite3_bind_parameter_count(statement)) {
        resultCode = SQLITE_RANGE;
        errorMessage = "wrong number of values for the statement";
    } else if (resultCode != SQLITE_OK) {
        errorMessage = sqlite3_errmsg(connection);
    }
    for (size_t i = 0; resultCode == SQLITE_OK && i < values.size(); ++i) {
        // SQLite counts parameters from 1, so values[0] goes to the first `?`.
        resultCode = bind(statement, int(i) + 1, values[i]);
        if (resultCode != SQLITE_OK) errorMessage = sqlite3_errmsg(connection);
    }
    std::vector<char*> texts;
    while (resultCode == SQLITE_OK) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) {
            resultCode = sqlite3_errcode(connection);
            // Without this fallback a failed step could leave SQLITE_OK and be reported as success
            // below.
            if (resultCode == SQLITE_OK) resultCode = step;
            errorMessage = sqlite3_errmsg(connection);
            break;
        }
        if (!callback) continue;
        const int columns = sqlite3_column_count(statement);
        texts.assign(size_t(columns), nullptr);
        // These pointers last only until the next step or the finalize, so a callback must copy
        // what it keeps. An SQL NULL arrives as a null pointer.
        for (int c = 0; c < columns; ++c)
            texts[size_t(c)] =
                reinterpret_cast<char*>(const_cast<unsigned char*>(sqlite3_column_text(statement, c)));
        callback(user, columns, texts.data());
    }
    sqlite3_finalize(statement);
    if (resultCode == SQLITE_OK) {
        errorMessage.clear();
        return true;
    }
    plat::log(failureFormat, resultCode, errorMessage.c_str());
    return false;
}

bool DataUtil::insertData(const std::string& sql, const std::vector<SqlBinding>& values) {
    return execute(sql, values, nullptr, nullptr, kRecordFailure);
}

bool DataUtil::updateData(const std::string& sql, const std::vector<SqlBinding>& values) {
    return execute(sql, values, nullptr, nullptr, kRecordFailure);
}

bool DataUtil::deleteData(const std::string& sql) {
    return execute(sql, {}, nullptr, nullptr, kRecordFailure);
}

// Rows delivered before a failure stay with the receiver, so false can mean a partly filled one.
bool DataUtil::getDataInfo(const std::string& sql, SqlUser* user) {
    return execute(sql, {}, &receiveRow, user, kRecordFailure);
}

// A table name cannot be a bound parameter, so it goes into the text as it is and must be a plain
// identifier.
std::string DataUtil::idExistsStatement(const std::string& table) {
    return "select count(*) from " + table + " where id = ?";
}

std::string DataUtil::tableExistsStatement() {
    return "select count(type) from sqlite_master where type='table' and name = ?";
}

bool DataUtil::idIsExist(const std::string& table, int id) {
    if (!connection) return false;
    std::string count;
    if (!execute(idExistsStatement(table), {SqlBinding::ofInteger(id)}, &keepFirstColumn, &count,
                 kRecordFailure))
        return false;
    // A count is printed without leading zeros, so only zero itself starts with '0'; 10 starts
    // with '1'.
    return !count.empty() && count[0] != '0';
}

bool DataUtil::tableIsExist(const std::string& table) {
    if (!connection) return false;
    std::string count;
    if (!execute(tableExistsStatement(), {SqlBinding::ofText(table)}, &keepFirstColumn, &count,
                 kRecordFailure))
        return false;
    return !count.empty() && count[0] != '0';
}

// An existing table counts as success whatever its columns are.
bool DataUtil::createTable(const std::string& sql, const std::string& table) {
    if (tableIsExist(table)) return true;
    return execute(sql, {}, nullptr, nullptr, kTableFailure);
}

// "immediate" takes the write lock at once, so another writer is met here, after the busy wait,
// and not halfway through the rows.
bool DataUtil::beginTransaction() {
    return execute("begin immediate", {}, nullptr, nullptr, kRecordFailure);
}

bool DataUtil::commitTransaction() {
    return execute("commit", {}, nullptr, nullptr, kRecordFailure);
}

// A successful rollback resets the result code to SQLITE_OK, so the code of the original failure
// has to be read before this call.
void DataUtil::rollbackTransaction() {
    // A failed statement may already have ended the transaction; then there is nothing to undo.
    if (connection && !sqlite3_get_autocommit(connection))
        execute("rollback", {}, nullptr, nullptr, kRecordFailure);
}
