#pragma once
// The SQLite record table: the rows live in memory; load replaces them from the table, save writes them all
// back in one transaction.

#include "save/SaveUser.h"

#include <map>
#include <string>

class SqlUser : public SaveUser {
public:
    static SqlUser* create();

    // Opens the database and creates the table when it is missing; false when either fails.
    bool open();
    void close();

    void load() override;
    int save() override;
    void deleteData() override;
    bool getCowForId(int id, SqlRow& out) const override;
    void setCowForId(int id, const SqlRow& values) override;

    // One row of a select-all result: column 0 is the id, then one text per column.
    void loadRecord(int columns, char** values);

    // False after a load that could not read the file; save leaves such a file alone until a load succeeds.
    bool isReadable() const { return readable; }
    const std::map<int, SqlRow>& getRows() const { return rows; }

    std::string createTableStatement() const;
    std::string selectAllStatement() const;
    std::string updateStatement(int id, const SqlRow& row) const;
    std::string insertStatement(int id, const SqlRow& row) const;
    std::string dropTableStatement() const;

private:
    friend struct plat::Creation;
    SqlUser() = default;
    bool init() { return true; }
    // The value as it stands in a statement: quoted (quotes doubled) for a "text" column.
    std::string literal(size_t column, const std::string& value) const;

    std::map<int, SqlRow> rows;
    bool readable = true;
};
