#include "save/SqlUser.h"

#include "save/DataUtil.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <cstdlib>

SqlUser* SqlUser::create() {
    return plat::makeAutoreleased<SqlUser>();
}

bool SqlUser::open() {
    if (!DataUtil::initDB(dbName)) return false;
    return DataUtil::createTable(createTableStatement(), tableName);
}

void SqlUser::close() {
    DataUtil::closeDB();
}

void SqlUser::load() {
    rows.clear();
    const bool opened = open();
    const bool selected = DataUtil::getDataInfo(selectAllStatement(), this);
    close();
    readable = opened && selected;
    if (!readable) rows.clear();
}

int SqlUser::save() {
    if (rows.empty()) return 0;
    if (!readable) {
        // Writing now would replace stored values the last load could not read with whatever is in memory.
        plat::log(
            "SqlUser::save ~~ %s%s could not be read, so it is not written over; the values stay in memory",
            plat::FileUtils::getInstance().getWritablePath().c_str(), dbName.c_str());
        return -1;
    }
    if (!open() || !DataUtil::beginTransaction()) {
        const int code = DataUtil::getResultCode();
        close();
        return code;
    }
    bool ok = true;
    for (const auto& [id, row] : rows) {
        ok = DataUtil::idIsExist(tableName, id) ? DataUtil::updateData(updateStatement(id, row))
                                                : DataUtil::insertData(insertStatement(id, row));
        if (!ok) break;
    }
    ok = ok && DataUtil::commitTransaction();
    const int code = DataUtil::getResultCode();
    if (!ok) {
        DataUtil::rollbackTransaction();
        plat::log("SqlUser::save ~~ the save of %s was undone; the stored values are the previous ones",
                  tableName.c_str());
    }
    close();
    return ok ? 0 : code;
}

void SqlUser::deleteData() {
    if (DataUtil::initDB(dbName)) DataUtil::deleteData(dropTableStatement());
    close();
}

bool SqlUser::getCowForId(int id, SqlRow& out) const {
    const auto it = rows.find(id);
    if (it == rows.end()) return false;
    out.insert(out.end(), it->second.begin(), it->second.end());
    return true;
}

void SqlUser::setCowForId(int id, const SqlRow& values) {
    SqlRow& row = rows[id];
    row.clear();
    row.insert(row.end(), values.begin(), values.end());
}

void SqlUser::loadRecord(int count, char** values) {
    SqlRow row;
    for (size_t j = 0; j < columns.size(); ++j) {
        const int at = static_cast<int>(j) + 1;
        const char* text = at < count && values[at] ? values[at] : "";
        row.emplace_back(SqlValue::create(columns[j]->getType(), text));
    }
    const int id = count > 0 && values[0] ? std::atoi(values[0]) : 0;
    rows[id] = std::move(row);
}

std::string SqlUser::literal(size_t column, const std::string& value) const {
    // An empty cell of a number column came from a stored NULL and goes back as one.
    if (column >= columns.size() || !columns[column]->isText()) return value.empty() ? "NULL" : value;
    std::string quoted = "'";
    for (char c : value) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    quoted += '\'';
    return quoted;
}

std::string SqlUser::createTableStatement() const {
    std::string sql = "create table " + tableName + " (id integer primary key";
    for (const auto& column : columns)
        sql += "," + column->getName() + " " + column->getType();
    return sql + ")";
}

std::string SqlUser::selectAllStatement() const {
    return "select * from " + tableName;
}

std::string SqlUser::updateStatement(int id, const SqlRow& row) const {
    std::string sql = "update " + tableName + " set";
    for (size_t j = 0; j < columns.size() && j < row.size(); ++j)
        sql += (j ? ", " : " ") + columns[j]->getName() + "=" + literal(j, row[j]->getValue());
    return sql + " where id=" + std::to_string(id);
}

std::string SqlUser::insertStatement(int id, const SqlRow& row) const {
    std::string sql = "insert into " + tableName + " values(" + std::to_string(id);
    for (size_t j = 0; j < row.size(); ++j) {
        sql += ',';
        sql += literal(j, row[j]->getValue());
    }
    return sql + ")";
}

std::string SqlUser::dropTableStatement() const {
    return "drop table " + tableName;
}
