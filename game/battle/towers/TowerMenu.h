#pragma once

#include <array>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/battle/towers/Tower.h"

namespace engine {
class Layer;
class LabelTTF;
class Menu;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

// The build ring over an empty build site: the four tower kinds with their
// level-1 prices. One per battle, held by the battle layer while it shows.
class TowerMenu : public engine::Node {
public:
    static constexpr int kRingTag = 11;
    static constexpr int kShownZ = 960;
    static constexpr float kGrowTime = 0.25f;

    // Made and set up on first use.
    static TowerMenu* sharedService();
    // The ring when one was made, else null (nothing is made).
    static TowerMenu* current() { return s_instance; }
    // Lets go of the ring: off its parent, the singleton's reference released.
    static void onDelete();
    // Offset of a kind's button from the ring's centre (design frame).
    static engine::Point buttonOffset(_TowerType kind);

    std::string getClassName() const override { return "TowerMenu"; }

    // Refreshed, shown at `point` (battle layer space), growing from 0.
    void show(const engine::Point& point);
    void hide();
    // Prices, locks and grey covers from the money and the tower tables.
    void RefreshUI(int);

    void buildArrowTower(engine::Ref* sender);
    void buildPoisonTower(engine::Ref* sender);
    void buildTrebuchetTower(engine::Ref* sender);
    void buildGiantHammerTower(engine::Ref* sender);

    // --- for the battle input and the tests
    engine::MenuItemSprite* getButton(_TowerType kind) const { return slot(kind).button; }
    engine::LabelTTF* getPriceLabel(_TowerType kind) const { return slot(kind).price; }
    engine::Sprite* getLock(_TowerType kind) const { return slot(kind).lock; }
    engine::Sprite* getCover(_TowerType kind) const { return slot(kind).cover; }
    engine::Sprite* getRingSprite() const { return m_ring; }

protected:
    TowerMenu() = default;
    ~TowerMenu() override;
    bool init() override;

private:
    struct Slot {
        engine::MenuItemSprite* button = nullptr;
        engine::LabelTTF* price = nullptr;
        engine::Sprite* lock = nullptr;
        engine::Sprite* cover = nullptr;
    };
    static size_t indexOf(_TowerType kind) { return static_cast<size_t>(kind - kTowerArrow); }
    const Slot& slot(_TowerType kind) const { return m_slots[indexOf(kind)]; }
    // The build of one kind: the click, and the tower when the money covers it.
    void build(_TowerType kind);

    static TowerMenu* s_instance;
    std::array<Slot, 4> m_slots{};
    engine::Layer* m_inner = nullptr;
    engine::Sprite* m_ring = nullptr;
    engine::Menu* m_menu = nullptr;
};
