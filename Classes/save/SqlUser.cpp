/*
 * Holds a record table in memory as rows by id and moves it to and from a SQLite file. Loading
 * opens the file, lets the select push rows in through loadRecord and then decides what to do with
 * a file it cannot read: leave it, block writing to it, or rename it and start anew. Saving copies
 * the rows into a snapshot of plain strings and writes that in one transaction. The write step is
 * static and uses only the snapshot, which lets SaveWriter run it on another thread. Memory wins
 * over the file as long as it holds values that were not stored.
 */
#include "save/SqlUser.h"

#include "save/DataUtil.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool isText(const std::string& type) {
    return type == "text";
}

// For table "t" with one column "value" of type "integer" this gives "create table t (id integer
// primary key,value integer)". The id comes first, and loadRecord and insertStatement rely on that
// place.
std::string createStatement(const std::string& table,
                            const std::vector<std::pair<std::string, std::string>>& columns) {
    std::string sql = "create table " + table + " (id integer primary key";
    for (const auto& [name, type] : columns)
        sql += "," + name + " " + type;
    return sql + ")";
}

// The cell as it is bound: text for a "text" column, an integer where the text is one, NULL for an empty
// cell (a stored NULL read back) and otherwise the text, which SQLite stores as it is.
SqlBinding bindingOf(const std::string& type, const std::string& value) {
    // Tested first, so that a text cell "007" keeps its zeros and an empty text stays a text.
    if (isText(type)) return SqlBinding::ofText(value);
    if (value.empty()) return {};
    if (const auto number = SqlValue::readInt(value.c_str())) return SqlBinding::ofInteger(*number);
    return SqlBinding::ofText(value);
}

// A cell shown in a log line: at most a few dozen printable characters.
std::string shown(const char* text) {
    if (!text) return "NULL";
    std::string out;
    for (; *text && out.size() < 40; ++text)
        out += (*text >= 32 && *text < 127) ? *text : '?';
    // The loop stops either at the end of the text or at 40 characters; a character left over
    // means the text was cut, which the dots show.
    return "'" + out + (*text ? "...'" : "'");
}

// Moves the file, and the journal that belongs to it, to the first free "<path>.unreadable-N"; the new
// path, or empty when it could not be moved.
std::string moveAside(const std::string& path) {
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".unreadable-" + std::to_string(n);
        std::error_code ec;
        // A rename can replace an existing file, so a taken name is skipped to keep earlier
        // copies. symlink_status looks at the entry itself, so a dangling link counts as taken
        // too.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (ec) return {};
        // SQLite finds these files by the database's name. Left behind, they would be matched with
        // the new database made at the old path; a failure to move one is ignored.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            std::error_code sideError;
            if (fs::exists(path + suffix, sideError)) fs::rename(path + suffix, aside + suffix, sideError);
        }
        return aside;
    }
    return {};
}

// These codes speak of the moment and not of the file's content, so load leaves the file where it
// is.
bool isPassing(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM || code == SQLITE_INTERRUPT;
}

} // namespace

SqlUser* SqlUser::create() {
    return plat::makeAutoreleased<SqlUser>();
}

std::string SqlUser::getPath() const {
    return plat::FileUtils::getInstance().getWritablePath() + dbName;
}

// A failed table creation leaves the connection open, so the caller must call close whatever the
// answer is.
bool SqlUser::open() {
    if (!DataUtil::initDB(dbName)) return false;
    return DataUtil::createTable(createTableStatement(), tableName);
}

void SqlUser::close() {
    // The connection belongs to the thread and not to this object, so this ends it for any other
    // record table used on the same thread.
    DataUtil::closeDB();
}

void SqlUser::load() {
    std::map<int, SqlRow> previous;
    // loadRecord fills rows during the select, so the old ones are set apart first; they are
    // needed again if the read fails or memory holds unstored values.
    previous.swap(rows);
    skippedRows = 0;
    firstSkipped.clear();
    keptAside.clear();
    seenIds.clear();
    repeatedId = false;
    const bool read = open() && DataUtil::getDataInfo(selectAllStatement(), this) && !repeatedId;
    // With a repeated id the select itself may have succeeded and left SQLITE_OK, so the damage
    // gets a code of its own.
    const int code = repeatedId ? SQLITE_CORRUPT : DataUtil::getResultCode();
    close();
    if (skippedRows > 0)
        plat::log(
            "SqlUser::load ~~ %s: %d row(s) of %s hold no whole number that fits and are skipped (first: %s)",
            getPath().c_str(), skippedRows, tableName.c_str(), firstSkipped.c_str());
    if (!read) {
        recoverFromUnreadable(code, std::move(previous));
        return;
    }
    blocked = false;
    loadResult = LoadResult::Read;
    // Merged id by id: a file with 1:50 and 2:9 and a memory with 1:80 give 1:80 and 2:9. Without
    // unwritten values the old rows are dropped.
    if (hasUnwritten()) {
        for (auto& [id, row] : previous)
            rows[id] = std::move(row);
        plat::log("SqlUser::load ~~ %s: the values the file lacks stay in memory until a save stores them",
                  getPath().c_str());
    }
}

