#pragma once
// The SQLite record table: the rows live in memory; load replaces them from the table, save writes them all
// back in one transaction. A file that cannot be read is moved aside under a name that says so and a new one
// is started, so that progress is saved again; while a file that could not be read stays in place, nothing is
// written over it.

#include "save/SaveUser.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A record table's rows as plain values together with where they go, so another thread can write them.
struct SqlSnapshot {
    std::string path;
    std::string table;
    std::vector<std::pair<std::string, std::string>> columns; // name and SQL type
    std::map<int, std::vector<std::string>> rows;
};

class SqlUser : public SaveUser {
public:
    static SqlUser* create();

    // What the last load found.
    enum class LoadResult {
        Read,      // the file was read (or created)
        KeptAside, // the file could not be read; it was moved aside and a new one is started
        NoAccess,  // the save directory or file cannot be used; the rows stay in memory
        Busy,      // another connection holds the file; the rows stay in memory and the next load retries
    };

    // Opens the database and creates the table when it is missing; false when either fails.
    bool open();
    void close();

    void load() override;
    int save() override;
    void deleteData() override;
    bool getCowForId(int id, SqlRow& out) const override;
    void setCowForId(int id, const SqlRow& values) override;

    // One row of a select-all result: column 0 is the id, then one text per column. A row whose id, or a
    // number cell, is not a whole number that fits an int is skipped (the file keeps it) and counted; a
    // second row under an id already read marks the file as damaged, and the first one is kept.
    void loadRecord(int columns, char** values);

    // The rows as plain values, with the file they belong to.
    SqlSnapshot snapshot() const;
    // Makes the snapshot's rows the in-memory rows.
    void restore(const SqlSnapshot& from);
    // Writes a snapshot in one transaction (safe on any thread); 0 when stored, else SQLite's result code.
    static int write(const SqlSnapshot& snapshot);

    // Moves a file that refuses every save (a table of another shape, a trigger) aside as an unreadable one,
    // so that the next save starts a new file with what memory holds; false when it could not be moved.
    bool setAside();
    // Memory holds values the file lacks (a save failed, or the file was lost): the next load keeps them
    // instead of dropping them, and the next save writes them.
    void markUnwritten() { unwrittenFor = rows.empty() ? std::string() : getPath(); }
    // A save of the whole image has been stored since memory last held more than the file.
    void markWritten() { unwrittenFor.clear(); }
    // Only for the file it was marked for: moving to another save folder (tests do) starts clean.
    bool hasUnwritten() const { return !unwrittenFor.empty() && unwrittenFor == getPath(); }
    // False while a file that could not be read stays in place: save leaves it alone.
    bool isReadable() const { return !blocked; }
    LoadResult getLoadResult() const { return loadResult; }
    // Where the last unreadable file was moved; empty when none was.
    const std::string& getKeptAsidePath() const { return keptAside; }
    const std::map<int, SqlRow>& getRows() const { return rows; }
    std::string getPath() const;

    std::string createTableStatement() const;
    std::string selectAllStatement() const;
    static std::string updateStatement(const SqlSnapshot& target);
    static std::string insertStatement(const SqlSnapshot& target);
    std::string dropTableStatement() const;

private:
    friend struct plat::Creation;
    SqlUser() = default;
    bool init() { return true; }
    // After a read that failed: keeps what memory held and moves the file aside when there is one.
    void recoverFromUnreadable(int code, std::map<int, SqlRow>&& previous);

    std::map<int, SqlRow> rows;
    bool blocked = false;
    std::string unwrittenFor;
    LoadResult loadResult = LoadResult::Read;
    std::string keptAside;
    int skippedRows = 0;
    // Ids met by this load: a second row under one id means the file's index is damaged.
    std::set<int> seenIds;
    bool repeatedId = false;
    std::string firstSkipped;
};
