#pragma once

#include <string>

#include "engine/base/Ref.h"

// All game sound goes through here: plays, loops, pauses and resumes through
// the engine's audio, and preloads or unloads groups of sound files.
class FFSoundManager : public engine::Ref {
public:
    static FFSoundManager* getIntance();

    // An effect, once.
    void playByName(const std::string& file);
    // Looping background music in place of the current one.
    void playBackGoundByName(const std::string& file);

    // Stops the music but keeps it loaded.
    void stopBgMu();
    void pauseBgMu();
    void resumeBgMu();

    // The music of the three screens and the common effects; once at launch.
    void preload();

    // Skill sound of skill id 1 to 20; other ids do nothing.
    void preloadSoundSkill(int id);
    void removSoundCacheSkill(int id);

    // All the tower sounds, whatever n is.
    void preloadSoundTower(int n);
    void removSoundCacheTower(int n);

    // File of the skill sound of id 1 to 20; empty for other ids.
    static std::string skillSoundFile(int id);

private:
    FFSoundManager() = default;
};
