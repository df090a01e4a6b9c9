/*
 * Gives sound tests the same starting point: the settings object is dropped and the audio engine
 * reset both before and after a test, on top of the folders that StoresTest prepares. A test can
 * then look at two sides of the result, the engine's call log for what was requested and the
 * t_sound table in the writable folder for what was stored.
 */
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/stores/ReadIniDb.h"
#include "tests/game/core/stores/StoresFixture.h"

// A fresh audio engine and a DDPlayMusic that reads its switches anew, over
// the asset and writable folders of StoresTest.
class SoundTest : public StoresTest {
protected:
    // Both columns are 1, so storedSwitches() reads a database made from this script as the single
    // pair (1, 1).
    static constexpr const char* kSettingsOn =
        "create table t_sound(EffectMusic integer, BgMusic integer);"
        "insert into t_sound values(1, 1);";

    void SetUp() override {
        StoresTest::SetUp();
        DDPlayMusic::destroyInstance();
        audio()->reset();
    }
    void TearDown() override {
        // The instance outlives a test unless it is destroyed, and would carry these switches into
        // the next one.
        DDPlayMusic::destroyInstance();
        ReadIniDb::closeSql();
        audio()->reset();
        StoresTest::TearDown();
    }

    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

    // Files of the calls of one kind, in order.
    static std::vector<std::string> calls(engine::AudioEngine::CallKind kind) {
        std::vector<std::string> files;
        for (const auto& call : audio()->getCallLog())
            if (call.kind == kind) files.push_back(call.file);
        return files;
    }
    static std::vector<std::string> playedEffects() { return calls(engine::AudioEngine::CallKind::PlayEffect); }

    // (EffectMusic, BgMusic) of every row of the writable copy.
    std::vector<std::pair<int, int>> storedSwitches() const {
        std::vector<std::pair<int, int>> values;
        sqlite3* db = nullptr;
        const std::string path = m_writable + DDPlayMusic::kDbName;
        // Without the create flag a missing file is an open error, which gives an empty list
        // instead of a new database.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "select EffectMusic, BgMusic from t_sound", -1, &stmt, nullptr) == SQLITE_OK) {
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    values.emplace_back(sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1));
            }
            sqlite3_finalize(stmt);
        }
        // SQLite may hand out a handle even when opening fails, so the close stands outside the
        // success branch; null is accepted too.
        sqlite3_close(db);
        return values;
    }
};
