#pragma once

#include <sqlite3.h>

#include <string>

// The two tables of "Data_m.db" that the item screens read. A row that is not
// there reads as empty texts and a bonus of 0.
namespace itemdb {

constexpr const char* kDbName = "Data_m.db";

struct GemRow {
    bool found = false;
    std::string name;
    std::string icon;
    std::string description;
    std::string caption;    // the stat caption of socket texts
    std::string bonusText;  // the bonus as the table holds it
    int bonus = 0;          // its decimal value
};

struct ConsumableRow {
    bool found = false;
    std::string name;
    std::string description;
};

// "Data_m.db" copied once and opened into *handle (null when that fails).
bool open(sqlite3** handle);
void close(sqlite3** handle);

// t_gem of (kind, quality); t_consumable of id. A null handle reads as no row.
GemRow gem(sqlite3* db, int kind, int quality);
ConsumableRow consumable(sqlite3* db, int id);

}  // namespace itemdb
