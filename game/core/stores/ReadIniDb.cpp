/*
 * Keeps one static SQLite handle that openSql replaces, closeSql releases and selectValue queries.
 * A second openSql closes the handle returned by the first, so two uses must not overlap.
 */
#include "game/core/stores/ReadIniDb.h"

#include "engine/base/Log.h"
#include "game/core/stores/SqlQuery.h"
#include "game/core/stores/SqlRows.h"
#include "game/core/stores/TdFileUtil.h"

sqlite3* ReadIniDb::m_DataBase = nullptr;

sqlite3* ReadIniDb::openSql(const std::string& name, int inPlace, bool readOnly) {
    // A handle that a caller left open is closed, not leaked.
    closeSql();

    std::string path;
    if (inPlace) {
        path = TdFileUtil::localPath(name);
    } else if (!TdFileUtil::getLocalFile(name, path)) {
        return nullptr;
    }

    // Neither choice includes SQLITE_OPEN_CREATE, so a missing file makes the open fail instead of
    // producing an empty database.
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path.c_str(), &m_DataBase, flags, nullptr);
    if (rc != SQLITE_OK) {
        engine::log("open db err: %d, %s", rc, name.c_str());
        // A failed open may still have set m_DataBase; closeSql releases it and puts back null.
        closeSql();
        return nullptr;
    }
    return m_DataBase;
}

void ReadIniDb::closeSql() {
    if (m_DataBase) sqlite3_close_v2(m_DataBase);
    m_DataBase = nullptr;
}

int ReadIniDb::selectValue() {
    SqlRows rows;
    if (SqlQuery::select(m_DataBase, "select t_user.curCity from t_user where user_id = 1", {}, rows) != SQLITE_OK)
        return 0;
    return rows.intValue(0, 0);
}
