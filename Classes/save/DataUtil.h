#pragma once
// The statement operations over the database connection of the calling thread. Every value reaches SQLite as
// a bound parameter, and a statement text holds exactly one statement, so nothing read from a file can change
// what a statement does. Every failure writes one log line with SQLite's result code and message and is
// otherwise ignored; the last code and message stay readable.

#include <string>
#include <vector>

struct sqlite3;
class SqlUser;

// One value bound to a `?` of a statement: an integer, a text or NULL.
struct SqlBinding {
    enum class Kind { Null, Integer, Text };
    Kind kind = Kind::Null;
    long long integer = 0;
    std::string text;

    static SqlBinding ofInteger(long long value) { return {Kind::Integer, value, {}}; }
    static SqlBinding ofText(std::string value) { return {Kind::Text, 0, std::move(value)}; }
};

class DataUtil {
public:
    // Opens the file at the writable directory + name (created when missing); false when it cannot be opened.
    static bool initDB(const std::string& name);
    // The same for a full path, for a thread that must not look at the writable directory.
    static bool openPath(const std::string& path);
    static void closeDB();
    static bool isOpen() { return connection != nullptr; }

    static bool insertData(const std::string& sql, const std::vector<SqlBinding>& values = {});
    static bool updateData(const std::string& sql, const std::vector<SqlBinding>& values = {});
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

    static std::string idExistsStatement(const std::string& table);
    static std::string tableExistsStatement();

    static int getResultCode() { return resultCode; }
    static const std::string& getErrorMessage() { return errorMessage; }
    // The open connection of this thread, or null; for callers that need SQLite's own hooks.
    static sqlite3* getConnection() { return connection; }

private:
    using RowCallback = void (*)(void* user, int columns, char** values);
    // Prepares and runs one statement with its bindings; logs `failureFormat` with the code and message when
    // it fails.
    static bool execute(const std::string& sql, const std::vector<SqlBinding>& values, RowCallback callback,
                        void* user, const char* failureFormat);

    // Each thread that touches the save has its own connection, so the writer thread and the main thread
    // never share one.
    static thread_local sqlite3* connection;
    static thread_local int resultCode;
    static thread_local std::string errorMessage;
};
