/*
 * Checks which file each sound number plays, and how the effect and music switches are read, kept
 * and stored. A fresh DDPlayMusic reads its switches on the first getIntance(), so a test lays
 * down the database before that call and uses destroyInstance() to stand for a new process. The
 * delivered database is copied to a writable folder, and that copy is what later runs read and
 * update. Setting a switch changes only the object; updateSoundSeting() writes it to the database.
 * When the database can't be read, both switches count as on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/audio/DDPlayMusic.h"
#include "tests/game/core/audio/SoundFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Kind = engine::AudioEngine::CallKind;
using DDPlayMusicTest = SoundTest;

// One call with the file it must play. The label names the row in a failure message.
struct SoundCase {
    const char* what;
    std::function<void(DDPlayMusic*)> play;
    const char* file;  // null: nothing plays
};

// The rows sit on both sides of each range, so a limit that is off by one shows. Menu numbers run
// from 1 to 8 and skill numbers from 1 to 20, each giving the file numbered 10000 plus that
// number: skill 20 plays SKL10020.mp3, while 0 and 21 play nothing. For dying characters, 999 and
// 1000 mark the change to CHR10001.mp3.
std::vector<SoundCase> soundTable() {
    using M = DDPlayMusic;
    // For towers 2, 3 and 4 the first number alone settles the sound in these rows, as 2,1 and 2,5
    // show; tower 5 also needs the second: 1 and 3 share TOR30001.mp3, 4 and 5 have their own, 0
    // and 6 are silent. Hits use both numbers, with a common file where the second has none of its
    // own: 3,3 and 3,6 both play TOR20002.mp3, but 3,4 plays TOR20003.mp3.
    return {
        {"menu 0", [](M* m) { m->playMenuMusic(0); }, nullptr},
        {"menu 1", [](M* m) { m->playMenuMusic(1); }, "MEU10001.mp3"},
        {"menu 4", [](M* m) { m->playMenuMusic(4); }, "MEU10004.mp3"},
        {"menu 8", [](M* m) { m->playMenuMusic(8); }, "MEU10008.mp3"},
        {"menu 9", [](M* m) { m->playMenuMusic(9); }, nullptr},
        {"skill 0", [](M* m) { m->playSkillMusic(0); }, nullptr},
        {"skill 1", [](M* m) { m->playSkillMusic(1); }, "SKL10001.mp3"},
        {"skill 20", [](M* m) { m->playSkillMusic(20); }, "SKL10020.mp3"},
        {"skill 21", [](M* m) { m->playSkillMusic(21); }, nullptr},
        {"tower 1,1", [](M* m) { m->playTowerMusic(1, 1); }, nullptr},
        {"tower 2,1", [](M* m) { m->playTowerMusic(2, 1); }, "TOR10001.mp3"},
        {"tower 2,5", [](M* m) { m->playTowerMusic(2, 5); }, "TOR10001.mp3"},
        {"tower 3,4", [](M* m) { m->playTowerMusic(3, 4); }, "TOR20001.mp3"},
        {"tower 4,5", [](M* m) { m->playTowerMusic(4, 5); }, "TOR40001.mp3"},
        {"tower 5,0", [](M* m) { m->playTowerMusic(5, 0); }, nullptr},
        {"tower 5,1", [](M* m) { m->playTowerMusic(5, 1); }, "TOR30001.mp3"},
        {"tower 5,3", [](M* m) { m->playTowerMusic(5, 3); }, "TOR30001.mp3"},
        {"tower 5,4", [](M* m) { m->playTowerMusic(5, 4); }, "TOR30002.mp3"},
        {"tower 5,5", [](M* m) { m->playTowerMusic(5, 5); }, "TOR30003.mp3"},
        {"tower 5,6", [](M* m) { m->playTowerMusic(5, 6); }, nullptr},
        {"tower 6,1", [](M* m) { m->playTowerMusic(6, 1); }, nullptr},
        {"hit 1,4", [](M* m) { m->playProjectileMusic(1, 4); }, nullptr},
        {"hit 2,3", [](M* m) { m->playProjectileMusic(2, 3); }, "TOR10003.mp3"},
        {"hit 2,4", [](M* m) { m->playProjectileMusic(2, 4); }, "TOR10002.mp3"},
        {"hit 2,5", [](M* m) { m->playProjectileMusic(2, 5); }, "TOR10003.mp3"},
        {"hit 3,3", [](M* m) { m->playProjectileMusic(3, 3); }, "TOR20002.mp3"},
        {"hit 3,4", [](M* m) { m->playProjectileMusic(3, 4); }, "TOR20003.mp3"},
        {"hit 3,5", [](M* m) { m->playProjectileMusic(3, 5); }, "TOR20004.mp3"},
        {"hit 3,6", [](M* m) { m->playProjectileMusic(3, 6); }, "TOR20002.mp3"},
        {"hit 4,1", [](M* m) { m->playProjectileMusic(4, 1); }, "TOR40002.mp3"},
        {"hit 4,4", [](M* m) { m->playProjectileMusic(4, 4); }, "TOR40003.mp3"},
        {"hit 4,5", [](M* m) { m->playProjectileMusic(4, 5); }, "TOR40004.mp3"},
        {"hit 5,4", [](M* m) { m->playProjectileMusic(5, 4); }, nullptr},
        {"hit 5,1", [](M* m) { m->playProjectileMusic(5, 1); }, nullptr},
        {"die 10", [](M* m) { m->playCharacterDieMusic(10); }, "CHR10002.mp3"},
        {"die 11", [](M* m) { m->playCharacterDieMusic(11); }, "CHR10003.mp3"},
        {"die 999", [](M* m) { m->playCharacterDieMusic(999); }, "CHR10002.mp3"},
        {"die 1000", [](M* m) { m->playCharacterDieMusic(1000); }, "CHR10001.mp3"},
        {"die 1024", [](M* m) { m->playCharacterDieMusic(1024); }, "CHR10001.mp3"},
        {"ability", [](M* m) { m->playCharacterSillMusic(); }, "CHR10004.mp3"},
        {"hero 0", [](M* m) { m->playHeroMusic(0); }, nullptr},
        {"hero 1", [](M* m) { m->playHeroMusic(1); }, "CHR10005.mp3"},
        {"hero 2", [](M* m) { m->playHeroMusic(2); }, "CHR10006.mp3"},
        {"hero 3", [](M* m) { m->playHeroMusic(3); }, "CHR10007.mp3"},
        {"hero 4", [](M* m) { m->playHeroMusic(4); }, nullptr},
        {"warning", [](M* m) { m->playWarningMusic(); }, "WAG10001.mp3"},
        {"bgm 0", [](M* m) { m->playBGM(0); }, nullptr},
        {"bgm 1", [](M* m) { m->playBGM(1); }, "BGM10001.mp3"},
        {"bgm 3", [](M* m) { m->playBGM(3); }, "BGM10003.mp3"},
        {"bgm 4", [](M* m) { m->playBGM(4); }, nullptr},
    };
}

TEST_F(DDPlayMusicTest, SoundNumbersPlayTheirFilesOnceAsEffects) {
    // The database must be there before the first getIntance(), which reads the switches from it.
    makeAssetDb(DDPlayMusic::kDbName, kSettingsOn);
    DDPlayMusic* music = DDPlayMusic::getIntance();
    // With a switch off, rows that name a file would be silent, so the table means something only
    // when both are on.
    ASSERT_TRUE(music->isEffectOn());
    ASSERT_TRUE(music->isMusicOn());

    for (const SoundCase& c : soundTable()) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so that a size of 1 below means this call played exactly one
        // sound.
        audio()->clearCallLog();
        c.play(music);
        if (c.file) {
            ASSERT_EQ(audio()->getCallLog().size(), 1u);
            const auto& call = audio()->getCallLog().front();
            // This holds for the bgm rows too: playBGM() plays its file as an effect, once, and
            // not as background music.
            EXPECT_EQ(call.kind, Kind::PlayEffect);
            EXPECT_EQ(call.file, c.file);
            EXPECT_FALSE(call.loop);
        } else {
            EXPECT_TRUE(audio()->getCallLog().empty());
        }
    }
    // The music switch does not touch the music that is on.
    EXPECT_EQ(audio()->getMusicState(), engine::AudioEngine::MusicState::Stopped);
}

TEST_F(DDPlayMusicTest, EffectSwitchOffSilencesEveryEffectAndMusicSwitchOffSilencesPlayBGM) {
    DDPlayMusic* music = DDPlayMusic::getIntance();
    music->setEffectOn(false);
    // The log is cleared once, before the whole table, so what it holds afterwards is everything
    // that got past the switch.
    audio()->clearCallLog();
    std::vector<std::string> bgm;
    for (const SoundCase& c : soundTable()) {
        c.play(music);
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix BGM. The expected list is collected in table order: BGM10001.mp3, then
        // BGM10003.mp3.
        if (c.file && std::string(c.file).rfind("BGM", 0) == 0) bgm.push_back(c.file);
    }
    // Only playBGM, which answers to the music switch, still plays.
    EXPECT_EQ(playedEffects(), bgm);

    music->setEffectOn(true);
    // Now the other way round: music off silences playBGM(), while an ordinary effect still plays.
    music->setMusicOn(false);
    audio()->clearCallLog();
    music->playBGM(1);
    music->playBGM(2);
    EXPECT_TRUE(audio()->getCallLog().empty());
    music->playMenuMusic(4);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"MEU10004.mp3"});
}

TEST_F(DDPlayMusicTest, MusicControlsForwardToTheAudioEngine) {
    DDPlayMusic* music = DDPlayMusic::getIntance();
    // Started on the engine itself, because playBGM() would play an effect and leave these
    // controls nothing to act on.
    audio()->playBackgroundMusic("BGM10002.mp3", true);
    music->pauseBgMu();
    EXPECT_EQ(audio()->getMusicState(), engine::AudioEngine::MusicState::Paused);
    music->resumeBgMu();
    EXPECT_EQ(audio()->getMusicState(), engine::AudioEngine::MusicState::Playing);
    music->stopBGM();
    EXPECT_EQ(audio()->getMusicState(), engine::AudioEngine::MusicState::Stopped);
    // Stopping the music does not unload its file.
    EXPECT_TRUE(audio()->isMusicLoaded("BGM10002.mp3"));
}

TEST_F(DDPlayMusicTest, SwitchesComeFromTheFirstRowColumnsInOrder) {
    // The two rows hold opposite values, so reading the second row or swapping the columns would
    // turn both results round. The 7 shows that any value other than 0 used here counts as on, not
    // just 1.
    makeAssetDb(DDPlayMusic::kDbName,
                "create table t_sound(EffectMusic integer, BgMusic integer);"
                "insert into t_sound values(0, 7);"
                "insert into t_sound values(1, 0);");
    DDPlayMusic* music = DDPlayMusic::getIntance();
    EXPECT_FALSE(music->isEffectOn());
    EXPECT_TRUE(music->isMusicOn());
    // The delivered file was copied into the writable folder.
    EXPECT_EQ(storedSwitches(), (std::vector<std::pair<int, int>>{{0, 7}, {1, 0}}));
}

TEST_F(DDPlayMusicTest, StoredSwitchesSurviveAReloadAndANewDelivery) {
    makeAssetDb(DDPlayMusic::kDbName,
                "create table t_sound(EffectMusic integer, BgMusic integer);"
                "insert into t_sound values(1, 1);"
                "insert into t_sound values(1, 1);");
    DDPlayMusic* music = DDPlayMusic::getIntance();
    ASSERT_TRUE(music->isEffectOn());

    testsupport::LogCapture log;
    // The setter changes the object and the next call stores it; switch number 1 is the effects, 2
    // the music.
    music->setEffectOn(false);
    music->updateSoundSeting(1, false);
    // The update touches every row but only its own column: both rows go from 1, 1 to 0, 1.
    EXPECT_EQ(storedSwitches(), (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}}));
    music->setMusicOn(false);
    music->updateSoundSeting(2, false);
    EXPECT_EQ(storedSwitches(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
    music->updateSoundSeting(3, true);  // no such switch
    EXPECT_EQ(storedSwitches(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
    EXPECT_TRUE(log.lines().empty());

    // A new process, with a newer delivery that has both on.
    DDPlayMusic::destroyInstance();
    // This changes the delivered file only. The writable copy already exists and must win, so both
    // switches are still off after the reload.
    makeAssetDb(DDPlayMusic::kDbName, "update t_sound set EffectMusic = 1, BgMusic = 1;");
    music = DDPlayMusic::getIntance();
    EXPECT_FALSE(music->isEffectOn());
    EXPECT_FALSE(music->isMusicOn());

    // Stored without calling setMusicOn(), so the value read after the reload can only have come
    // from the database.
    music->updateSoundSeting(2, true);
    DDPlayMusic::destroyInstance();
    music = DDPlayMusic::getIntance();
    EXPECT_FALSE(music->isEffectOn());
    EXPECT_TRUE(music->isMusicOn());
}

TEST_F(DDPlayMusicTest, MissingDatabaseLeavesBothOnAndAStoreCreatesNothing) {
    testsupport::LogCapture log;
    DDPlayMusic* music = DDPlayMusic::getIntance();
    EXPECT_TRUE(music->isEffectOn());
    EXPECT_TRUE(music->isMusicOn());
    // No database was laid down here, so the copy fails, is logged, and both switches keep their
    // default of on.
    EXPECT_TRUE(log.contains("err get data from file: SetingSound.db"));

    music->setMusicOn(false);
    music->updateSoundSeting(2, false);
    // 14 is SQLite's code for a file that can't be opened: the store does not create a missing
    // database, and the writable folder stays empty.
    EXPECT_TRUE(log.contains("open db err: 14, SetingSound.db"));
    // The failed store does not undo the switch, which stays off in the object.
    EXPECT_FALSE(music->isMusicOn());
    EXPECT_TRUE(writableFiles().empty());
}

TEST_F(DDPlayMusicTest, UnreadableDatabaseLeavesBothOnAndAFailedStoreIsLogged) {
    // One broken database with the log lines expected from reading it and from storing to it; a
    // null storeLog means that the store logs nothing.
    struct Bad {
        const char* what;
        const char* sql;  // null: a file that is no database
        const char* readLog;
        const char* storeLog;
    };
    // 26 is SQLite's code for a file that is not a database, and 1 its general error, here a
    // missing table or column. With an empty table the update succeeds on no rows, so nothing is
    // logged. A row with one column is reported like no row at all, but its store fails because
    // BgMusic does not exist.
    const Bad cases[] = {
        {"not a database", nullptr, "read sound seting err: 26", "update sound seting err: 26"},
        {"no t_sound", "create table t_login(account text, pwd text);", "read sound seting err: 1",
         "update sound seting err: 1"},
        {"no row", "create table t_sound(EffectMusic integer, BgMusic integer);",
         "read sound seting err: no row in t_sound", nullptr},
        {"one column", "create table t_sound(EffectMusic integer); insert into t_sound values(0);",
         "read sound seting err: no row in t_sound", "update sound seting err: 1"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy left by the previous case would be read in place of the new asset.
        std::filesystem::remove(m_writable + DDPlayMusic::kDbName);
        if (c.sql)
            makeAssetDb(DDPlayMusic::kDbName, c.sql);
        else
            writeAsset(DDPlayMusic::kDbName, std::string(4096, 'x'));

        testsupport::LogCapture log;
        // Without this the instance of the previous case would be returned and nothing would be
        // read again.
        DDPlayMusic::destroyInstance();
        DDPlayMusic* music = DDPlayMusic::getIntance();
        EXPECT_TRUE(music->isEffectOn());
        EXPECT_TRUE(music->isMusicOn());
        EXPECT_TRUE(log.contains(c.readLog));

        // Drops the lines from reading, so the checks below see only what the store logs.
        log.clear();
        music->setMusicOn(false);
        music->updateSoundSeting(2, false);
        if (c.storeLog)
            EXPECT_TRUE(log.contains(c.storeLog));
        else
            EXPECT_TRUE(log.lines().empty());
        EXPECT_FALSE(music->isMusicOn());
        // The shared database handle must not stay open after a failure either.
        EXPECT_EQ(ReadIniDb::getDataBase(), nullptr);
        // makeAssetDb() works on a file that is already there, so creating t_sound again in the
        // next case would clash with this one.
        std::filesystem::remove(m_assets + DDPlayMusic::kDbName);
    }
}

}  // namespace
