/*
 * Tests how database files are opened and how SQL is run on them. The first group works on real
 * files: a delivered database is copied to the writable folder, opened through the shared handle
 * or a handle of the caller's own, and checked by content, log and files left behind. The second
 * group needs no files and runs statements on an in-memory database, checking bound values, result
 * reading and refused statements. Every shared open must be paired with a close, since the handle
 * outlives the call that made it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "game/core/stores/CmySQLite.h"
#include "game/core/stores/ReadIniDb.h"
#include "game/core/stores/SqlQuery.h"
#include "game/core/stores/SqlRows.h"
#include "game/core/stores/TdFileUtil.h"
#include "tests/game/core/stores/StoresFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Both switches start at 1, so a later 0 or 7 shows which write a read came from.
const char* const kSettingsSql =
    "create table t_sound(EffectMusic integer, BgMusic integer);"
    "insert into t_sound values(1, 1);"
    "create table t_login(account text, pwd text);";

class DatabaseTest : public StoresTest {
protected:
    // A failed ASSERT leaves the test body early with the shared handle still open. Closing it
    // here keeps it from reaching the next test, and it happens before the base class tears down.
    void TearDown() override {
        ReadIniDb::closeSql();
        StoresTest::TearDown();
    }
};

TEST_F(DatabaseTest, SharedHandleCopiesOnceAndLaterOpensInPlaceKeepWrites) {
    makeAssetDb("SetingSound.db", kSettingsSql);

    // With 0 as second argument the delivered file is copied first if there is no copy yet. With
    // 1, as further down, the file in the writable folder is opened as it is.
    sqlite3* db = ReadIniDb::openSql("SetingSound.db", 0);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(ReadIniDb::getDataBase(), db);
    SqlRows rows;
    ASSERT_EQ(SqlQuery::select(db, "select t_sound.* from t_sound", {}, rows), SQLITE_OK);
    EXPECT_EQ(rows.text(0, "EffectMusic"), "1");
    // Columns can be read by name or by index; index 1 is BgMusic.
    EXPECT_EQ(rows.intValue(0, 1), 1);
    ReadIniDb::closeSql();
    EXPECT_EQ(ReadIniDb::getDataBase(), nullptr);

    db = ReadIniDb::openSql("SetingSound.db", 1);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(SqlQuery::run(db, "update t_sound set BgMusic = ?", {0}), SQLITE_OK);
    ReadIniDb::closeSql();

    // A new delivery does not undo the stored switch.
    makeAssetDb("SetingSound.db", "update t_sound set EffectMusic = 7;");
    db = ReadIniDb::openSql("SetingSound.db", 0);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(SqlQuery::select(db, "select EffectMusic, BgMusic from t_sound", {}, rows), SQLITE_OK);
    EXPECT_EQ(rows.rowCount(), 1);
    // EffectMusic is still 1 and not the delivered 7, and BgMusic keeps the 0 written through the
    // in-place handle. The open with 0 therefore found the copy and left it alone.
    EXPECT_EQ(rows.intValue(0, 0), 1);
    EXPECT_EQ(rows.intValue(0, 1), 0);
}

TEST_F(DatabaseTest, InPlaceOpenOfAMissingFileCreatesNothingThatBlocksTheCopy) {
    testsupport::LogCapture log;
    EXPECT_EQ(ReadIniDb::openSql("SetingSound.db", 1), nullptr);
    EXPECT_EQ(ReadIniDb::getDataBase(), nullptr);
    EXPECT_TRUE(log.contains("open db err: 14, SetingSound.db"));
    // sqlite3_open with its default behaviour creates a missing database, so the open has to ask
    // for an existing file to leave the folder empty.
    EXPECT_TRUE(writableFiles().empty());

    makeAssetDb("SetingSound.db", kSettingsSql);
    sqlite3* db = ReadIniDb::openSql("SetingSound.db", 0);
    ASSERT_NE(db, nullptr);
    SqlRows rows;
    ASSERT_EQ(SqlQuery::select(db, "select t_sound.* from t_sound", {}, rows), SQLITE_OK);
    EXPECT_EQ(rows.rowCount(), 1);
}

TEST_F(DatabaseTest, SharedHandleFailedCopyGivesNullWithoutOpening) {
    testsupport::LogCapture log;
    EXPECT_EQ(ReadIniDb::openSql("Data_m.db", 0), nullptr);
    EXPECT_TRUE(log.contains("err get data from file: Data_m.db"));
    // Without a copy SQLite is not even asked, so the log holds the copy error alone.
    EXPECT_FALSE(log.contains("open db err"));
    EXPECT_TRUE(writableFiles().empty());
}

TEST_F(DatabaseTest, PerAccountCopyOpensInPlaceInsideTheWritableFolder) {
    makeAssetDb("gameProgress.db",
                "create table progress(firstTD integer, firstPK integer);"
                "insert into progress values(1, 1);");
    // Two of these accounts can serve as file names as they are. The one with slashes and the one
    // with a leading dot have to be encoded to stay directly inside the folder.
    for (const std::string account : {"player01", "../../escape", ".profile", "张三"}) {
        const std::string name = TdFileUtil::accountDbName(account);
        std::string path;
        ASSERT_TRUE(TdFileUtil::getLocalFileAs("gameProgress.db", name, path)) << account;
        // parent_path drops the trailing slash that m_writable carries, so it is added back before
        // comparing.
        EXPECT_EQ(std::filesystem::path(path).parent_path().string() + "/", m_writable) << account;
        sqlite3* db = ReadIniDb::openSql(name, 1);
        ASSERT_NE(db, nullptr) << account;
        EXPECT_EQ(SqlQuery::run(db, "update progress set firstTD = 2"), SQLITE_OK);
        ReadIniDb::closeSql();
    }
    EXPECT_TRUE(exists(m_writable + "player01.db"));
    EXPECT_TRUE(exists(m_writable + "张三.db"));
    // One file per account: the template is not copied under its own name, and no journal remains
    // after the updates.
    EXPECT_EQ(writableFiles().size(), 4u);
    EXPECT_FALSE(exists(m_root + "/escape"));
}

TEST_F(DatabaseTest, ReadOnlyOpensRefuseWrites) {
    makeAssetDb("Data_m.db",
                "create table t_skill(ID integer, info text);"
                "insert into t_skill values(1, '以逸待劳');");
    // Kept to compare the copy byte for byte after both handles have refused to write.
    const std::string delivered = readFile(m_assets + "Data_m.db");

    // The third argument asks for a read-only handle. Selects work, while the delete below gets
    // SQLITE_READONLY from SQLite itself.
    sqlite3* shared = ReadIniDb::openSql("Data_m.db", 0, true);
    ASSERT_NE(shared, nullptr);
    SqlRows rows;
    ASSERT_EQ(SqlQuery::select(shared, "select t_skill.* from t_skill where ID = ?", {1}, rows), SQLITE_OK);
    EXPECT_EQ(rows.text(0, 1), "以逸待劳");
    EXPECT_EQ(SqlQuery::run(shared, "delete from t_skill"), SQLITE_READONLY);
    ReadIniDb::closeSql();

    // This handle belongs to the caller, who must close it; closeSql only deals with the shared
    // one.
    sqlite3* own = nullptr;
    ASSERT_TRUE(CmySQLite::getInstance()->openDataBase("Data_m.db", &own));
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(SqlQuery::select(own, "select info from t_skill", {}, rows), SQLITE_OK);
    EXPECT_EQ(rows.text(0, 0), "以逸待劳");
    EXPECT_EQ(SqlQuery::run(own, "insert into t_skill values(?, ?)", {2, "x"}), SQLITE_READONLY);
    sqlite3_close(own);

    EXPECT_EQ(readFile(m_writable + "Data_m.db"), delivered);
}

TEST_F(DatabaseTest, OwnHandleFailedCopyLeavesTheHandleAsTheCallerSetIt) {
    testsupport::LogCapture log;
    sqlite3* handle = nullptr;
    EXPECT_FALSE(CmySQLite::getInstance()->openDataBase("Data_Help.db", &handle));
    EXPECT_EQ(handle, nullptr);

    // An unrelated open database gives the handle a value that can be recognised. If a failed open
    // overwrote it, the caller would lose the only pointer to a connection that still has to be
    // closed.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &other), SQLITE_OK);
    handle = other;
    EXPECT_FALSE(CmySQLite::getInstance()->openDataBase("Data_Help.db", &handle));
    EXPECT_EQ(handle, other);
    sqlite3_close(other);
    EXPECT_TRUE(log.contains("err get data from file: Data_Help.db"));
    EXPECT_FALSE(log.contains("err open db file"));
}

TEST_F(DatabaseTest, FailedOpensAreLoggedAndGiveNull) {
    makeAssetDb("Data_Help.db", "create table Help_List(name text);");
    // Longer than the database engine takes for a path, though the copy itself works.
    std::string deep = m_root;
    // Each folder name stays below the usual limit of 255 bytes, while the whole path grows by 3 *
    // 201 = 603 characters.
    for (int i = 0; i < 3; ++i) deep += "/" + std::string(200, 'd');
    engine::FileUtils::getInstance()->setWritablePath(deep);
    const std::string path = deep + "/Data_Help.db";

    testsupport::LogCapture log;
    sqlite3* handle = nullptr;
    EXPECT_FALSE(CmySQLite::getInstance()->openDataBase("Data_Help.db", &handle));
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(log.contains("err open db file: Data_Help.db, " + path));
    // The copy is there, so the failure came from the open and not from the copy step.
    EXPECT_TRUE(exists(path));

    EXPECT_EQ(ReadIniDb::openSql("Data_Help.db", 0), nullptr);
    EXPECT_EQ(ReadIniDb::getDataBase(), nullptr);
    EXPECT_TRUE(log.contains("open db err: 14, Data_Help.db"));
}

// A fresh in-memory database for each test, so rows never carry over and no file needs cleaning
// up.
class SqlQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        ASSERT_EQ(SqlQuery::run(m_db, "create table t_login(account text, pwd text, level integer, rate real)"),
                  SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(m_db); }
    // Reads the single cell of the result. An unreadable cell gives 0 as well, so 0 alone does not
    // prove that the table still exists.
    int count() {
        SqlRows rows;
        SqlQuery::select(m_db, "select count(*) from t_login", {}, rows);
        return rows.intValue(0, 0);
    }
    sqlite3* m_db = nullptr;
};

TEST_F(SqlQueryTest, BoundValuesRoundTripWhateverTheyHold) {
    // Quotes, a piece of SQL, a question mark, a semicolon and the empty string would change or
    // break a statement if pasted into its text. As bound values they are only data.
    const std::string accounts[] = {
        "O'Brien", "say \"hi\"", "x'); drop table t_login; --", "张三丰", "a?b", "semi;colon", "",
    };
    // Each row stores its position in the list as level, so the fourth account has level 3.
    int level = 0;
    for (const std::string& account : accounts) {
        ASSERT_EQ(SqlQuery::run(m_db, "insert into t_login(account, pwd, level, rate) values(?, ?, ?, ?)",
                                {account, "密码'" + account, level++, 0.5}),
                  SQLITE_OK)
            << account;
    }
    // All seven rows are there, so the text containing "drop table" was stored and not run.
    EXPECT_EQ(count(), 7);
    for (const std::string& account : accounts) {
        SqlRows rows;
        ASSERT_EQ(SqlQuery::select(m_db, "select pwd, level, rate from t_login where account = ?", {account}, rows),
                  SQLITE_OK);
        ASSERT_EQ(rows.rowCount(), 1) << account;
        EXPECT_EQ(rows.text(0, "pwd"), "密码'" + account);
        EXPECT_EQ(rows.text(0, "rate"), "0.5");
    }
    SqlRows rows;
    ASSERT_EQ(SqlQuery::select(m_db, "select level from t_login where account = ?", {"张三丰"}, rows), SQLITE_OK);
    EXPECT_EQ(rows.intValue(0, 0), 3);

    // Null and 64-bit values.
    ASSERT_EQ(SqlQuery::run(m_db, "insert into t_login values(?, ?, ?, ?)", {nullptr, "n", 5000000000LL, nullptr}),
              SQLITE_OK);
    ASSERT_EQ(SqlQuery::select(m_db, "select * from t_login where pwd = ?", {"n"}, rows), SQLITE_OK);
    // NULL reads as "", the same as an empty text.
    EXPECT_EQ(rows.text(0, 0), "");
    EXPECT_EQ(rows.text(0, 2), "5000000000");
    // Values too large for an int stop at its maximum. Keeping just the low 32 bits of 5000000000
    // would give 705032704.
    EXPECT_EQ(rows.intValue(0, 2), 2147483647);
}

TEST_F(SqlQueryTest, TextWithANulByteIsStoredWhole) {
    // The length is passed explicitly, because the constructor without it would stop at the NUL
    // and keep only "ab".
    const std::string pwd("ab\0cd", 5);
    ASSERT_EQ(SqlQuery::run(m_db, "insert into t_login(account, pwd) values(?, ?)", {"lord", pwd}), SQLITE_OK);
    SqlRows rows;
    // length() on text counts only up to the first NUL. The cast to blob makes it count all five
    // bytes.
    ASSERT_EQ(SqlQuery::select(m_db, "select pwd, length(cast(pwd as blob)) from t_login", {}, rows), SQLITE_OK);
    EXPECT_EQ(rows.text(0, 0), pwd);
    EXPECT_EQ(rows.intValue(0, 1), 5);
}

TEST_F(SqlQueryTest, ZeroRowsAndMissingColumnsReadEmpty) {
    SqlRows rows;
    ASSERT_EQ(SqlQuery::select(m_db, "select account, pwd from t_login", {}, rows), SQLITE_OK);
    EXPECT_TRUE(rows.empty());
    // The column count comes from the statement, so it is known even without rows.
    EXPECT_EQ(rows.columnCount(), 2);
    EXPECT_EQ(rows.text(0, 0), "");
    EXPECT_EQ(rows.intValue(0, 1), 0);
    EXPECT_EQ(rows.text(-1, -1), "");

    ASSERT_EQ(SqlQuery::run(m_db, "insert into t_login(account) values(?)", {"lord"}), SQLITE_OK);
    ASSERT_EQ(SqlQuery::select(m_db, "select account, pwd from t_login", {}, rows), SQLITE_OK);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.text(0, 0), "lord");
    EXPECT_EQ(rows.text(0, 1), "");  // NULL
    EXPECT_EQ(rows.text(0, 2), "");
    EXPECT_EQ(rows.text(0, 24), "");
    EXPECT_EQ(rows.text(1, 0), "");
    // The table has this column, but the select did not ask for it, so the result does not know
    // the name.
    EXPECT_EQ(rows.text(0, "level"), "");
    EXPECT_EQ(rows.intValue(0, "nothing"), 0);
    EXPECT_EQ(rows.columnName(5), "");
    EXPECT_EQ(rows.columnIndex("pwd"), 1);
}

TEST_F(SqlQueryTest, StatementsThatCannotRunAsWrittenAreRefused) {
    ASSERT_EQ(SqlQuery::run(m_db, "insert into t_login(account) values(?)", {"kept"}), SQLITE_OK);

    // Fewer values than parameters would bind NULL silently.
    EXPECT_EQ(SqlQuery::run(m_db, "insert into t_login(account, pwd) values(?, ?)", {"only one"}), SQLITE_RANGE);
    // Too many values are refused just like too few.
    EXPECT_EQ(SqlQuery::run(m_db, "delete from t_login where account = ?", {"a", "b"}), SQLITE_RANGE);
    // A second statement would not run; refuse the whole text.
    EXPECT_EQ(SqlQuery::run(m_db, "delete from t_login; drop table t_login"), SQLITE_MISUSE);
    // The row is still there: the two-statement text was refused before its first half, a valid
    // delete, could run.
    EXPECT_EQ(count(), 1);

    SqlRows rows;
    // Fills the result first, so that the failing select below shows that old rows and columns are
    // cleared.
    ASSERT_EQ(SqlQuery::select(m_db, "select * from t_login", {}, rows), SQLITE_OK);
    EXPECT_EQ(SqlQuery::select(m_db, "select * from no_such_table", {}, rows), SQLITE_ERROR);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(rows.columnCount(), 0);
    EXPECT_EQ(SqlQuery::select(nullptr, "select 1", {}, rows), SQLITE_MISUSE);
    EXPECT_EQ(SqlQuery::run(m_db, "   "), SQLITE_MISUSE);
    // Blanks after the closing semicolon do not count as a second statement.
    EXPECT_EQ(SqlQuery::run(m_db, "delete from t_login where account = ?;  ", {"kept"}), SQLITE_OK);
    EXPECT_EQ(count(), 0);
}

}  // namespace
