#pragma once

#include "engine/base/Create.h"
#include "game/ui/widgets/ModalLayer.h"

namespace engine {
class Menu;
class MenuItemImage;
class MenuItemToggle;
class Sprite;
}  // namespace engine

// The castle's options panel: one check box for the effects, one for the
// music, and a back button. It takes every touch while it is open.
class CSoundOption : public ModalLayer {
public:
    static CSoundOption* create();
    bool init() override;
    std::string getClassName() const override { return "CSoundOption"; }

    // Check box handlers and the back button.
    void soundSwitch(engine::Ref* sender);
    void musicSwitch(engine::Ref* sender);
    void backGame(engine::Ref* sender);
    // The PP channel's user centre; no button calls it.
    void ppString(engine::Ref* sender);

    engine::Sprite* getPanel() const { return m_panel; }
    engine::MenuItemImage* getBackButton() const { return m_backButton; }
    engine::MenuItemToggle* getEffectToggle() const { return m_effectToggle; }
    engine::MenuItemToggle* getMusicToggle() const { return m_musicToggle; }
    engine::Menu* getMenu() const { return m_menu; }

protected:
    friend struct engine::Factory;
    CSoundOption() = default;

private:
    engine::MenuItemToggle* makeCheckBox(bool ticked, engine::SEL_MenuHandler handler);

    // Children of the panel, owned through the node tree.
    engine::Sprite* m_panel = nullptr;
    engine::MenuItemImage* m_backButton = nullptr;
    engine::MenuItemToggle* m_effectToggle = nullptr;
    engine::MenuItemToggle* m_musicToggle = nullptr;
    engine::Menu* m_menu = nullptr;
};
