/*
 * Resolves a delivered database name to its copy in the writable directory and opens that copy
 * read-only for the caller.
 */
#include "game/core/stores/CmySQLite.h"

#include "engine/base/Log.h"
#include "game/core/stores/TdFileUtil.h"

CmySQLite* CmySQLite::getInstance() {
    static CmySQLite instance;
    return &instance;
}

bool CmySQLite::openDataBase(const std::string& name, sqlite3** handle) {
    if (!handle) return false;
    std::string path;
    if (!TdFileUtil::getLocalFile(name, path)) return false;

    const int rc = sqlite3_open_v2(path.c_str(), handle, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        engine::log("err open db file: %s, %s", name.c_str(), path.c_str());
        // SQLite can hand back a handle even when the open fails, so it is closed before the
        // caller sees null.
        sqlite3_close_v2(*handle);
        *handle = nullptr;
        return false;
    }
    return true;
}
