#pragma once

#include <array>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/battle/towers/Tower.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

// The upgrade ring over a built tower: its range as a circle, the next level
// or the two final branches, and the sale. One per battle, held by the
// battle layer while it shows; it holds the tower it is open for.
class TowerMenuEdit : public engine::Node {
public:
    enum { kUpgradeTag = 2, kSellTag = 3, kBranch4Tag = 4, kBranch5Tag = 5 };
    static constexpr int kRangeTag = 11;
    static constexpr float kGrowTime = 0.25f;
    static constexpr double kRefundRate = 0.6;

    // Made and set up on first use.
    static TowerMenuEdit* sharedService();
    // The ring when one was made, else null (nothing is made).
    static TowerMenuEdit* current() { return s_instance; }
    // Lets go of the ring: off its parent, the singleton's reference released.
    static void onDelete();
    // What a sale gives back.
    static int refundOf(const Tower* tower);

    std::string getClassName() const override { return "TowerMenuEdit"; }

    // Remembers the tower, shows the ring and moves it to the tower.
    void MenuEditToTower(Tower* tower);
    void show();
    void hide();
    // The buttons of the tower's level, then RefreshUI.
    void updateDisplay();
    // Pictures, locks, covers and prices from the money and the level cap.
    void RefreshUI(int);
    void upgradeTower(engine::Ref* sender);
    void sellTower();
    void sellTowerFromMenu(engine::Ref* sender);
    // Forgets the tower (and hides) when it is `tower`, or any tower for null.
    void dropTower(Tower* tower = nullptr);

    // --- for the battle input and the tests
    Tower* getTower() const { return m_tower.get(); }
    double getUnitScale() const { return m_unitScale; }
    engine::Sprite* getRangeCircle() const { return m_range; }
    // Tag 2, 3, 4 or 5.
    engine::MenuItemSprite* getButton(int tag) const;
    engine::Menu* getButtonMenu(int tag) const;
    engine::LabelTTF* getPriceLabel(int tag) const;
    engine::Sprite* getCover(int tag) const;
    // The picture last set on a button, without ".png".
    const std::string& getPictureName(int tag) const;

protected:
    TowerMenuEdit() = default;
    ~TowerMenuEdit() override;
    bool init() override;

private:
    struct Slot {
        engine::MenuItemSprite* button = nullptr;
        engine::Menu* menu = nullptr;
        engine::LabelTTF* price = nullptr;
        engine::Sprite* cover = nullptr;
        std::string picture;
    };
    static size_t indexOf(int tag) { return static_cast<size_t>(tag - kUpgradeTag); }
    static bool isButtonTag(int tag) { return tag >= kUpgradeTag && tag <= kBranch5Tag; }
    void initUI();
    void setPicture(int tag, const std::string& name);
    // The tower, when it still stands in the battle.
    Tower* liveTower();

    static TowerMenuEdit* s_instance;
    double m_unitScale = 0.0;
    engine::Sprite* m_range = nullptr;
    std::array<Slot, 4> m_slots{};
    engine::RefPtr<Tower> m_tower;
};
