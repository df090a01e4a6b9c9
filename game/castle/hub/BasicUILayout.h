#pragma once

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

// The row of buttons along the bottom of the castle-side screens: shop,
// storage, arena (from lord level 4), gems, strengthening, heroes, and back
// to the castle. A press on the button of the screen already showing (the
// tag in g_iCurrentMenu) switches nothing.
//
// The screen adds the strip and then calls unlockingGameMenu(g_iPlayerLevel).
class BasicUILayout : public engine::Layer {
public:
    enum { kButtonZ = 21, kBackZ = 20, kBackingZ = 20 };
    static constexpr int kButtonCount = 7;
    static constexpr int kBackTag = 112;
    static constexpr float kSwitchDelay = 0.5f;

    static BasicUILayout* create();
    ~BasicUILayout() override;

    std::string getClassName() const override { return "BasicUILayout"; }

    // The seven buttons and the backing; the menus wait for unlockingGameMenu.
    void setData();
    // Adds the menus of the buttons shown at this lord level, packed from
    // the right by 88, and the back button at (60, 42).
    void unlockingGameMenu(int level);

    void transtMenu(engine::Ref* sender);
    void doDelay(float dt);

    // Buttons in button order (shop, storage, arena, gems, strengthening,
    // heroes, back); null where a picture is missing.
    const std::vector<engine::MenuItem*>& getItems() const { return m_items; }
    engine::Sprite* getBacking() const { return m_pBacking; }
    int getPendingTag() const { return m_iPendingTag; }

protected:
    friend struct engine::Factory;
    BasicUILayout() = default;

private:
    std::vector<engine::Menu*> m_menus;
    std::vector<engine::MenuItem*> m_items;
    engine::Sprite* m_pBacking = nullptr;
    int m_iPendingTag = 0;
};
