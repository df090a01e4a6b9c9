#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/director/TouchDelegate.h"
#include "engine/scene/Layer.h"
#include "game/battle/scene/BattleTypes.h"
#include "game/battle/stage/m_baseData.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemImage;
class MenuItemToggle;
class ProgressTimer;
class Sprite;
class Touch;
}  // namespace engine

class SetingLayerTD;
class Skill;
class symbolSprite;

// The battle HUD: castle health, money and waves, the strip of coming waves,
// the three skill buttons with their cooldowns and aim, pause, fast-forward,
// the options and the result hand-off. One per battle: sharedHUD() makes it
// and holds one reference, the battle scene holds another, and closedHUD()
// lets go of the first.
//
// Touches: the battle layer asks isTouchToSkill() on a touch start and, when
// it holds, hands the touch to ccTouchesBegan(); while a skill is selected it
// hands the touch ends to ccTouchesEnded(). The HUD itself listens only to
// moves (a standard delegate at priority 0) for the aim, so the moves of a
// touch reach it whoever began it.
class GameHUD : public engine::Layer {
public:
    static constexpr int kButtonCount = 3;
    static constexpr int kMaxSymbols = 5;
    static constexpr int kHealthLabelTag = 1;
    static constexpr int kMoneyLabelTag = 3;
    static constexpr int kWaveLabelTag = 4;
    static constexpr int kAimTag = 11;
    static constexpr int kSkillLayerTag = 80;
    static constexpr int kFirstIconTag = 99;
    static constexpr int kFirstTimerTag = 69;
    static constexpr int kEmblemFlashTag = 2024;
    static constexpr int kOptionsZ = 38001;
    static constexpr int kResultZ = 640;
    static constexpr int kResultTag = 999;
    static constexpr int kGuideZ = 60003;
    static constexpr float kCooldownTick = 0.1f;
    static constexpr float kSymbolStep = 140.0f;
    static constexpr float kSymbolMoveTime = 2.85f;

    static GameHUD* sharedHUD();
    // Lets go of the singleton's reference (the scene keeps its own) and
    // takes the HUD off a parent that still runs.
    static void closedHUD();

    std::string getClassName() const override { return "GameHUD"; }
    void onEnter() override;
    // Leaving the scene also sets the time scale back to 1 and resumes the director.
    void onExit() override;

    // Builds the buttons, labels, strip and skill buttons; skill source 1.
    void initGameHUD();
    void initUI();
    void updateHUD(m_baseData* record);
    void initSymbol(m_baseData record);
    void updateSymbol(int wave);

    // A screen point on a skill icon whose timer shows 0 %.
    bool isTouchToSkill(const engine::Point& point) const;
    // Selection and cancel (touch began), aim (moved), arm and fire (ended).
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override;

    // 69, 70 or 71: the cooldown of button 1, 2 or 3 starts.
    void showSkillCD(int timerTag);
    // Cooldown ticks; a dt of 0 resets the button.
    void cd1Update(float dt);
    void cd2Update(float dt);
    void cd3Update(float dt);

    // The three buttons.
    void SwitchPauseResume(engine::Ref* sender);
    void fastForwardGame(engine::Ref* sender);
    void gameSetting(engine::Ref* sender);
    void PauseGame();
    void ResumeGame();
    // Speed, pause, cooldowns and selection back to the start, then the
    // battle layer's reset (before leaving the battle).
    void RestartGame(engine::Ref* sender);

    // Opens the result screen over the HUD, once per battle.
    void showGameOverScene(GAME_STATE state, GAME_STATE_STRUCT values);
    // The battle layer started the battle afresh: no result screen, no end
    // prompt and no skill selection are left from before.
    void battleRestarted();

    // Skill source: 1 the battle's skill list, 2 the second list.
    void setSkillSource(int source) { m_skillSource = source; }
    int getSkillSource() const { return m_skillSource; }

