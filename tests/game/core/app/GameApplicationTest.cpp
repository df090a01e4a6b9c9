/*
 * Launches the real GameApplication inside the test process and checks the settings it picks from
 * the frame height, the sounds it loads and how it pauses and resumes. A launch changes
 * process-wide state: search paths, director, audio and network client. The application also takes
 * the HttpPost and LoopNode singletons with it when destroyed. The fixture therefore saves or
 * resets that state around each test, and a test that launches repeatedly has to rebuild it
 * between launches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/resources/ContentScale.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameApplication.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/app/LoopNode.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/core/title/GameHomeLayer.h"
#include "tests/game/core/server/ServerTestSupport.h"

namespace {

class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before anything launches, because the launch replaces the search paths for the
        // whole process.
        m_savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::Director::getInstance()->reset();
        engine::AudioEngine::getInstance()->reset();
        resetPlayerState();
        quietNetwork();
    }
    void TearDown() override {
        // Requests of the title still in flight are dropped with the client;
        // their requests are released when the queue is drained.
        engine::HttpClient::destroyInstance();
        // Drained after the client is gone, so that nothing can be queued by it afterwards.
        engine::MainThreadQueue::getInstance()->drain();
        engine::Director::getInstance()->reset();
        engine::AudioEngine::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths(m_savedPaths);
        resetPlayerState();
        // The application took the singletons with it; the rest of the
        // process gets them back.
        HttpPost::getInstance();
        LoopNode::getInstance();
    }

    // The launched title sends requests: answer them in the process.
    static void quietNetwork() {
        // Callbacks left from an earlier client run before that client is destroyed. The next
        // getInstance() makes a new one, which gets the recording transport before a launch can
        // send anything.
        engine::MainThreadQueue::getInstance()->drain();
        engine::HttpClient::destroyInstance();
        auto state = std::make_shared<servertest::RecordingTransport::State>();
        engine::HttpClient::getInstance()->setTransport(std::make_unique<servertest::RecordingTransport>(state));
    }

    // True only if the running scene has exactly one child and it is the title layer; no scene at
    // all counts as false.
    static bool runsTitle() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildrenCount() != 1) return false;
        return dynamic_cast<GameHomeLayer*>(scene->getChildren()[0]) != nullptr;
    }

private:
    std::vector<std::string> m_savedPaths;
};

TEST_F(GameApplicationTest, LaunchSettingsByFrameHeight) {
    struct Case {
        float width, height;
        std::vector<std::string> paths;  // as FileUtils keeps them
        float scale;
        bool retina;
    };
    // The switch lies just above a height of 320: 320 still takes sd/ at scale 0.5, while 321
    // takes hd/ with sd/ behind it at scale 1. The last case follows one with hd/, so it also
    // shows that a launch replaces the path list instead of adding to it.
    const std::vector<Case> cases = {
        {480, 320, {"sd/"}, 0.5f, false},
        {481, 321, {"hd/", "sd/"}, 1.0f, true},
        {960, 640, {"hd/", "sd/"}, 1.0f, true},
        {320, 240, {"sd/"}, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setFrameSize(engine::Size(c.width, c.height));
        {
            // The application lives only in this block, because the checks after it need its
            // destructor to have run.
            GameApplication app;
            ASSERT_TRUE(app.applicationDidFinishLaunching());
            EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), c.paths);
            EXPECT_FLOAT_EQ(director->getContentScaleFactor(), c.scale);
            // The design size stays 960 by 640 for every frame size; only the resources and the
            // content scale change.
            EXPECT_EQ(director->getDesignResolutionSize(), engine::Size(960, 640));
            EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
            EXPECT_EQ(director->isDisplayStats(), g_bTestVersion);
            EXPECT_EQ(g_bRetinaDisplay, c.retina);
            EXPECT_TRUE(runsTitle());
        }
        EXPECT_EQ(g_pHttpPost, nullptr);
        EXPECT_EQ(g_pLoopNode, nullptr);
        // The next launch needs a fresh client with a recording transport and both singletons
        // back, as at the start of the test.
        quietNetwork();
        HttpPost::getInstance();
        LoopNode::getInstance();
        // Releases the objects the finished launch left in the pool before the next case starts.
        engine::AutoreleasePool::getInstance()->drain();
    }
}

// Samples the preloaded sounds, two musics and two effects, each asked for by its own kind.
TEST_F(GameApplicationTest, LaunchPreloadsTheCommonSounds) {
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    EXPECT_TRUE(audio->isMusicLoaded("BGM10001.mp3"));
    EXPECT_TRUE(audio->isMusicLoaded("BGM10003.mp3"));
    EXPECT_TRUE(audio->isEffectLoaded("MEU10001.mp3"));
    EXPECT_TRUE(audio->isEffectLoaded("CHR10007.mp3"));
}

// Back from the background, each sound resumes only when its switch is on.
TEST_F(GameApplicationTest, BackgroundAndForeground) {
    using Music = engine::AudioEngine::MusicState;
    using Effect = engine::AudioEngine::EffectState;
    // The two switches and the states expected after the return to the foreground; in the
    // background both sounds are paused whatever the switches say.
    struct Case {
        bool musicOn, effectsOn;
        Music music;
        Effect effect;
    };
    const std::vector<Case> cases = {
        {true, true, Music::Playing, Effect::Playing},
        {false, true, Music::Paused, Effect::Playing},
        {true, false, Music::Playing, Effect::Paused},
        {false, false, Music::Paused, Effect::Paused},
    };
    DDPlayMusic* switches = DDPlayMusic::getIntance();
    // The switches belong to a process-wide singleton, so their values are kept here and put back
    // at the end.
    const bool savedMusic = switches->isMusicOn();
    const bool savedEffects = switches->isEffectOn();
    auto app = std::make_unique<GameApplication>();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.musicOn << ", effects " << c.effectsOn);
        // Both sounds loop, so neither can end by itself before its state is checked. They are
        // started on the engine directly, past the switches, so that they play in every case.
        audio->playBackgroundMusic("BGM10002.mp3", true);
        const unsigned effect = audio->playEffect("MEU10004.mp3", true);
        switches->setMusicOn(c.musicOn);
        switches->setEffectOn(c.effectsOn);

        app->applicationDidEnterBackground();
        // Entering the background stops the director's animation as well as the sounds.
        EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
        EXPECT_EQ(audio->getMusicState(), Music::Paused);
        EXPECT_EQ(audio->getEffectState(effect), Effect::Paused);

        app->applicationWillEnterForeground();
        EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
        // A sound whose switch is off is not stopped but stays paused, as the background left it.
        EXPECT_EQ(audio->getMusicState(), c.music);
        EXPECT_EQ(audio->getEffectState(effect), c.effect);
        // The looping effect would otherwise go on into the next case; the music is replaced there
        // by the next play.
        audio->stopAllEffects();
    }
    switches->setMusicOn(savedMusic);
    switches->setEffectOn(savedEffects);
    app.reset();
}

}  // namespace
