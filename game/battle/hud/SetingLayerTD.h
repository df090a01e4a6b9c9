#pragma once

#include "engine/base/Create.h"
#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class Menu;
class MenuItemImage;
class MenuItemToggle;
class Ref;
class Sprite;
}  // namespace engine

// The battle's options panel, opened by the HUD's settings button while the
// battle is paused: the effect and music switches, resume, restart and the
// way back to the stage menu. It takes every touch while it is open.
class SetingLayerTD : public ModalLayer {
public:
    static constexpr int kMenuZ = 4;

    static SetingLayerTD* create();
    bool init() override;
    std::string getClassName() const override { return "SetingLayerTD"; }

    // Resume: the battle runs again unless the pause button paused it.
    void backGame(engine::Ref* sender);
    // Restart the battle (same rule for the pause).
    void resetGame(engine::Ref* sender);
    // Leave for the stage menu.
    void backMainMenu(engine::Ref* sender);
    void soundSwitch(engine::Ref* sender);
    void musicSwitch(engine::Ref* sender);

    engine::Sprite* getBackground() const { return m_background; }
    engine::MenuItemToggle* getEffectToggle() const { return m_effectToggle; }
    engine::MenuItemToggle* getMusicToggle() const { return m_musicToggle; }
    engine::MenuItemImage* getRestartButton() const { return m_restartButton; }
    engine::MenuItemImage* getStageMenuButton() const { return m_stageMenuButton; }
    engine::MenuItemImage* getResumeButton() const { return m_resumeButton; }
    engine::Menu* getMenu() const { return m_menu; }

protected:
    friend struct engine::Factory;
    SetingLayerTD() = default;

private:
    engine::MenuItemToggle* makeCheckBox(bool ticked, engine::SEL_MenuHandler handler);
    // Resumes the director unless the HUD's pause button is down, then goes.
    void closePanel();

    engine::MenuItemToggle* m_effectToggle = nullptr;
    engine::MenuItemToggle* m_musicToggle = nullptr;
    engine::MenuItemImage* m_restartButton = nullptr;
    engine::MenuItemImage* m_stageMenuButton = nullptr;
    engine::MenuItemImage* m_resumeButton = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Menu* m_menu = nullptr;
};