void SqlUser::recoverFromUnreadable(int code, std::map<int, SqlRow>&& previous) {
    // What memory held is newer than whatever part of the file could be read.
    for (auto& [id, row] : previous)
        rows[id] = std::move(row);
    markUnwritten();
    const std::string path = getPath();
    // blocked keeps its former value here, and the file is neither moved nor replaced.
    if (isPassing(code)) {
        loadResult = LoadResult::Busy;
        plat::log("SqlUser::load ~~ %s is in use (code %d); the values stay in memory", path.c_str(), code);
        return;
    }
    std::error_code ec;
    const bool there = fs::exists(fs::symlink_status(path, ec));
    if (ec || !there) {
        // Nothing to protect only when the file is certainly not there.
        blocked = bool(ec);
        loadResult = LoadResult::NoAccess;
        plat::log("SqlUser::load ~~ the save directory %s cannot be used (code %d); progress stays in memory",
                  plat::FileUtils::getInstance().getWritablePath().c_str(), code);
        return;
    }
    keptAside = moveAside(path);
    if (keptAside.empty()) {
        blocked = true;
        loadResult = LoadResult::NoAccess;
        plat::log(
            "SqlUser::load ~~ %s could not be read (code %d) nor moved aside; it is not written over and "
            "progress stays in memory",
            path.c_str(), code);
        return;
    }
    // The path is free now, so the next write creates a new file there and puts all rows of memory
    // in it.
    blocked = false;
    loadResult = LoadResult::KeptAside;
    plat::log("SqlUser::load ~~ %s could not be read (code %d); it is kept as %s and a new save is started",
              path.c_str(), code, keptAside.c_str());
}

// Only frees the path and marks the values as unwritten; storing them takes another save. When the
// file cannot be moved, false is returned and loadResult stays as it was.
bool SqlUser::setAside() {
    const std::string path = getPath();
    keptAside = moveAside(path);
    if (keptAside.empty()) return false;
    loadResult = LoadResult::KeptAside;
    markUnwritten();
    plat::log("SqlUser::save ~~ %s does not take the save; it is kept as %s and a new save is started",
              path.c_str(), keptAside.c_str());
    return true;
}

int SqlUser::save() {
    if (rows.empty()) return 0;
    if (blocked) {
        // The file may be readable, or movable, by now; what memory holds is kept either way.
        unwrittenFor = getPath();
        load();
    }
    if (blocked) {
        plat::log(
            "SqlUser::save ~~ %s could not be read, so it is not written over; the values stay in memory",
            getPath().c_str());
        // SQLite's own codes are not negative, so -1 tells a refused save from a failed one.
        return -1;
    }
    const int code = write(snapshot());
    if (code != 0)
        markUnwritten();
    else
        markWritten();
    return code;
}

int SqlUser::write(const SqlSnapshot& target) {
    if (target.rows.empty()) return 0;
    // The steps stop at the first failure, whose code is then read. The table is created before
    // the transaction begins, so an undone save can still leave a new, empty table.
    if (!DataUtil::openPath(target.path) ||
        !DataUtil::createTable(createStatement(target.table, target.columns), target.table) ||
        !DataUtil::beginTransaction()) {
        const int code = DataUtil::getResultCode();
        DataUtil::closeDB();
        // Zero means stored to the callers, so a failure never returns SQLITE_OK.
        return code == SQLITE_OK ? SQLITE_ERROR : code;
    }
    const std::string update = updateStatement(target);
    const std::string insert = insertStatement(target);
    bool ok = true;
    std::vector<SqlBinding> values;
    for (const auto& [id, row] : target.rows) {
        values.clear();
        // One binding per column, in column order: with three columns and a row of two values the
        // third is bound as NULL, and surplus values are left out.
        for (size_t j = 0; j < target.columns.size(); ++j)
            values.push_back(j < row.size() ? bindingOf(target.columns[j].second, row[j]) : SqlBinding{});
        // An update that matches no row still succeeds, so the id is looked up first. The id is
        // bound last for the update and first for the insert: id 7 with value 50 binds 50, 7 or 7,
        // 50. Stored ids that the snapshot lacks are not touched.
        if (DataUtil::idIsExist(target.table, id)) {
            values.push_back(SqlBinding::ofInteger(id));
            ok = DataUtil::updateData(update, values);
        } else {
            values.insert(values.begin(), SqlBinding::ofInteger(id));
            ok = DataUtil::insertData(insert, values);
        }
        if (!ok) break;
    }
    ok = ok && DataUtil::commitTransaction();
    // Read before the rollback, which overwrites it.
    const int code = DataUtil::getResultCode();
    if (!ok) {
        DataUtil::rollbackTransaction();
        plat::log("SqlUser::save ~~ the save of %s was undone; the stored values are the previous ones",
                  target.table.c_str());
    }
    DataUtil::closeDB();
    return ok ? 0 : (code == SQLITE_OK ? SQLITE_ERROR : code);
}

