/*
 * Gives each test a temporary folder with an asset half and a writable half, and points the
 * engine's file settings at them. SetUp saves the old settings before it changes them; TearDown
 * shuts the UI down, restores the settings and then deletes the folder. The helpers in between
 * write, read and list files there and build SQLite databases from SQL text.
 */
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "tests/support/UiTest.h"

namespace testsupport {

// UiTest plus an asset folder (the resource root, no search paths) and a
// writable folder of the test's own, removed afterwards; the previous file
// settings come back.
class StoresTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/stores_test_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        // A failed assertion returns from here with m_root empty and m_restoreFiles false, so
        // TearDown skips both the restore and the delete.
        ASSERT_NE(made, nullptr);
        m_root = made;
        // The closing slash matters because names are appended directly: "a.db" becomes m_root +
        // "/assets/a.db".
        m_assets = m_root + "/assets/";
        m_writable = m_root + "/writable/";
        std::filesystem::create_directories(m_assets);
        std::filesystem::create_directories(m_writable);

        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_savedRoot = files->getResourceRoot();
        m_savedSearchPaths = files->getSearchPaths();
        m_savedWritable = files->getWritablePath();
        // Set only once all three old values are saved, so TearDown cannot put back empty ones.
        m_restoreFiles = true;
        files->setResourceRoot(m_assets);
        files->setSearchPaths({});
        files->setWritablePath(m_writable);
    }

    void TearDown() override {
        // Screens and caches go first: they may still touch the folders.
        UiTest::TearDown();
        if (m_restoreFiles) {
            engine::FileUtils* files = engine::FileUtils::getInstance();
            files->setResourceRoot(m_savedRoot);
            files->setSearchPaths(m_savedSearchPaths);
            files->setWritablePath(m_savedWritable);
            m_restoreFiles = false;
        }
        if (!m_root.empty()) {
            std::error_code ignored;
            // The error_code overload reports a failed delete through its argument, which is
            // dropped, so leftovers do not fail the test.
            std::filesystem::remove_all(m_root, ignored);
        }
    }

    const std::string& assets() const { return m_assets; }
    const std::string& writable() const { return m_writable; }

    static void writeFile(const std::string& path, const std::string& bytes) {
        // Replaces existing content; the parent folder must already exist, since a stream does not
        // create it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string readFile(const std::string& path) {
        // A file that cannot be opened reads as an empty string; exists() tells it from an empty
        // file.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    void writeAsset(const std::string& name, const std::string& bytes) { writeFile(m_assets + name, bytes); }

    // Builds a database file from SQL text.
    static void makeDb(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // Copied before sqlite3_free releases the text; the pointer stays null when the SQL
        // succeeds.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        // Checked after the close because a failed assertion returns at once and would leave the
        // database open.
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }
    void makeAssetDb(const std::string& name, const std::string& sql) { makeDb(m_assets + name, sql); }

    std::set<std::string> writableFiles() const {
        std::set<std::string> names;
        // Looks at the top level only, so a subfolder appears by its own name without its
        // contents; the set gives a sorted order.
        for (const auto& entry : std::filesystem::directory_iterator(m_writable))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string m_root;
    std::string m_assets;
    std::string m_writable;

private:
    std::string m_savedRoot;
    std::vector<std::string> m_savedSearchPaths;
    std::string m_savedWritable;
    bool m_restoreFiles = false;
};

}  // namespace testsupport
