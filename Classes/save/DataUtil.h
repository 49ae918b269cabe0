#pragma once
// The statement operations over the process's one database connection. Every failure writes one log line with
// SQLite's result code and message and is otherwise ignored; the last code and message stay readable.

#include <string>

struct sqlite3;
class SqlUser;

class DataUtil {
public:
    // Opens the file at the writable directory + name (created when missing); false when it cannot be opened.
    static bool initDB(const std::string& name);
    static void closeDB();
    static bool isOpen() { return connection != nullptr; }

    static bool insertData(const std::string& sql);
    static bool updateData(const std::string& sql);
    static bool deleteData(const std::string& sql);
    // Runs a select and hands every result row to the record table.
    static bool getDataInfo(const std::string& sql, SqlUser* receiver);
    static bool idIsExist(const std::string& table, int id);
    static bool tableIsExist(const std::string& table);
    // Runs the statement only when the table is not there yet.
    static bool createTable(const std::string& sql, const std::string& table);

    // One save runs between these two, so that it is written whole or not at all.
    static bool beginTransaction();
    static bool commitTransaction();
    static void rollbackTransaction();

    static std::string idExistsStatement(const std::string& table, int id);
    static std::string tableExistsStatement(const std::string& table);

    static int getResultCode() { return resultCode; }
    static const std::string& getErrorMessage() { return errorMessage; }
    // The open connection, or null; for callers that need SQLite's own hooks.
    static sqlite3* getConnection() { return connection; }

private:
    // Runs one statement; logs `failureFormat` with the code and message when it fails.
    static bool execute(const std::string& sql, int (*callback)(void*, int, char**, char**), void* user,
                        const char* failureFormat);

    static sqlite3* connection;
    static int resultCode;
    static std::string errorMessage;
};
