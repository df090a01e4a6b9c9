/*
 * Sets up the display, preloads sound and starts the first scene, then pauses and resumes
 * animation and audio as the app leaves and returns. The frame height picks the art folders and
 * the content scale, which are in place before the first scene is built. The destructor shuts down
 * the two singletons that outlive single scenes.
 */
#include "game/core/app/GameApplication.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/director/Director.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/app/LoopNode.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/audio/FFSoundManager.h"
#include "game/core/server/HttpPost.h"
#include "game/core/title/GameHomeLayer.h"
#include "game/ui/layout/ScreenLayout.h"

GameApplication::~GameApplication() {
    HttpPost::destroyInstance();
    LoopNode::destroyInstance();
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size frame = director->getFrameSize();

    // Full-size art above 320 pixels, the half-size set at 320 and below.
    if (frame.height > ScreenLayout::kSmallHeight) {
        // Both folders are listed, the large art first, while the small frame below uses only
        // "sd".
        engine::FileUtils::getInstance()->setSearchPaths({"hd", "sd"});
        director->setContentScaleFactor(1.0f);
    } else {
        engine::FileUtils::getInstance()->setSearchPaths({"sd"});
        // The scale is the small height over the design height, so the smaller pictures still
        // cover the same design area.
        director->setContentScaleFactor(ScreenLayout::kSmallHeight / ScreenLayout::kDesignHeight);
    }
    director->setDesignResolutionSize(ScreenLayout::kDesignWidth, ScreenLayout::kDesignHeight,
                                      engine::ResolutionPolicy::ExactFit);
    if (g_bTestVersion) director->setDisplayStats(true);
    director->setAnimationInterval(1.0 / 60.0);

    FFSoundManager::getIntance()->preload();

    director->runWithScene(GameHomeLayer::scene());
    // Set once the first scene has been built, so code that runs while building it still reads the
    // starting value, false.
    g_bRetinaDisplay = !ScreenLayout::isSmallWindowInPixels();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    DDPlayMusic* switches = DDPlayMusic::getIntance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Going to the background pauses music and effects regardless of the switches, but each comes
    // back only if its own switch is on, so sound the player turned off stays silent.
    if (switches->isMusicOn()) audio->resumeBackgroundMusic();
    if (switches->isEffectOn()) audio->resumeAllEffects();
}
