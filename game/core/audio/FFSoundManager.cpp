/*
 * Passes the game's sound calls on to the engine's AudioEngine and holds the file lists that are
 * loaded as groups. An effect plays once, background music loops. The common group has a load call
 * alone, while skill and tower sounds have a load and an unload call that work on the same names.
 */
#include "game/core/audio/FFSoundManager.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"

namespace {

const char* const kMusic[] = {"BGM10001.mp3", "BGM10002.mp3", "BGM10003.mp3"};

const char* const kCommonEffects[] = {
    "MEU10001.mp3", "MEU10002.mp3", "MEU10003.mp3", "WAG10001.mp3", "CHR10001.mp3", "CHR10002.mp3",
    "CHR10003.mp3", "CHR10004.mp3", "CHR10005.mp3", "CHR10006.mp3", "CHR10007.mp3",
};

// Loading and unloading both walk this list, so a file added here is covered by both.
const char* const kTowerSounds[] = {
    "TOR10001.mp3", "TOR10002.mp3", "TOR10003.mp3",                  // arrow
    "TOR20001.mp3", "TOR20002.mp3", "TOR20003.mp3", "TOR20004.mp3",  // poison
    "TOR30001.mp3", "TOR30002.mp3", "TOR30003.mp3",                  // giant hammer
    "TOR40001.mp3", "TOR40002.mp3", "TOR40003.mp3", "TOR40004.mp3",  // trebuchet
};

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

}  // namespace

FFSoundManager* FFSoundManager::getIntance() {
    // Made on the first call and kept until the process ends.
    static FFSoundManager* instance = new FFSoundManager();
    return instance;
}

void FFSoundManager::playByName(const std::string& file) { audio()->playEffect(file, false); }

void FFSoundManager::playBackGoundByName(const std::string& file) { audio()->playBackgroundMusic(file, true); }

void FFSoundManager::stopBgMu() { audio()->stopBackgroundMusic(false); }

void FFSoundManager::pauseBgMu() { audio()->pauseBackgroundMusic(); }

void FFSoundManager::resumeBgMu() { audio()->resumeBackgroundMusic(); }

void FFSoundManager::preload() {
    for (const char* file : kMusic) audio()->preloadBackgroundMusic(file);
    for (const char* file : kCommonEffects) audio()->preloadEffect(file);
}

std::string FFSoundManager::skillSoundFile(int id) {
    if (id < 1 || id > 20) return std::string();
    char name[32];
    // Adding 10000 gives five digits without padding: id 7 becomes "SKL10007.mp3". With ids up to
    // 20 the name has 12 characters and fits the buffer.
    std::snprintf(name, sizeof(name), "SKL%d.mp3", 10000 + id);
    return name;
}

void FFSoundManager::preloadSoundSkill(int id) {
    const std::string file = skillSoundFile(id);
    if (!file.empty()) audio()->preloadEffect(file);
}

void FFSoundManager::removSoundCacheSkill(int id) {
    const std::string file = skillSoundFile(id);
    if (!file.empty()) audio()->unloadEffect(file);
}

void FFSoundManager::preloadSoundTower(int /*n*/) {
    for (const char* file : kTowerSounds) audio()->preloadEffect(file);
}

void FFSoundManager::removSoundCacheTower(int /*n*/) {
    for (const char* file : kTowerSounds) audio()->unloadEffect(file);
}