// Copies the texts, so the result shares no SqlValue with the rows and later changes do not reach
// it. A null value becomes an empty string, which bindingOf turns into NULL unless the column is
// text.
SqlSnapshot SqlUser::snapshot() const {
    SqlSnapshot out;
    out.path = getPath();
    out.table = tableName;
    for (const auto& column : columns)
        out.columns.emplace_back(column->getName(), column->getType());
    for (const auto& [id, row] : rows) {
        std::vector<std::string>& values = out.rows[id];
        for (const auto& value : row)
            values.push_back(value ? value->getValue() : std::string());
    }
    return out;
}

// Takes only the rows; the snapshot's path, table and columns are ignored. Types come from this
// object's columns, and a value beyond them becomes "integer".
void SqlUser::restore(const SqlSnapshot& from) {
    rows.clear();
    for (const auto& [id, values] : from.rows) {
        SqlRow& row = rows[id];
        for (size_t j = 0; j < values.size(); ++j)
            row.emplace_back(
                SqlValue::create(j < columns.size() ? columns[j]->getType() : "integer", values[j]));
    }
}

// The rows in memory stay, so a later save creates the table again and writes them back.
void SqlUser::deleteData() {
    if (DataUtil::initDB(dbName)) DataUtil::deleteData(dropTableStatement());
    close();
}

bool SqlUser::getCowForId(int id, SqlRow& out) const {
    const auto it = rows.find(id);
    if (it == rows.end()) return false;
    // The values are shared and not copied, so changing one through `out` changes the stored row
    // as well.
    out.insert(out.end(), it->second.begin(), it->second.end());
    return true;
}

// Changes memory only, and the number of values is not checked against the columns; write pads or
// cuts the row.
void SqlUser::setCowForId(int id, const SqlRow& values) {
    SqlRow& row = rows[id];
    row.clear();
    row.insert(row.end(), values.begin(), values.end());
}

void SqlUser::loadRecord(int count, char** values) {
    const auto id = count > 0 ? SqlValue::readInt(values[0]) : std::nullopt;
    // The id counts as seen even when its row is skipped further down. A repeat makes load treat
    // the whole file as corrupt.
    if (id && !seenIds.insert(*id).second) {
        repeatedId = true;
        return;
    }
    bool fits = bool(id);
    SqlRow row;
    for (size_t j = 0; j < columns.size() && fits; ++j) {
        // Cell 0 is the id, so column j is read from cell j + 1.
        const int at = static_cast<int>(j) + 1;
        const char* text = at < count ? values[at] : nullptr;
        // A number cell must read back as the int it was written as; anything else would reach the game as
        // a made-up value.
        if (!columns[j]->isText() && !SqlValue::readInt(text)) {
            fits = false;
            break;
        }
        row.emplace_back(SqlValue::create(columns[j]->getType(), text ? text : ""));
    }
    if (!fits) {
        // A skipped row does not fail the load, and only the first is described in the log. It
        // stays in the file until a save writes the same id.
        if (skippedRows++ == 0)
            firstSkipped = "id " + shown(count > 0 ? values[0] : nullptr) +
                           (count > 1 ? ", value " + shown(values[1]) : std::string());
        return;
    }
    rows[*id] = std::move(row);
}

std::string SqlUser::createTableStatement() const {
    std::vector<std::pair<std::string, std::string>> named;
    for (const auto& column : columns)
        named.emplace_back(column->getName(), column->getType());
    return createStatement(tableName, named);
}

std::string SqlUser::selectAllStatement() const {
    // The star returns the cells in the order of the create statement, which loadRecord depends
    // on.
    return "select * from " + tableName;
}

// Columns a and b of table t give "update t set a=?, b=? where id=?". At least one column is
// needed, since SQL does not accept an empty set list.
std::string SqlUser::updateStatement(const SqlSnapshot& target) {
    std::string sql = "update " + target.table + " set";
    for (size_t j = 0; j < target.columns.size(); ++j)
        sql += (j ? ", " : " ") + target.columns[j].first + "=?";
    return sql + " where id=?";
}

// Two columns give "insert into t values(?,?,?)". No column names are listed, so the stored table
// must have the same columns in the same order.
std::string SqlUser::insertStatement(const SqlSnapshot& target) {
    std::string sql = "insert into " + target.table + " values(?";
    for (size_t j = 0; j < target.columns.size(); ++j)
        sql += ",?";
    return sql + ")";
}

std::string SqlUser::dropTableStatement() const {
    return "drop table " + tableName;
}
