#pragma once

#include <sqlite3.h>

#include <string>

// Opens a delivered, read-only database into a handle that the caller owns
// and closes.
class CmySQLite {
public:
    static CmySQLite* getInstance();

    // Copies the file once (TdFileUtil) and opens the copy read-only into
    // *handle. A failed copy leaves *handle as it was; a failed open leaves it
    // null. True when *handle is open.
    bool openDataBase(const std::string& name, sqlite3** handle);

private:
    CmySQLite() = default;
};
