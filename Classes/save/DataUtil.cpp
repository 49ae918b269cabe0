#include "save/DataUtil.h"

#include "save/SqlUser.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <sqlite3.h>

#include <cstdlib>

namespace {
constexpr const char* kOpenFailure = "打开数据库失败，错误码:%d ，错误原因:%s\n";
constexpr const char* kRecordFailure = "插入记录失败，错误码:%d ，错误原因:%s\n";
constexpr const char* kTableFailure = "创建表失败，错误码:%d ，错误原因:%s\n";

int countRow(void* user, int columns, char** values, char**) {
    if (columns > 0 && values[0]) *static_cast<std::string*>(user) = values[0];
    return 0;
}

int receiveRow(void* user, int columns, char** values, char**) {
    static_cast<SqlUser*>(user)->loadRecord(columns, values);
    return 0;
}
} // namespace

sqlite3* DataUtil::connection = nullptr;
int DataUtil::resultCode = SQLITE_OK;
std::string DataUtil::errorMessage;

bool DataUtil::initDB(const std::string& name) {
    closeDB();
    const std::string path = plat::FileUtils::getInstance().getWritablePath() + name;
    sqlite3* db = nullptr;
    resultCode = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (resultCode != SQLITE_OK) {
        errorMessage = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
        plat::log(kOpenFailure, resultCode, errorMessage.c_str());
        sqlite3_close(db);
        return false;
    }
    errorMessage.clear();
    connection = db;
    return true;
}

void DataUtil::closeDB() {
    if (!connection) return;
    sqlite3_close(connection);
    connection = nullptr;
}

bool DataUtil::execute(const std::string& sql, int (*callback)(void*, int, char**, char**), void* user,
                       const char* failureFormat) {
    if (!connection) {
        resultCode = SQLITE_MISUSE;
        errorMessage = "no open database";
        plat::log(failureFormat, resultCode, errorMessage.c_str());
        return false;
    }
    char* message = nullptr;
    resultCode = sqlite3_exec(connection, sql.c_str(), callback, user, &message);
    if (resultCode == SQLITE_OK) {
        errorMessage.clear();
        return true;
    }
    errorMessage = message ? message : sqlite3_errmsg(connection);
    sqlite3_free(message);
    plat::log(failureFormat, resultCode, errorMessage.c_str());
    return false;
}

bool DataUtil::insertData(const std::string& sql) {
    return execute(sql, nullptr, nullptr, kRecordFailure);
}

bool DataUtil::updateData(const std::string& sql) {
    return execute(sql, nullptr, nullptr, kRecordFailure);
}

bool DataUtil::deleteData(const std::string& sql) {
    return execute(sql, nullptr, nullptr, kRecordFailure);
}

bool DataUtil::getDataInfo(const std::string& sql, SqlUser* user) {
    return execute(sql, &receiveRow, user, kRecordFailure);
}

std::string DataUtil::idExistsStatement(const std::string& table, int id) {
    return "select count(*) from " + table + " where id = " + std::to_string(id);
}

std::string DataUtil::tableExistsStatement(const std::string& table) {
    return "select count(type) from sqlite_master where type='table' and name ='" + table + "'";
}

bool DataUtil::idIsExist(const std::string& table, int id) {
    if (!connection) return false;
    std::string count;
    if (!execute(idExistsStatement(table, id), &countRow, &count, kRecordFailure)) return false;
    return std::atoi(count.c_str()) > 0;
}

bool DataUtil::tableIsExist(const std::string& table) {
    if (!connection) return false;
    std::string count;
    if (!execute(tableExistsStatement(table), &countRow, &count, kRecordFailure)) return false;
    return !count.empty() && count[0] != '0';
}

bool DataUtil::createTable(const std::string& sql, const std::string& table) {
    if (tableIsExist(table)) return true;
    return execute(sql, nullptr, nullptr, kTableFailure);
}

bool DataUtil::beginTransaction() {
    return execute("begin immediate", nullptr, nullptr, kRecordFailure);
}

bool DataUtil::commitTransaction() {
    return execute("commit", nullptr, nullptr, kRecordFailure);
}

void DataUtil::rollbackTransaction() {
    // A failed statement may already have ended the transaction; then there is nothing to undo.
    if (connection && !sqlite3_get_autocommit(connection))
        execute("rollback", nullptr, nullptr, kRecordFailure);
}
