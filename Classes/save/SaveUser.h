#pragma once
// A record table: rows of text values under integer ids, kept in memory and in one table of a database file.

#include "save/SqlValue.h"
#include "save/ValueAndName.h"

#include "plat/Ref.h"

#include <string>
#include <vector>

using SqlRow = std::vector<plat::RefPtr<SqlValue>>;

class SaveUser : public plat::Ref {
public:
    // Replaces the in-memory rows with the stored ones.
    virtual void load() = 0;
    // Writes every in-memory row; 0 when everything was written (or there was nothing to write).
    virtual int save() = 0;
    virtual void deleteData() = 0;
    virtual std::string getDBName() const { return dbName; }
    virtual void setDBName(const std::string& name) { dbName = name; }
    virtual std::string getTableName() const { return tableName; }
    virtual void setTableName(const std::string& name) { tableName = name; }
    // Appends the row's values to `out` and answers true when the id has a row; otherwise leaves `out` alone.
    virtual bool getCowForId(int id, SqlRow& out) const = 0;
    // Makes `values` the row of the id, replacing any old row.
    virtual void setCowForId(int id, const SqlRow& values) = 0;

    // Appends a column; columns must be complete before the table is first opened.
    void addValueAndNames(ValueAndName* column) { columns.emplace_back(column); }
    const std::vector<plat::RefPtr<ValueAndName>>& getColumns() const { return columns; }

protected:
    SaveUser() = default;

    std::string dbName;
    std::string tableName;
    std::vector<plat::RefPtr<ValueAndName>> columns;
};
