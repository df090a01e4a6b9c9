/*
 * Drives the audio engine through its public calls and checks the state it reports back: music and
 * effect states, loaded files, volumes and the log of calls. The fixture resets the shared
 * instance before a test and destroys it afterwards, so effect ids, log entries and volumes do not
 * carry over. Within a test the order of calls matters, since later checks build on the state that
 * earlier ones left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace {

using engine::AudioEngine;
using Kind = AudioEngine::CallKind;
using MusicState = AudioEngine::MusicState;
using EffectState = AudioEngine::EffectState;

class AudioEngineTest : public ::testing::Test {
protected:
    // The log test expects exactly five entries, so a test has to start with an empty log as well
    // as with silent channels.
    void SetUp() override { audio()->reset(); }
    void TearDown() override { AudioEngine::destroyInstance(); }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
};

TEST_F(AudioEngineTest, BackgroundMusicStates) {
    AudioEngine* a = audio();
    a->preloadBackgroundMusic("BGM10001.mp3");
    EXPECT_TRUE(a->isMusicLoaded("BGM10001.mp3"));
    EXPECT_FALSE(a->isBackgroundMusicPlaying());

    // Pause and resume only act on music that is on.
    a->pauseBackgroundMusic();
    a->resumeBackgroundMusic();
    EXPECT_EQ(a->getMusicState(), MusicState::Stopped);

    a->playBackgroundMusic("BGM10001.mp3", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    EXPECT_TRUE(a->isBackgroundMusicLooping());
    a->pauseBackgroundMusic();
    EXPECT_EQ(a->getMusicState(), MusicState::Paused);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());

    a->playBackgroundMusic("BGM10002.mp3", true);  // replaces
    EXPECT_EQ(a->getBackgroundMusicFile(), "BGM10002.mp3");
    a->stopBackgroundMusic();
    EXPECT_EQ(a->getMusicState(), MusicState::Stopped);
    EXPECT_TRUE(a->isMusicLoaded("BGM10002.mp3"));  // a plain stop keeps it loaded
    // Rewind works from Stopped too: the plain stop kept the file, so playback starts again
    // without naming it.
    a->rewindBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    EXPECT_EQ(a->getBackgroundMusicFile(), "BGM10002.mp3");

    // Passing true unloads the track as well, which leaves rewind with nothing to play.
    a->stopBackgroundMusic(true);
    EXPECT_FALSE(a->isMusicLoaded("BGM10002.mp3"));
    a->rewindBackgroundMusic();  // nothing loaded to start again
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, EffectsByIdAndAll) {
    AudioEngine* a = audio();
    // An empty name starts nothing and returns 0, so 0 can stand for "no effect" and real ids must
    // differ from it.
    EXPECT_EQ(a->playEffect(""), 0u);
    const unsigned click = a->playEffect("MEU10004.mp3");
    const unsigned loop = a->playEffect("TOR10001.mp3", true);
    // The same file played twice gets two ids, so each playback can be paused or stopped by
    // itself.
    const unsigned again = a->playEffect("MEU10004.mp3");
    EXPECT_NE(click, 0u);
    EXPECT_NE(click, loop);
    EXPECT_NE(click, again);
    EXPECT_EQ(a->getEffectFile(loop), "TOR10001.mp3");
    EXPECT_TRUE(a->isEffectLooping(loop));
    EXPECT_FALSE(a->isEffectLooping(click));
    // Three are active: click, loop and again. The empty name took no channel.
    EXPECT_EQ(a->getActiveEffectCount(), 3u);

    a->pauseEffect(loop);
    EXPECT_EQ(a->getEffectState(loop), EffectState::Paused);
    EXPECT_EQ(a->getEffectState(click), EffectState::Playing);
    a->resumeEffect(loop);
    EXPECT_EQ(a->getEffectState(loop), EffectState::Playing);

    a->pauseAllEffects();
    EXPECT_EQ(a->getEffectState(click), EffectState::Paused);
    EXPECT_EQ(a->getEffectState(loop), EffectState::Paused);
    a->resumeAllEffects();
    EXPECT_EQ(a->getEffectState(click), EffectState::Playing);

    a->stopEffect(loop);
    EXPECT_EQ(a->getEffectState(loop), EffectState::None);
    a->stopEffect(9999);  // unknown ids are ignored
    a->pauseEffect(9999);

    // Unloading a file stops every effect of that file, and only those.
    const unsigned other = a->playEffect("SKL10001.mp3");
    a->unloadEffect("MEU10004.mp3");
    EXPECT_FALSE(a->isEffectLoaded("MEU10004.mp3"));
    EXPECT_EQ(a->getEffectState(click), EffectState::None);
    EXPECT_EQ(a->getEffectState(again), EffectState::None);
    EXPECT_EQ(a->getEffectState(other), EffectState::Playing);

    // Stopping ends playback but keeps the files. SKL10001.mp3 was never preloaded, so playEffect
    // must have loaded it.
    a->stopAllEffects();
    EXPECT_EQ(a->getActiveEffectCount(), 0u);
    EXPECT_TRUE(a->isEffectLoaded("SKL10001.mp3"));
}

TEST_F(AudioEngineTest, CallLogRecordsKindFileLoopAndId) {
    AudioEngine* a = audio();
    a->preloadEffect("MEU10001.mp3");
    a->playBackgroundMusic("BGM10003.mp3", true);
    const unsigned id = a->playEffect("WAG10001.mp3", false);
    a->pauseEffect(id);
    a->stopBackgroundMusic();

    const auto& log = a->getCallLog();
    // This has to be an ASSERT: the loop below indexes expected by the log's length, and a longer
    // log would read past the array.
    ASSERT_EQ(log.size(), 5u);
    struct Expected {
        Kind kind;
        std::string file;
        bool loop;
        unsigned id;
    };
    // Entries hold more than the arguments of the call. PauseEffect was given only an id yet
    // records the file, and StopMusic names the track that was on. Calls that concern no single
    // effect playback carry id 0.
    const Expected expected[] = {
        {Kind::PreloadEffect, "MEU10001.mp3", false, 0}, {Kind::PlayMusic, "BGM10003.mp3", true, 0},
        {Kind::PlayEffect, "WAG10001.mp3", false, id},   {Kind::PauseEffect, "WAG10001.mp3", false, id},
        {Kind::StopMusic, "BGM10003.mp3", false, 0},
    };
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].kind, expected[i].kind);
        EXPECT_EQ(log[i].file, expected[i].file);
        EXPECT_EQ(log[i].loop, expected[i].loop);
        EXPECT_EQ(log[i].id, expected[i].id);
    }

    a->clearCallLog();
    EXPECT_TRUE(a->getCallLog().empty());
    EXPECT_EQ(a->getEffectState(id), EffectState::Paused);  // clearing the log keeps the state

    // The log is bounded and drops its oldest entries. Files "0" up to kMaxLoggedCalls + 9 go in,
    // ten too many, so "0" to "9" fall out and "10" is at the front.
    for (size_t i = 0; i < AudioEngine::kMaxLoggedCalls + 10; ++i) a->preloadEffect(std::to_string(i));
    ASSERT_EQ(a->getCallLog().size(), AudioEngine::kMaxLoggedCalls);
    EXPECT_EQ(a->getCallLog().front().file, "10");
}

TEST_F(AudioEngineTest, VolumesStayWithinZeroAndOne) {
    // Each row is the value set and the value read back: -0.2 is raised to 0, 3 is lowered to 1.
    // NaN must become 0; it compares false with everything, so a clamp made only of < and > tests
    // could let it through.
    const float cases[][2] = {
        {0.5f, 0.5f},  {0.0f, 0.0f}, {1.0f, 1.0f},
        {-0.2f, 0.0f}, {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const auto& c : cases) {
        audio()->setBackgroundMusicVolume(c[0]);
        audio()->setEffectsVolume(c[0]);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), c[1]) << c[0];
        EXPECT_EQ(audio()->getEffectsVolume(), c[1]) << c[0];
    }
}

TEST_F(AudioEngineTest, ChannelLimitEndsTheOldestOneShotFirst) {
    AudioEngine* a = audio();
    // The loop starts first and is therefore the oldest effect of all. If age alone decided, it
    // would be the one to go.
    const unsigned loop = a->playEffect("TOR40001.mp3", true);
    const unsigned first = a->playEffect("MEU10004.mp3");
    const unsigned second = a->playEffect("MEU10004.mp3");
    // Counting starts at 3 because three effects already play, so this fills the channels exactly
    // to the limit.
    for (size_t i = 3; i < AudioEngine::kMaxEffectChannels; ++i) a->playEffect("MEU10004.mp3");
    ASSERT_EQ(a->getActiveEffectCount(), AudioEngine::kMaxEffectChannels);

    // One effect over the limit: first, the oldest that does not loop, gives up its channel and
    // the count stays the same.
    const unsigned newest = a->playEffect("MEU10002.mp3");
    EXPECT_EQ(a->getActiveEffectCount(), AudioEngine::kMaxEffectChannels);
    EXPECT_EQ(a->getEffectState(first), EffectState::None);
    EXPECT_EQ(a->getEffectState(second), EffectState::Playing);
    EXPECT_EQ(a->getEffectState(loop), EffectState::Playing);
    EXPECT_EQ(a->getEffectState(newest), EffectState::Playing);
}

}  // namespace
