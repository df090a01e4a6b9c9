#pragma once

#include <functional>
#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace engine

// The tab row of the hero-development screens at y 606: equipment (x 70),
// level-up (202), timed experience (334) and training draw (466). The current
// tab is a highlight picture, the others buttons that call back with their
// tab; what a press does (sound, delay, the switch) is the screen's.
class HeroTabRow : public engine::Layer {
public:
    enum Tab { kEquipment = 0, kUpgrade, kExperience, kTraining, kTabCount };
    // Button tags.
    enum { kTagEquipment = 100, kTagUpgrade = 101, kTagExperience = 102, kTagTraining = 103 };
    static constexpr float kRowY = 606.0f;
    static constexpr int kMenuZ = 20;
    static constexpr int kMarkZ = 6;

    using Handler = std::function<void(Tab)>;

    // shown: bit (1 << tab) for every button to offer; the current tab is
    // never a button. The mark picture stands at markPosition.
    static HeroTabRow* create(Tab current, const std::string& markPicture, const engine::Point& markPosition,
                              unsigned shown, Handler handler);
    // The common rule: equipment and level-up always, timed experience and
    // training only above lord level 3.
    static unsigned tabsForLevel(int playerLevel);

    static float tabX(Tab tab);
    static const char* buttonPicture(Tab tab);
    static int buttonTag(Tab tab);

    std::string getClassName() const override { return "HeroTabRow"; }

    Tab getCurrent() const { return m_current; }
    engine::Sprite* getMark() const { return m_pMark; }
    engine::Menu* getMenu() const { return m_pMenu; }
    // Null when the tab is not offered.
    engine::MenuItemImage* getButton(Tab tab) const;
    // As a press of the tab's button (no-op when it is not offered).
    void press(Tab tab);

protected:
    HeroTabRow() = default;
    friend struct engine::Factory;
    using engine::Layer::init;
    bool init(Tab current, const std::string& markPicture, const engine::Point& markPosition, unsigned shown,
              Handler handler);

private:
    Tab m_current = kEquipment;
    Handler m_handler;
    engine::Sprite* m_pMark = nullptr;
    engine::Menu* m_pMenu = nullptr;
    engine::MenuItemImage* m_buttons[kTabCount] = {nullptr, nullptr, nullptr, nullptr};
};
