#pragma once

// The game's sound numbers and the two sound switches (effects, music). The
// switches are kept in table t_sound of "SetingSound.db".
class DDPlayMusic {
public:
    // The settings database.
    static const char* const kDbName;

    // On first use: both switches on, then read from the settings database.
    static DDPlayMusic* getIntance();
    // Forgets the instance; the next getIntance reads the database again (tests).
    static void destroyInstance();

    bool isMusicOn() const { return m_bMusic; }
    bool isEffectOn() const { return m_bEffect; }
    // The switch in memory only; updateSoundSeting stores it.
    void setMusicOn(bool on) { m_bMusic = on; }
    void setEffectOn(bool on) { m_bEffect = on; }

    // Stores a switch: which = 1 the effects, 2 the music; other values do nothing.
    void updateSoundSeting(int which, bool on);
    // The check boxes of the options panels: flip a switch and store it; the
    // music also pauses or resumes at once. Both give the new state.
    bool switchEffect();
    bool switchMusic();

    // Effects; each plays only while the effect switch is on, and numbers
    // without a sound play nothing.
    void playMenuMusic(int n);
    void playSkillMusic(int id);
    void playTowerMusic(int kind, int level);
    void playProjectileMusic(int kind, int level);
    void playCharacterDieMusic(int id);
    void playCharacterSillMusic();
    void playHeroMusic(int n);
    void playWarningMusic();

    // "BGM10001.mp3" to "BGM10003.mp3" for n = 1 to 3, as an effect, while
    // the music switch is on.
    void playBGM(int n);
    void stopBGM();
    void pauseBgMu();
    void resumeBgMu();

private:
    DDPlayMusic() = default;
    void loadSoundSeting();
    void playEffect(const char* file);

    bool m_bMusic = true;
    bool m_bEffect = true;
};
