#pragma once

#include <sqlite3.h>

#include <string>

// Opens a database of the writable directory into one handle shared by all its
// callers; each caller opens, uses and closes it within one call.
class ReadIniDb {
public:
    // inPlace == 0: the delivered file is copied once first (TdFileUtil);
    // otherwise the file already in the writable directory is opened, and a
    // missing one is not created. readOnly opens without write access.
    // Returns the shared handle, or null.
    static sqlite3* openSql(const std::string& name, int inPlace, bool readOnly = false);
    static void closeSql();
    static sqlite3* getDataBase() { return m_DataBase; }

    // "select t_user.curCity from t_user where user_id = 1" on the shared
    // handle; 0 when there is no such row. Nothing calls it.
    static int selectValue();

    // Unused stubs kept with the class.
    static void selectTable() {}
    static void updateData() {}
    static int getLoadRecordCount() { return 0; }
    static void readLoadRecord() {}
    static void insertRecord() {}

private:
    static sqlite3* m_DataBase;
};
