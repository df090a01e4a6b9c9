/*
 * Runs the ring of four buttons that builds a tower on a chosen site. One shared ring is created
 * on first use and stays hidden until show() refreshes it and moves it to the site. A tap on a
 * button goes through its handler to build(), which checks record, button and money and passes the
 * ring's own position to the battle as the place to build. Prices and locks come from the data
 * model on each refresh, so show() has to run before the player chooses.
 */
#include "game/battle/towers/TowerMenu.h"

#include <cstdio>

#include "engine/actions/ScaleTo.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Layer.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/towers/RingParts.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"

using namespace engine;

TowerMenu* TowerMenu::s_instance = nullptr;

namespace {

// The order ties everything together: pictures, handlers and m_slots are read with the same index,
// and indexOf() has to agree with it. A new kind needs its entry at the same place in each.
constexpr _TowerType kKinds[] = {kTowerArrow, kTowerPoison, kTowerTrebuchet, kTowerGiantHammer};
const char* const kButtonPictures[] = {"ArrowUI_1.png", "PoisonUI_1.png", "TrebuchetUI_1.png", "HammerUI_1.png"};
constexpr int kCoverZ = 50;
// Above the cover, so the lock stays visible on a greyed button.
constexpr int kLockZ = 51;
constexpr int kGrowActionTag = 960;

// The kind's highest level in this battle's set-up.
long long levelCap(_TowerType kind) {
    const game_data& setup = DataModel::getModel()->battleSetup;
    switch (kind) {
    case kTowerArrow: return setup.ATM;
    case kTowerPoison: return setup.PTM;
    case kTowerTrebuchet: return setup.TTM;
    case kTowerGiantHammer: return setup.HTM;
    }
    return 0;
}

}  // namespace

TowerMenu* TowerMenu::sharedService() {
    if (!s_instance) {
        // The reference from `new` belongs to s_instance and is given back in onDelete.
        s_instance = new TowerMenu();
        if (!s_instance->init()) log("TowerMenu: set-up failed");
    }
    return s_instance;
}

void TowerMenu::onDelete() {
    TowerMenu* ring = s_instance;
    // Cleared first, so the next sharedService() makes a fresh ring even if this one lives on
    // elsewhere.
    s_instance = nullptr;
    if (!ring) return;
    // Whoever else still holds the ring keeps it until they let go.
    if (ring->getParent()) ring->removeFromParentAndCleanup(true);
    ring->release();
}

TowerMenu::~TowerMenu() {
    // Covers a ring destroyed by another way than onDelete, which would leave the pointer
    // dangling.
    if (s_instance == this) s_instance = nullptr;
    log("delete TowerMenu");
}

Point TowerMenu::buttonOffset(_TowerType kind) {
    switch (kind) {
    case kTowerArrow: return ringparts::offset(-60.0f, 60.0f);
    case kTowerPoison: return ringparts::offset(60.0f, 60.0f);
    case kTowerTrebuchet: return ringparts::offset(-60.0f, -60.0f);
    case kTowerGiantHammer: return ringparts::offset(60.0f, -60.0f);
    }
    return Point();
}

bool TowerMenu::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setPosition(Point(0.0f, 0.0f));

    m_inner = Layer::create();
    m_inner->setAnchorPoint(Point(0.5f, 0.5f));
    m_inner->setPosition(Point(0.0f, 0.0f));
    addChild(m_inner);

    m_ring = ringparts::picture("editRange.png");
    m_ring->setAnchorPoint(Point(0.5f, 0.5f));
    m_inner->addChild(m_ring, 1, kRingTag);

    const SEL_MenuHandler handlers[] = {
        menu_selector(TowerMenu::buildArrowTower), menu_selector(TowerMenu::buildPoisonTower),
        menu_selector(TowerMenu::buildTrebuchetTower), menu_selector(TowerMenu::buildGiantHammerTower)};
    std::vector<MenuItem*> items;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        slot.button = MenuItemSprite::create(ringparts::picture(kButtonPictures[i]), nullptr, this, handlers[i]);
        slot.button->setPosition(buttonOffset(kKinds[i]));
        slot.button->setScale(ringparts::buttonScale());
        slot.price = ringparts::priceLabel(slot.button, 0);
        slot.lock = ringparts::overlay(slot.button, "unlock_n.png", kLockZ);
        slot.cover = ringparts::overlay(slot.button, "grey_UI.png", kCoverZ);
        items.push_back(slot.button);
    }
    m_menu = Menu::createWithArray(items);
    m_menu->setPosition(Point(0.0f, 0.0f));
    m_inner->addChild(m_menu, 4);
    // Needs the slots filled above, since it writes to their buttons, labels and overlays.
    RefreshUI(0);
    // Shown by a tap on a site.
    setVisible(false);
    return true;
}

void TowerMenu::RefreshUI(int) {
    // Without the tables nothing is offered.
    if (DataModel::getModel()->towerTables.ArrowTower.empty()) return;
    const int money = ringparts::battleMoney();
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        const _TowerType kind = kKinds[i];
        slot.cover->setVisible(false);
        // Arrows and poison never lock; the others when this battle caps them below 1.
        const bool lockable = kind == kTowerTrebuchet || kind == kTowerGiantHammer;
        const bool locked = lockable && levelCap(kind) < 1;
        const TowerLevelRecord* record = Tower::levelRecord(kind, 1);
        slot.lock->setVisible(locked);
        // A kind without a level-1 record is disabled, greyed and priced 0, but shows no lock.
        slot.button->setEnabled(!locked && record != nullptr);
        const long long price = record ? record->price : 0;
        // Too little money only greys the button: at 80 against a price of 100 it can still be
        // tapped, so build() compares the money again.
        if (locked || !record || money < price) slot.cover->setVisible(true);
        char text[32];
        std::snprintf(text, sizeof text, "%lld", price);
        slot.price->setString(text);
    }
}

void TowerMenu::show(const Point& point) {
    // Brings prices, locks and covers up to date before the ring is seen; money may have changed
    // since it was last open.
    RefreshUI(1);
    setVisible(true);
    setPosition(point);
    // Stops a growth still running from an earlier show(), so that two do not set the scale at
    // once and this one starts from 0.
    stopActionByTag(kGrowActionTag);
    setScale(0.0f);
    Action* grow = ScaleTo::create(kGrowTime, 1.0f);
    grow->setTag(kGrowActionTag);
    runAction(grow);
    if (getParent()) getParent()->reorderChild(this, kShownZ);
    DDPlayMusic::getIntance()->playMenuMusic(1);
}

void TowerMenu::hide() { setVisible(false); }

void TowerMenu::build(_TowerType kind) {
    // Sounds for each tap, also one refused below. A refusal leaves the ring open.
    DDPlayMusic::getIntance()->playMenuMusic(2);
    const Slot& slot = m_slots[indexOf(kind)];
    const TowerLevelRecord* record = Tower::levelRecord(kind, 1);
    if (!record || !slot.button->isEnabled()) return;
    if (ringparts::battleMoney() < record->price) return;
    GameLayer* battle = DataModel::getModel()->getBattle();
    if (!battle) return;
    // The ring was placed on the site by show(), so its position is the site's. Nothing is
    // deducted here.
    battle->addTower(getPosition(), kind);
    hide();
}

void TowerMenu::buildArrowTower(Ref*) { build(kTowerArrow); }

void TowerMenu::buildPoisonTower(Ref*) { build(kTowerPoison); }

void TowerMenu::buildTrebuchetTower(Ref*) { build(kTowerTrebuchet); }

void TowerMenu::buildGiantHammerTower(Ref*) { build(kTowerGiantHammer); }
