/*
 * Models a music and effects player purely as state held by one instance that is created on first
 * use. Playback, preload, unload and volume calls are logged even when they change nothing, then
 * act on the music state or on the map of effects keyed by id. No timer ends an effect: it stays
 * in the map until it is stopped, unloaded, pushed out or reset.
 */
#include "engine/audio/AudioEngine.h"

namespace engine {

namespace {

AudioEngine* s_instance = nullptr;

float clampVolume(float volume) {
    // The test is negated because comparisons with NaN are false; a plain volume <= 0 would let
    // NaN through.
    if (!(volume > 0.0f)) return 0.0f;  // also NaN
    return volume > 1.0f ? 1.0f : volume;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!s_instance) s_instance = new AudioEngine();
    return s_instance;
}

// Pointers obtained earlier dangle after this; the next getInstance builds an engine with default
// state and an empty log.
void AudioEngine::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void AudioEngine::record(CallKind kind, const std::string& file, bool loop, unsigned id) {
    if (m_calls.size() >= kMaxLoggedCalls) m_calls.pop_front();
    m_calls.push_back(Call{kind, file, loop, id});
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    record(CallKind::PreloadMusic, file);
    if (!file.empty()) m_loadedMusic.insert(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record(CallKind::PlayMusic, file, loop);
    // An empty name is logged but leaves the current music as it was.
    if (file.empty()) return;
    m_loadedMusic.insert(file);
    m_musicFile = file;
    m_musicLoop = loop;
    m_musicState = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record(CallKind::StopMusic, m_musicFile);
    m_musicState = MusicState::Stopped;
    if (releaseData) m_loadedMusic.erase(m_musicFile);
}

void AudioEngine::pauseBackgroundMusic() {
    record(CallKind::PauseMusic, m_musicFile);
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    record(CallKind::ResumeMusic, m_musicFile);
    // Only paused music resumes; after a stop the state stays Stopped.
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
}

void AudioEngine::rewindBackgroundMusic() {
    record(CallKind::RewindMusic, m_musicFile);
    // Also restarts stopped or paused music, because the file name outlives a stop. After a stop
    // with releaseData the file is no longer loaded, so nothing changes.
    if (!m_musicFile.empty() && m_loadedMusic.count(m_musicFile)) m_musicState = MusicState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    record(CallKind::SetMusicVolume);
    m_musicVolume = clampVolume(volume);
}

void AudioEngine::preloadEffect(const std::string& file) {
    record(CallKind::PreloadEffect, file);
    if (!file.empty()) m_loadedEffects.insert(file);
}

// Removes the lowest-id one-shot, paused or not: with the map full and ids 1 looping, 2 and 3
// one-shot, 2 goes. If all loop, the lowest id goes.
void AudioEngine::makeRoomForEffect() {
    if (m_effects.size() < kMaxEffectChannels) return;
    for (auto it = m_effects.begin(); it != m_effects.end(); ++it) {
        if (!it->second.loop) {
            m_effects.erase(it);
            return;
        }
    }
    m_effects.erase(m_effects.begin());
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    if (file.empty()) {
        record(CallKind::PlayEffect, file, loop, 0);
        return 0;
    }
    const unsigned id = m_nextEffectId++;
    // Skips 0 when the counter wraps, since 0 means that no effect was started.
    if (m_nextEffectId == 0) m_nextEffectId = 1;
    record(CallKind::PlayEffect, file, loop, id);
    m_loadedEffects.insert(file);
    // Must come before the insertion, or the new effect could itself be the one removed.
    makeRoomForEffect();
    m_effects[id] = Effect{file, loop, false};
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    auto it = m_effects.find(id);
    // Logged before the erase, while the entry still holds the file name. An unknown id is logged
    // with an empty name and changes nothing else.
    record(CallKind::StopEffect, it != m_effects.end() ? it->second.file : std::string(), false, id);
    if (it != m_effects.end()) m_effects.erase(it);
}

void AudioEngine::pauseEffect(unsigned id) {
    auto it = m_effects.find(id);
    record(CallKind::PauseEffect, it != m_effects.end() ? it->second.file : std::string(), false, id);
    if (it != m_effects.end()) it->second.paused = true;
}

void AudioEngine::resumeEffect(unsigned id) {
    auto it = m_effects.find(id);
    record(CallKind::ResumeEffect, it != m_effects.end() ? it->second.file : std::string(), false, id);
    if (it != m_effects.end()) it->second.paused = false;
}

void AudioEngine::pauseAllEffects() {
    record(CallKind::PauseAllEffects);
    // Touches only effects already in the map; one started later plays at once.
    for (auto& entry : m_effects) entry.second.paused = true;
}

void AudioEngine::resumeAllEffects() {
    record(CallKind::ResumeAllEffects);
    // Also resumes effects that were paused one by one through pauseEffect.
    for (auto& entry : m_effects) entry.second.paused = false;
}

void AudioEngine::stopAllEffects() {
    record(CallKind::StopAllEffects);
    m_effects.clear();
}

void AudioEngine::unloadEffect(const std::string& file) {
    record(CallKind::UnloadEffect, file);
    m_loadedEffects.erase(file);
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        if (it->second.file == file) {
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = m_effects.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    record(CallKind::SetEffectsVolume);
    m_effectsVolume = clampVolume(volume);
}

AudioEngine::EffectState AudioEngine::getEffectState(unsigned id) const {
    auto it = m_effects.find(id);
    // None covers an id that was never issued as well as one stopped, unloaded or pushed out.
    if (it == m_effects.end()) return EffectState::None;
    return it->second.paused ? EffectState::Paused : EffectState::Playing;
}

std::string AudioEngine::getEffectFile(unsigned id) const {
    auto it = m_effects.find(id);
    return it != m_effects.end() ? it->second.file : std::string();
}

bool AudioEngine::isEffectLooping(unsigned id) const {
    auto it = m_effects.find(id);
    return it != m_effects.end() && it->second.loop;
}

// Assigns in place, so pointers from getInstance stay valid, unlike after destroyInstance. Ids
// start at 1 again, so an id kept from before may match a new effect.
void AudioEngine::reset() { *this = AudioEngine(); }

}  // namespace engine
