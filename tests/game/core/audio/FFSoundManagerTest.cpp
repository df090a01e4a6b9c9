/*
 * Checks that FFSoundManager passes playing, looping, loading and unloading on to the audio engine
 * with the right files. The tests call the manager and then read the engine's call log, by kind of
 * call, along with its loaded files and music state. Skill sounds are loaded one by one by id,
 * tower sounds as one whole set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/core/audio/FFSoundManager.h"
#include "tests/game/core/audio/SoundFixture.h"

namespace {

using Kind = engine::AudioEngine::CallKind;
using State = engine::AudioEngine::MusicState;
using FFSoundManagerTest = SoundTest;

// The complete set of tower sounds, expected both when loading and when unloading.
const std::set<std::string> kTowerSounds = {
    "TOR10001.mp3", "TOR10002.mp3", "TOR10003.mp3", "TOR20001.mp3", "TOR20002.mp3", "TOR20003.mp3", "TOR20004.mp3",
    "TOR30001.mp3", "TOR30002.mp3", "TOR30003.mp3", "TOR40001.mp3", "TOR40002.mp3", "TOR40003.mp3", "TOR40004.mp3",
};

// A set ignores order but also hides repeats, which is why the preload tests compare the number of
// calls as well.
std::set<std::string> asSet(const std::vector<std::string>& files) { return {files.begin(), files.end()}; }

TEST_F(FFSoundManagerTest, PlaysEffectsOnceAndLoopsTheMusicInPlaceOfTheCurrent) {
    FFSoundManager* sound = FFSoundManager::getIntance();
    EXPECT_EQ(sound, FFSoundManager::getIntance());

    sound->playByName("MEU10004.mp3");
    ASSERT_EQ(audio()->getCallLog().size(), 1u);
    EXPECT_EQ(audio()->getCallLog().back().kind, Kind::PlayEffect);
    EXPECT_FALSE(audio()->getCallLog().back().loop);

    sound->playBackGoundByName("BGM10001.mp3");
    sound->playBackGoundByName("BGM10002.mp3");
    // Both starts are logged, but the engine has one current music, so the second file takes the
    // place of the first.
    EXPECT_EQ(calls(Kind::PlayMusic), (std::vector<std::string>{"BGM10001.mp3", "BGM10002.mp3"}));
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "BGM10002.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicLooping());

    sound->pauseBgMu();
    EXPECT_EQ(audio()->getMusicState(), State::Paused);
    sound->resumeBgMu();
    EXPECT_EQ(audio()->getMusicState(), State::Playing);
    sound->stopBgMu();
    EXPECT_EQ(audio()->getMusicState(), State::Stopped);
    // Stopping ends the music but leaves its file loaded for another play.
    EXPECT_TRUE(audio()->isMusicLoaded("BGM10002.mp3"));
}

TEST_F(FFSoundManagerTest, LaunchPreloadsTheThreeMusicsAndTheCommonEffects) {
    FFSoundManager::getIntance()->preload();
    // The musics are compared as a list, so their order counts here, unlike that of the effects
    // below.
    EXPECT_EQ(calls(Kind::PreloadMusic), (std::vector<std::string>{"BGM10001.mp3", "BGM10002.mp3", "BGM10003.mp3"}));
    EXPECT_EQ(asSet(calls(Kind::PreloadEffect)),
              (std::set<std::string>{"MEU10001.mp3", "MEU10002.mp3", "MEU10003.mp3", "WAG10001.mp3", "CHR10001.mp3",
                                     "CHR10002.mp3", "CHR10003.mp3", "CHR10004.mp3", "CHR10005.mp3", "CHR10006.mp3",
                                     "CHR10007.mp3"}));
    // Eleven calls for eleven different names: no effect is loaded twice.
    EXPECT_EQ(calls(Kind::PreloadEffect).size(), 11u);
    EXPECT_FALSE(audio()->isEffectLoaded("MEU10004.mp3"));
}

TEST_F(FFSoundManagerTest, SkillSoundsLoadOnlyForSkillIdsOneToTwenty) {
    FFSoundManager* sound = FFSoundManager::getIntance();
    // Ids just outside 1 to 20 and further off. The empty log shows that they cause neither a load
    // nor an unload.
    for (int id : {-1, 0, 21, 100}) {
        sound->preloadSoundSkill(id);
        sound->removSoundCacheSkill(id);
    }
    EXPECT_TRUE(audio()->getCallLog().empty());

    // The two ends of the range; an id is added to 10000 to name the file, so 20 gives
    // SKL10020.mp3.
    sound->preloadSoundSkill(1);
    sound->preloadSoundSkill(20);
    EXPECT_TRUE(audio()->isEffectLoaded("SKL10001.mp3"));
    EXPECT_TRUE(audio()->isEffectLoaded("SKL10020.mp3"));
    sound->removSoundCacheSkill(20);
    EXPECT_FALSE(audio()->isEffectLoaded("SKL10020.mp3"));
    // Removing one skill's sound leaves the others loaded.
    EXPECT_TRUE(audio()->isEffectLoaded("SKL10001.mp3"));
}

TEST_F(FFSoundManagerTest, TowerSoundsLoadAndUnloadAllFourteenWhateverTheNumber) {
    FFSoundManager* sound = FFSoundManager::getIntance();
    // The number is ignored: even -3 loads all fourteen.
    sound->preloadSoundTower(-3);
    EXPECT_EQ(calls(Kind::PreloadEffect).size(), 14u);
    EXPECT_EQ(asSet(calls(Kind::PreloadEffect)), kTowerSounds);
    for (const std::string& file : kTowerSounds) EXPECT_TRUE(audio()->isEffectLoaded(file)) << file;

    // A different number from the one used for loading, yet exactly the same files are unloaded.
    sound->removSoundCacheTower(99);
    EXPECT_EQ(asSet(calls(Kind::UnloadEffect)), kTowerSounds);
    for (const std::string& file : kTowerSounds) EXPECT_FALSE(audio()->isEffectLoaded(file)) << file;
}

}  // namespace
