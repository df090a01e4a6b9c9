#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>

namespace engine {

// Background music and sound effects. The headless build makes no sound: it
// keeps the state a player would be in and a log of the calls, for tests.
// File names are kept exactly as given. Main thread only.
class AudioEngine {
public:
    enum class MusicState { Stopped, Playing, Paused };
    enum class EffectState { None, Playing, Paused };

    enum class CallKind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        RewindMusic,
        SetMusicVolume,
        PreloadEffect,
        PlayEffect,
        StopEffect,
        PauseEffect,
        ResumeEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects,
        UnloadEffect,
        SetEffectsVolume,
    };

    struct Call {
        CallKind kind;
        std::string file;
        bool loop = false;
        // Effect id returned or addressed; 0 where none applies.
        unsigned id = 0;
    };

    // Effects sounding at once; a new one beyond this ends the oldest
    // one-shot effect (a looping one when no one-shot is left).
    static constexpr size_t kMaxEffectChannels = 32;
    // The log keeps the latest calls only.
    static constexpr size_t kMaxLoggedCalls = 4096;

    static AudioEngine* getInstance();
    static void destroyInstance();

    // Background music.
    void preloadBackgroundMusic(const std::string& file);
    // Replaces whatever music was on.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // The music stays loaded unless releaseData is set.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Starts the current music again from its beginning.
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return m_musicState == MusicState::Playing; }
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // Effects.
    void preloadEffect(const std::string& file);
    // Id of the new effect; 0 for an empty name.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Forgets the file and stops every effect playing it.
    void unloadEffect(const std::string& file);
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

    // Recorded state.
    MusicState getMusicState() const { return m_musicState; }
    // Last music played; kept after a stop.
    const std::string& getBackgroundMusicFile() const { return m_musicFile; }
    bool isBackgroundMusicLooping() const { return m_musicLoop; }
    bool isMusicLoaded(const std::string& file) const { return m_loadedMusic.count(file) > 0; }
    bool isEffectLoaded(const std::string& file) const { return m_loadedEffects.count(file) > 0; }
    // One-shot effects count as sounding until stopped or pushed out.
    EffectState getEffectState(unsigned id) const;
    std::string getEffectFile(unsigned id) const;
    bool isEffectLooping(unsigned id) const;
    size_t getActiveEffectCount() const { return m_effects.size(); }

    const std::deque<Call>& getCallLog() const { return m_calls; }
    void clearCallLog() { m_calls.clear(); }
    // Back to the state of a new engine, log included.
    void reset();

private:
    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
    };

    AudioEngine() = default;
    void record(CallKind kind, const std::string& file = std::string(), bool loop = false, unsigned id = 0);
    void makeRoomForEffect();

    MusicState m_musicState = MusicState::Stopped;
    std::string m_musicFile;
    bool m_musicLoop = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    std::set<std::string> m_loadedMusic;
    std::set<std::string> m_loadedEffects;
    // By id; ids grow, so the order is the order of starting.
    std::map<unsigned, Effect> m_effects;
    unsigned m_nextEffectId = 1;
    std::deque<Call> m_calls;
};

}  // namespace engine
