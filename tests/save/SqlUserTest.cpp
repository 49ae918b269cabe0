/*
 * Checks a table object that keeps rows in memory by id and stores them in an SQLite file. One
 * test compares the statement texts it builds; in the others setCowForId fills the image, save
 * writes it and load brings it back. Results are read from the object or straight from the file
 * with readEventTable. Where stored data must be altered from outside, a separate sqlite3
 * connection does it and is closed before the table uses the file again.
 */
#include "SaveTestSupport.h"

#include "save/DataUtil.h"
#include "save/SqlUser.h"

#include "plat/FileUtils.h"

#include <sqlite3.h>

#include <filesystem>

namespace {

// The id column is not added here: the create statement puts it first by itself. The database name
// has to lead to the file savePath() names, because the tests read and alter that file directly.
plat::RefPtr<SqlUser> eventTable() {
    plat::RefPtr<SqlUser> table(SqlUser::create());
    table->setDBName("VkSave");
    table->setTableName("event");
    table->addValueAndNames(ValueAndName::create("event", "integer"));
    return table;
}

SqlRow rowOf(int value) {
    return SqlRow{plat::RefPtr<SqlValue>(SqlValue::create(value))};
}

TEST(SqlUserStatements, AreTheEventStoreTextsWithValuesBound) {
    auto table = eventTable();
    EXPECT_EQ(table->createTableStatement(), "create table event (id integer primary key,event integer)");
    EXPECT_EQ(DataUtil::idExistsStatement("event"), "select count(*) from event where id = ?");
    EXPECT_EQ(SqlUser::updateStatement(table->snapshot()), "update event set event=? where id=?");
    // Insert binds the id first, as the table's first column, while update binds it last, after
    // the values.
    EXPECT_EQ(SqlUser::insertStatement(table->snapshot()), "insert into event values(?,?)");
    EXPECT_EQ(table->selectAllStatement(), "select * from event");
    EXPECT_EQ(table->dropTableStatement(), "drop table event");
    EXPECT_EQ(DataUtil::tableExistsStatement(),
              "select count(type) from sqlite_master where type='table' and name = ?");
}

class SqlUserFile : public savetest::SaveDirTest {};

TEST_F(SqlUserFile, TextColumnsKeepQuotesAndStatementsAsTheyAre) {
    plat::RefPtr<SqlUser> table(SqlUser::create());
    table->setDBName("Names");
    table->setTableName("names");
    table->addValueAndNames(ValueAndName::create("name", "text"));
    table->addValueAndNames(ValueAndName::create("age", "integer"));
    EXPECT_EQ(table->createTableStatement(),
              "create table names (id integer primary key,name text,age integer)");
    // The first two would break out of a quoted literal if pasted into the statement text; the
    // third checks text beyond ASCII.
    const char* names[] = {"it's", "x'); drop table names; --", "Zoë"};
    for (int id = 0; id < 3; ++id)
        table->setCowForId(id, SqlRow{plat::RefPtr<SqlValue>(SqlValue::create("text", names[id])),
                                      plat::RefPtr<SqlValue>(SqlValue::create(7 + id))});
    ASSERT_EQ(table->save(), 0);
    table->load();
    ASSERT_EQ(table->getRows().size(), 3u);
    for (int id = 0; id < 3; ++id) {
        SqlRow out;
        ASSERT_TRUE(table->getCowForId(id, out));
        EXPECT_EQ(out[0]->getValue(), names[id]);
        EXPECT_EQ(out[1]->getValue(), std::to_string(7 + id));
    }
}

TEST_F(SqlUserFile, SaveWithAnEmptyImageTouchesNoFile) {
    auto table = eventTable();
    EXPECT_EQ(table->save(), 0);
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(SqlUserFile, FirstSaveCreatesTheTableAndASecondUpdatesIt) {
    auto table = eventTable();
    table->setCowForId(1, rowOf(10));
    ASSERT_EQ(table->save(), 0);
    EXPECT_EQ(savetest::readEventTable(savePath()), (std::map<int, int>{{1, 10}}));
    // Id 1 is already in the file and must change from 10 to 11, while id 2 is new, so one save
    // has to both update and insert.
    table->setCowForId(1, rowOf(11));
    table->setCowForId(2, rowOf(-5));
    ASSERT_EQ(table->save(), 0);
    EXPECT_EQ(savetest::readEventTable(savePath()), (std::map<int, int>{{1, 11}, {2, -5}}));
}

TEST_F(SqlUserFile, LoadReplacesTheImage) {
    auto writer = eventTable();
    writer->setCowForId(1, rowOf(1));
    writer->setCowForId(2, rowOf(2));
    ASSERT_EQ(writer->save(), 0);

    auto reader = eventTable();
    reader->setCowForId(3, rowOf(3));
    reader->load();
    EXPECT_EQ(reader->getRows().size(), 2u);
    // getCowForId appends to the list it is given. The 99 put in first makes this visible: a miss
    // leaves size 1, a hit for id 2 gives size 2 with the stored value at index 1.
    SqlRow out{plat::RefPtr<SqlValue>(SqlValue::create(99))};
    EXPECT_FALSE(reader->getCowForId(3, out));
    EXPECT_EQ(out.size(), 1u) << "a missing id leaves the list alone";
    EXPECT_TRUE(reader->getCowForId(2, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]->getValue(), "2");
    EXPECT_EQ(out[1]->getType(), "integer");
}

TEST_F(SqlUserFile, ARowWithoutANumericIdIsSkipped) {
    auto table = eventTable();
    char id[] = "abc";
    char value[] = "5";
    char* values[] = {id, value};
    table->loadRecord(2, values);
    SqlRow out;
    // Text such as "abc" turns into 0 under a lenient conversion, so id 0 is where a wrongly kept
    // row would show up.
    EXPECT_FALSE(table->getCowForId(0, out));
    EXPECT_TRUE(table->getRows().empty());
}

TEST_F(SqlUserFile, AStoredNullIsWrittenBackAsNull) {
    auto table = eventTable();
    table->setCowForId(4, rowOf(4));
    ASSERT_EQ(table->save(), 0);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(savePath().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "update event set event=NULL where id=4", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    table->load();
    table->setCowForId(5, rowOf(5));
    EXPECT_EQ(table->save(), 0) << "one empty cell must not block every later save";
    EXPECT_EQ(savetest::readEventTable(savePath()).at(5), 5);
}

TEST_F(SqlUserFile, AFailedStatementUndoesTheWholeSave) {
    auto table = eventTable();
    table->setCowForId(1, rowOf(1));
    table->setCowForId(2, rowOf(2));
    ASSERT_EQ(table->save(), 0);
    // A trigger that refuses one key stands in for a statement failing in the middle of a save.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(savePath().c_str(), &db), SQLITE_OK);
        // Fires on updates alone, so both rows had to be saved beforehand for the next save to
        // take the update path and be refused at id 2.
        sqlite3_exec(db,
                     "create trigger refuse before update on event when new.id = 2 "
                     "begin select raise(abort, 'refused'); end",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    table->setCowForId(1, rowOf(100));
    table->setCowForId(2, rowOf(200));
    LogCapture log{LogCapture::Stderr::Silence};
    EXPECT_NE(table->save(), 0) << "a failed save is not reported as success";
    // Row 1 is not refused, yet it stays 1 rather than 100: the rows of one save are kept or
    // undone together.
    EXPECT_EQ(savetest::readEventTable(savePath()), (std::map<int, int>{{1, 1}, {2, 2}}));
    ASSERT_GE(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "插入记录失败，错误码:19 ，错误原因:refused");
}

} // namespace
