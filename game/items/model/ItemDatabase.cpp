/*
 * Opens and closes the item database and turns single rows of its two tables into plain structs.
 * Each lookup starts from an empty row and returns it unchanged on a null handle, a failed query
 * or no match, so callers test found.
 */
#include "game/items/model/ItemDatabase.h"

#include "engine/base/Log.h"
#include "game/core/stores/CmySQLite.h"
#include "game/core/stores/SqlQuery.h"
#include "game/items/model/ItemString.h"

namespace itemdb {

bool open(sqlite3** handle) {
    if (!handle) return false;
    *handle = nullptr;
    return CmySQLite::getInstance()->openDataBase(kDbName, handle);
}

void close(sqlite3** handle) {
    // Since the handle is nulled after closing, a second call does nothing.
    if (!handle || !*handle) return;
    sqlite3_close(*handle);
    *handle = nullptr;
}

GemRow gem(sqlite3* db, int kind, int quality) {
    GemRow row;
    if (!db) return row;
    SqlRows rows;
    if (SqlQuery::select(db, "SELECT t_gem.* FROM t_gem WHERE ID=? and Quality=?", {kind, quality}, rows) !=
        SQLITE_OK) {
        engine::log("t_gem: no row for %d, %d", kind, quality);
        return row;
    }
    if (rows.empty()) return row;
    // Name, icon, description, caption and bonus stand in columns 2, 3, 4, 6 and 7.
    row.found = true;
    // rows.text counts columns from 0, so column 6 is read with index 5. The query selects every
    // column, which ties these indexes to the table's column order.
    row.name = rows.text(0, 1);
    row.icon = rows.text(0, 2);
    row.description = rows.text(0, 3);
    row.caption = rows.text(0, 5);
    row.bonusText = rows.text(0, 6);
    row.bonus = ItemString::toInt(row.bonusText);
    return row;
}

ConsumableRow consumable(sqlite3* db, int id) {
    ConsumableRow row;
    if (!db) return row;
    SqlRows rows;
    if (SqlQuery::select(db, "SELECT t_consumable.* FROM t_consumable WHERE ID=?", {id}, rows) != SQLITE_OK) {
        engine::log("t_consumable: no row for %d", id);
        return row;
    }
    if (rows.empty()) return row;
    row.found = true;
    row.name = rows.text(0, 1);
    row.description = rows.text(0, 2);
    return row;
}

}  // namespace itemdb
