/*
 * Turns numbers for menus, towers, projectiles, deaths and heroes into sound file names and plays
 * them through FFSoundManager. The lookup functions that have a gap in their range answer null
 * there, and playEffect drops a null, so callers need not check their numbers first. Two switches
 * decide whether anything plays: they are read from the settings database when the instance is
 * made, and the switch functions flip and store them. The database is opened for one read or write
 * and closed right after it.
 */
#include "game/core/audio/DDPlayMusic.h"

#include <sqlite3.h>

#include <string>

#include "engine/base/Log.h"
#include "game/core/audio/FFSoundManager.h"
#include "game/core/stores/ReadIniDb.h"
#include "game/core/stores/SqlQuery.h"
#include "game/core/stores/SqlRows.h"

namespace {

DDPlayMusic* s_instance = nullptr;

const char* menuFile(int n) {
    static const char* const files[] = {"MEU10001.mp3", "MEU10002.mp3", "MEU10003.mp3", "MEU10004.mp3",
                                        "MEU10005.mp3", "MEU10006.mp3", "MEU10007.mp3", "MEU10008.mp3"};
    return n >= 1 && n <= 8 ? files[n - 1] : nullptr;
}

const char* towerFile(int kind, int level) {
    switch (kind) {
    case 2: return "TOR10001.mp3";
    case 3: return "TOR20001.mp3";
    case 4: return "TOR40001.mp3";
    // Only this kind looks at the level: 1 to 3 share a file, 4 and 5 have their own, and a level
    // such as 0 or 6 is silent.
    case 5:
        if (level >= 1 && level <= 3) return "TOR30001.mp3";
        if (level == 4) return "TOR30002.mp3";
        if (level == 5) return "TOR30003.mp3";
        return nullptr;
    default: return nullptr;
    }
}

const char* projectileFile(int kind, int level) {
    switch (kind) {
    case 2: return level == 4 ? "TOR10002.mp3" : "TOR10003.mp3";
    // Levels without a file of their own take the last one, so kind 3 at level 2, or even 0, gives
    // TOR20002.mp3.
    case 3: return level == 4 ? "TOR20003.mp3" : level == 5 ? "TOR20004.mp3" : "TOR20002.mp3";
    case 4: return level == 4 ? "TOR40003.mp3" : level == 5 ? "TOR40004.mp3" : "TOR40002.mp3";
    default: return nullptr;  // the giant hammer's blow has no hit sound
    }
}

const char* dieFile(int id) {
    // Must come before the range test, as 11 is below 1000 too. Then 999 gives CHR10002.mp3 and
    // 1000 gives CHR10001.mp3.
    if (id == 11) return "CHR10003.mp3";
    return id < 1000 ? "CHR10002.mp3" : "CHR10001.mp3";
}

const char* heroFile(int n) {
    switch (n) {
    case 1: return "CHR10005.mp3";
    case 2: return "CHR10006.mp3";
    case 3: return "CHR10007.mp3";
    default: return nullptr;
    }
}

const char* bgmFile(int n) {
    static const char* const files[] = {"BGM10001.mp3", "BGM10002.mp3", "BGM10003.mp3"};
    return n >= 1 && n <= 3 ? files[n - 1] : nullptr;
}

}  // namespace

const char* const DDPlayMusic::kDbName = "SetingSound.db";

DDPlayMusic* DDPlayMusic::getIntance() {
    if (!s_instance) {
        s_instance = new DDPlayMusic();
        s_instance->loadSoundSeting();
    }
    return s_instance;
}

void DDPlayMusic::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void DDPlayMusic::loadSoundSeting() {
    sqlite3* db = ReadIniDb::openSql(kDbName, 0);
    if (!db) return;  // the opener has logged why; both switches stay on

    SqlRows rows;
    const int rc = SqlQuery::select(db, "select t_sound.* from t_sound", {}, rows);
    // Closed before the result is looked at, so the error returns below leave no database open.
    ReadIniDb::closeSql();
    if (rc != SQLITE_OK) {
        engine::log("read sound seting err: %d", rc);
        return;
    }
    // The values are read by position, effects in column 0 and music in column 1. Without a row or
    // a second column the defaults stay.
    if (rows.empty() || rows.columnCount() < 2) {
        engine::log("read sound seting err: no row in t_sound");
        return;
    }
    m_bEffect = rows.intValue(0, 0) != 0;
    m_bMusic = rows.intValue(0, 1) != 0;
}

void DDPlayMusic::updateSoundSeting(int which, bool on) {
    // A column name cannot be bound as a parameter, so each switch has its own statement. Neither
    // has a where clause: the value goes into every row of t_sound.
    const char* sql = nullptr;
    if (which == 1)
        sql = "update t_sound set EffectMusic = ?";
    else if (which == 2)
        sql = "update t_sound set BgMusic = ?";
    else
        return;

    sqlite3* db = ReadIniDb::openSql(kDbName, 1);
    if (!db) return;
    const int rc = SqlQuery::run(db, sql, {on ? 1 : 0});
    ReadIniDb::closeSql();
    if (rc != SQLITE_OK) engine::log("update sound seting err: %d", rc);
}

bool DDPlayMusic::switchEffect() {
    m_bEffect = !m_bEffect;
    updateSoundSeting(1, m_bEffect);
    return m_bEffect;
}

bool DDPlayMusic::switchMusic() {
    m_bMusic = !m_bMusic;
    updateSoundSeting(2, m_bMusic);
    if (m_bMusic)
        resumeBgMu();
    else
        pauseBgMu();
    return m_bMusic;
}

void DDPlayMusic::playEffect(const char* file) {
    if (m_bEffect && file) FFSoundManager::getIntance()->playByName(file);
}

void DDPlayMusic::playMenuMusic(int n) { playEffect(menuFile(n)); }

void DDPlayMusic::playSkillMusic(int id) {
    // An id without a skill sound gives an empty name, which has to stop here, because playEffect
    // holds back only null.
    const std::string file = FFSoundManager::skillSoundFile(id);
    if (!file.empty()) playEffect(file.c_str());
}

void DDPlayMusic::playTowerMusic(int kind, int level) { playEffect(towerFile(kind, level)); }

void DDPlayMusic::playProjectileMusic(int kind, int level) { playEffect(projectileFile(kind, level)); }

void DDPlayMusic::playCharacterDieMusic(int id) { playEffect(dieFile(id)); }

void DDPlayMusic::playCharacterSillMusic() { playEffect("CHR10004.mp3"); }

void DDPlayMusic::playHeroMusic(int n) { playEffect(heroFile(n)); }

void DDPlayMusic::playWarningMusic() { playEffect("WAG10001.mp3"); }

void DDPlayMusic::playBGM(int n) {
    const char* file = bgmFile(n);
    // Asks the music switch, not the effect switch, and therefore does not go through playEffect.
    if (m_bMusic && file) FFSoundManager::getIntance()->playByName(file);
}

void DDPlayMusic::stopBGM() { FFSoundManager::getIntance()->stopBgMu(); }

void DDPlayMusic::pauseBgMu() { FFSoundManager::getIntance()->pauseBgMu(); }

void DDPlayMusic::resumeBgMu() { FFSoundManager::getIntance()->resumeBgMu(); }