    // --- state, for the battle layer, the options and the tests
    bool isPaused() const { return m_paused; }
    bool isAimArmed() const { return m_aimArmed; }
    int getSelectedSkillTag() const { return m_selectedTag; }
    int getPreviousSkillTag() const { return m_previousTag; }
    double getUnitScale() const { return m_unitScale; }
    GAME_STATE getOutcome() const { return m_outcome; }
    // Button 1-3: its icon, timer and flash (null when the button has no skill).
    engine::Sprite* getSkillIcon(int button) const;
    engine::ProgressTimer* getCooldownTimer(int button) const;
    engine::Sprite* getReadyFlash(int button) const;
    // The skill of button 1-3 in the current source list, or null.
    Skill* skillOfButton(int button) const;
    // Cooldown progress of button 1-3 in percent (0 when idle).
    float getCooldownProgress(int button) const;
    engine::Sprite* getSelectionMarker() const { return m_marker; }
    engine::Sprite* getAimCircle() const { return m_aimCircle; }
    engine::Sprite* getAimReticle() const { return m_aimReticle; }
    bool isReticleOn() const { return m_reticleOn; }
    engine::MenuItemToggle* getPauseToggle() const { return m_pauseToggle; }
    engine::MenuItemToggle* getFastForwardToggle() const { return m_fastToggle; }
    engine::MenuItemImage* getSettingsButton() const { return m_settingsButton; }
    engine::Sprite* getEmblemFlash() const { return m_emblemFlash; }
    const std::vector<symbolSprite*>& getSymbols() const { return m_symbols; }
    SetingLayerTD* getOptionsLayer() const { return m_options.get(); }

protected:
    GameHUD() = default;
    ~GameHUD() override;

private:
    // Hands the dispatcher's moves to the HUD; begins and ends come from the
    // battle layer.
    class MoveRelay : public engine::TouchDelegate {
    public:
        explicit MoveRelay(GameHUD* hud) : m_hud(hud) {}
        void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override;

    private:
        GameHUD* m_hud;
    };

    struct SkillButton {
        engine::Sprite* icon = nullptr;
        engine::ProgressTimer* timer = nullptr;
        engine::Sprite* flash = nullptr;
        double cooledSeconds = 0.0;
        float progress = 0.0f;
    };

    static GameHUD* s_instance;

    const std::vector<Skill*>& skillList() const;
    // Button 1-3 of a tag 99-101; 0 for any other tag.
    static int buttonOfIconTag(int tag);
    SkillButton* button(int n);
    const SkillButton* button(int n) const;
    engine::SEL_SCHEDULE tickOf(int button) const;
    void cooldownTick(int button, float dt);
    void resetCooldown(int button);
    void cancelSelection();
    // Screen point -> battle layer point (unchanged without a battle).
    static engine::Point battlePoint(const engine::Point& screen);
    // A battle point inside the window on a road tile ("waypoint" 1).
    static bool isOnRoad(const engine::Point& battle);
    void aimAt(const engine::Point& screen);
    void parkAim(const engine::Point& at);
    void showReticle(bool on);
    void buildSkillButtons(engine::Node* skillLayer);
    symbolSprite* makeSymbol(int wave) const;
    void removeSymbols();
    void gameOverPrompt();
    void showGuide(int dialog);
    static bool guideOnScreen();

    int m_previousTag = 0;
    int m_selectedTag = 0;
    double m_unitScale = 0.0;
    bool m_paused = false;
    bool m_aimArmed = false;
    bool m_built = false;
    bool m_reticleOn = false;
    engine::Sprite* m_marker = nullptr;
    engine::Sprite* m_aimCircle = nullptr;
    engine::Sprite* m_aimReticle = nullptr;
    std::array<SkillButton, kButtonCount> m_buttons{};
    engine::Menu* m_menu = nullptr;
    engine::MenuItemToggle* m_pauseToggle = nullptr;
    engine::MenuItemToggle* m_fastToggle = nullptr;
    engine::MenuItemImage* m_settingsButton = nullptr;
    engine::Sprite* m_emblemFlash = nullptr;
    std::vector<symbolSprite*> m_symbols;
    int m_waveCount = 0;
    int m_skillSource = 1;
    engine::RefPtr<SetingLayerTD> m_options;
    GAME_STATE m_outcome = kGameRunning;
    MoveRelay m_moveRelay{this};
    bool m_relayRegistered = false;
};
