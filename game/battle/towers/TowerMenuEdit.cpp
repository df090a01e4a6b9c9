/*
 * Runs the ring that opens over a built tower: it draws the range circle, offers the next level or
 * two final branches, and sells the tower. MenuEditToTower stores the tower and calls show, which
 * sizes the circle, has updateDisplay pick the buttons by level and RefreshUI set their state,
 * then starts the growing. A tap comes back through upgradeTower or sellTowerFromMenu, moves money
 * through the battle layer and ends in hide. These steps fetch the tower through liveTower, so one
 * that has left the battle is forgotten before it is used.
 */
#include "game/battle/towers/TowerMenuEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/ScaleTo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/towers/RingParts.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

TowerMenuEdit* TowerMenuEdit::s_instance = nullptr;

namespace {

constexpr int kCoverZ = 50;
constexpr int kLabelZ = 3;
constexpr int kGrowActionTag = 961;
constexpr float kTilePixels = 64.0f;
const std::string kLocked = "unlock_n";
const std::string kNoBranch = "ArrowUI_4";
const std::string kNone;

// The highest level the battle setup allows for the kind. A kind outside the switch gives 0, which
// RefreshUI treats as locked for every level from 0 up.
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

// The kind's picture of a level: "ArrowUI_4", "PoisonUI_5", ...
std::string levelPicture(_TowerType kind, int level) {
    const char* stem = "ArrowUI";
    switch (kind) {
    case kTowerArrow: stem = "ArrowUI"; break;
    case kTowerPoison: stem = "PoisonUI"; break;
    case kTowerTrebuchet: stem = "TrebuchetUI"; break;
    case kTowerGiantHammer: stem = "HammerUI"; break;
    }
    return std::string(stem) + "_" + std::to_string(level);
}

// 32 bytes are enough for any 64-bit value: a sign, 19 digits and the terminator take 21.
std::string priceText(long long price) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", price);
    return text;
}

}  // namespace

// The reference from new belongs to the singleton and is not autoreleased; onDelete gives it back.
TowerMenuEdit* TowerMenuEdit::sharedService() {
    if (!s_instance) {
        s_instance = new TowerMenuEdit();
        if (!s_instance->init()) log("TowerMenuEdit: set-up failed");
    }
    return s_instance;
}

void TowerMenuEdit::onDelete() {
    TowerMenuEdit* ring = s_instance;
    // Cleared first, so a call to sharedService from here on makes a new ring instead of returning
    // the one being let go. The tower is dropped explicitly because the ring itself may live on in
    // other hands.
    s_instance = nullptr;
    if (!ring) return;
    ring->m_tower.reset();
    // Whoever else still holds the ring keeps it until they let go.
    if (ring->getParent()) ring->removeFromParentAndCleanup(true);
    ring->release();
}

TowerMenuEdit::~TowerMenuEdit() {
    // A ring that outlived onDelete must not clear the pointer to a newer ring.
    if (s_instance == this) s_instance = nullptr;
    log("delete TowerMenuEdit");
}

int TowerMenuEdit::refundOf(const Tower* tower) {
    if (!tower) return 0;
    // The cast cuts the fraction off: a price of 99 gives 59.4, so 59 is paid back.
    return static_cast<int>(static_cast<double>(tower->getPrice()) * kRefundRate);
}

bool TowerMenuEdit::init() {
    if (!Node::init()) return false;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // The sheet is loaded only when the frame is not cached yet. If the frame is still unknown, an
    // empty sprite takes its place, and the width check below then decides about the circle.
    if (!frames->getSpriteFrameByName("GongJiRange.png")) frames->addSpriteFramesWithFile("TDChangYong.plist");
    m_range = frames->getSpriteFrameByName("GongJiRange.png") ? Sprite::createWithSpriteFrameName("GongJiRange.png")
                                                              : Sprite::create();
    m_range->setScale(ScreenLayout::isSmallWindowInPixels() ? 0.5f : 1.0f);
    addChild(m_range, 1, kRangeTag);
    // Shown by a tap on a tower.
    setVisible(false);
    // The scale at which the circle's radius is one tile; a picture without
    // width gives no circle at all.
    const float width = m_range->getContentSize().width;
    if (width > 0.0f && std::isfinite(width)) {
        // With a picture 256 wide at scale 1, the radius is 128 pixels or 2 tiles, so the unit
        // scale is 1 / 2 = 0.5.
        m_unitScale = static_cast<double>(m_range->getScale()) / (static_cast<double>(width) * 0.5 / kTilePixels);
    } else {
        m_unitScale = 0.0;
        log("TowerMenuEdit: range picture of width 0, no range circle");
    }
    // Set-up still counts as done without tables. The slots keep their null buttons, which
    // updateDisplay and RefreshUI test through the first slot before touching any of them.
    if (DataModel::getModel()->towerTables.ArrowTower.empty()) {
        log("TowerMenuEdit: no tower tables, no buttons");
        return true;
    }
    initUI();
    return true;
}

// Each button gets a menu of its own, so updateDisplay can show or hide it separately. A tag
// serves as child tag, z order and, less kUpgradeTag, slot index. The branch tags 4 and 5 are also
// the levels they buy, which upgradeTower relies on, so they can't be renumbered freely.
void TowerMenuEdit::initUI() {
    struct Place {
        int tag;
        const char* picture;
        Point offset;
    };
    const Place places[] = {{kUpgradeTag, "Update_UI", ringparts::offset(0.0f, 60.0f)},
                            {kSellTag, "Sell_UI", ringparts::offset(0.0f, -60.0f)},
                            {kBranch4Tag, "grey_UI", ringparts::offset(-60.0f, 60.0f)},
                            {kBranch5Tag, "grey_UI", ringparts::offset(60.0f, 60.0f)}};
    for (const Place& place : places) {
        Slot& slot = m_slots[indexOf(place.tag)];
        slot.picture = place.picture;
        // The three buying buttons share one handler, which tells them apart by the sender's tag.
        const SEL_MenuHandler handler = place.tag == kSellTag ? menu_selector(TowerMenuEdit::sellTowerFromMenu)
                                                              : menu_selector(TowerMenuEdit::upgradeTower);
        slot.button = MenuItemSprite::create(ringparts::picture(slot.picture + ".png"), nullptr, this, handler);
        slot.button->setTag(place.tag);
        slot.button->setPosition(place.offset);
        slot.button->setScale(ringparts::buttonScale());
        if (place.tag == kBranch4Tag || place.tag == kBranch5Tag) slot.button->setEnabled(false);
        slot.price = ringparts::priceLabel(slot.button, kLabelZ);
        slot.cover = ringparts::overlay(slot.button, "grey_UI.png", kCoverZ);
        slot.menu = Menu::createWithItem(slot.button);
        slot.menu->setPosition(Point(0.0f, 0.0f));
        addChild(slot.menu, place.tag, place.tag);
    }
}

// Checking the tag first matters because indexOf is unsigned: tag 1 would wrap to a huge index.
// The result is also null when the buttons were never built.
MenuItemSprite* TowerMenuEdit::getButton(int tag) const {
    return isButtonTag(tag) ? m_slots[indexOf(tag)].button : nullptr;
}

Menu* TowerMenuEdit::getButtonMenu(int tag) const { return isButtonTag(tag) ? m_slots[indexOf(tag)].menu : nullptr; }

LabelTTF* TowerMenuEdit::getPriceLabel(int tag) const {
    return isButtonTag(tag) ? m_slots[indexOf(tag)].price : nullptr;
}

Sprite* TowerMenuEdit::getCover(int tag) const { return isButtonTag(tag) ? m_slots[indexOf(tag)].cover : nullptr; }

// An unknown tag returns a reference to a file-level string, so the caller never holds a reference
// to a temporary.
const std::string& TowerMenuEdit::getPictureName(int tag) const {
    return isButtonTag(tag) ? m_slots[indexOf(tag)].picture : kNone;
}

// The counted reference keeps the object alive after it leaves the battle, so asking for its
// parent here is still valid. It must have a parent and also be in the model's tower list; failing
// either, the reference is dropped and callers get null.
Tower* TowerMenuEdit::liveTower() {
    Tower* tower = m_tower.get();
    if (!tower) return nullptr;
    const std::vector<Tower*>& towers = DataModel::getModel()->towers;
    if (!tower->getParent() || std::find(towers.begin(), towers.end(), tower) == towers.end()) {
        // Sold or taken away by a reset: the ring lets go of it.
        m_tower.reset();
        return nullptr;
    }
    return tower;
}

void TowerMenuEdit::dropTower(Tower* tower) {
    // A call for some other tower leaves the ring open and unchanged.
    if (tower && m_tower.get() != tower) return;
    m_tower.reset();
    hide();
}

// The position is taken in the space of the tower's parent, so the ring lands on the tower only if
// its own parent uses the same space. With null, show finds no tower and hides the ring.
void TowerMenuEdit::MenuEditToTower(Tower* tower) {
    m_tower = tower;
    show();
    if (tower) setPosition(tower->getPosition());
}

void TowerMenuEdit::show() {
    Tower* tower = liveTower();
    if (!tower) {
        log("TowerMenuEdit: no tower to show");
        hide();
        return;
    }
    m_range->setAnchorPoint(Point(0.5f, 0.5f));
    // Range in tiles times the unit scale: a range of 128 is 2 tiles, and with a unit scale of 0.5
    // the circle is drawn at 1.0. A unit scale of 0 shrinks it to nothing.
    m_range->setScale(static_cast<float>(static_cast<double>(tower->getRange()) / kTilePixels * m_unitScale));
    updateDisplay();
    setVisible(true);
    if (getParent()) getParent()->reorderChild(this, static_cast<int>(Director::getInstance()->getWinSize().height));
    DDPlayMusic::getIntance()->playMenuMusic(1);
    // Reopening within the grow time would otherwise leave two actions driving the scale at once.
    stopActionByTag(kGrowActionTag);
    setScale(0.0f);
    Action* grow = ScaleTo::create(kGrowTime, 1.0f);
    grow->setTag(kGrowActionTag);
    runAction(grow);
}

void TowerMenuEdit::hide() { setVisible(false); }

// Levels up to 2 offer the plain upgrade and level 3 the two branches; above that only the sale
// remains.
void TowerMenuEdit::updateDisplay() {
    Tower* tower = liveTower();
    if (!tower || !m_slots[0].button) return;
    const int level = static_cast<int>(tower->getTowerLevel());
    m_slots[indexOf(kUpgradeTag)].menu->setVisible(level <= 2);
    m_slots[indexOf(kBranch4Tag)].menu->setVisible(level == 3);
    m_slots[indexOf(kBranch5Tag)].menu->setVisible(level == 3);
    m_slots[indexOf(kSellTag)].menu->setVisible(true);
    RefreshUI(1);
}

// An unchanged name returns early, which spares making a new sprite on each refresh. If the image
// can't be made, the old picture and name both stay, so the next refresh tries again.
void TowerMenuEdit::setPicture(int tag, const std::string& name) {
    Slot& slot = m_slots[indexOf(tag)];
    if (slot.picture == name) return;
    Sprite* image = Sprite::create(name + ".png");
    if (!image) {
        log("TowerMenuEdit: no picture %s.png", name.c_str());
        return;
    }
    slot.button->setNormalImage(image);
    slot.picture = name;
}

void TowerMenuEdit::RefreshUI(int) {
    Tower* tower = liveTower();
    if (!tower || !m_slots[0].button) return;
    const long long cap = levelCap(tower->getTowerType());
    const int level = static_cast<int>(tower->getTowerLevel());
    const _TowerType kind = tower->getTowerType();
    Slot& upgrade = m_slots[indexOf(kUpgradeTag)];
    Slot& branch4 = m_slots[indexOf(kBranch4Tag)];
    Slot& branch5 = m_slots[indexOf(kBranch5Tag)];
    // Start from enabled and uncovered, since the buttons still carry the state of the last
    // refresh, perhaps for another tower. The steps below only lock or cover.
    for (Slot* slot : {&upgrade, &branch4, &branch5}) {
        slot->button->setEnabled(true);
        slot->cover->setVisible(false);
    }

    std::string branch4Picture = kNoBranch;
    std::string branch5Picture = kNoBranch;
    // At level 3, a cap of 3 locks both branches, a cap of 4 opens branch 4 and locks branch 5,
    // and a cap of 5 opens both. At level 2 with a cap of 2, the plain upgrade is locked.
    if (level >= cap) {
        setPicture(kUpgradeTag, kLocked);
        upgrade.button->setEnabled(false);
        if (level == 3) {
            branch4Picture = branch5Picture = kLocked;
            branch4.button->setEnabled(false);
            branch5.button->setEnabled(false);
        }
    } else {
        setPicture(kUpgradeTag, "Update_UI");
        if (level == 3 && cap >= 5) {
            branch4Picture = levelPicture(kind, 4);
            branch5Picture = levelPicture(kind, 5);
        } else if (level == 3) {
            branch4Picture = levelPicture(kind, 4);
            branch5Picture = kLocked;
            branch5.button->setEnabled(false);
        }
    }
    setPicture(kBranch4Tag, branch4Picture);
    setPicture(kBranch5Tag, branch5Picture);

    // Lack of money only shows the cover; the button stays enabled, and upgradeTower compares the
    // money again on a tap. Both branches have the same price, so they are covered together.
    if (ringparts::battleMoney() < tower->getUpgradePrice()) {
        if (level < 3) {
            upgrade.cover->setVisible(true);
        } else {
            branch4.cover->setVisible(true);
            branch5.cover->setVisible(true);
        }
    }
    for (Slot* slot : {&upgrade, &branch4, &branch5}) {
        slot->price->setString(priceText(tower->getUpgradePrice()));
        // A locked button shows no price.
        slot->price->setVisible(slot->button->isEnabled());
    }
    m_slots[indexOf(kSellTag)].price->setString(priceText(refundOf(tower)));
}

void TowerMenuEdit::upgradeTower(Ref* sender) {
    DDPlayMusic::getIntance()->playMenuMusic(2);
    Tower* tower = liveTower();
    GameLayer* battle = DataModel::getModel()->getBattle();
    const Node* button = dynamic_cast<Node*>(sender);
    // A sender that is null or not a node counts as the plain upgrade.
    const int tag = button ? button->getTag() : kUpgradeTag;
    // Read before the upgrade, so the sum checked against the money is the sum paid even if the
    // tower's price changes with its level.
    const int cost = tower ? tower->getUpgradePrice() : 0;
    if (tower && battle && ringparts::battleMoney() >= cost && tower->getTowerLevel() < kTowerLevel4) {
        const bool branch = tag == kBranch4Tag || tag == kBranch5Tag;
        // The plain button at level 2 asks for 3; the branch button with tag 5 asks for level 5
        // directly, without passing 4.
        const int next = branch ? tag : static_cast<int>(tower->getTowerLevel()) + 1;
        // Paid only for a level the tables hold.
        if (tower->upgrade(static_cast<_TowerLevel>(next))) {
            battle->updateGameMoney(cost, 1, 0);
            battle->countUpgrade(branch);
        }
    }
    // The ring closes whether or not the upgrade went through.
    hide();
}

void TowerMenuEdit::sellTowerFromMenu(Ref*) { sellTower(); }

void TowerMenuEdit::sellTower() {
    // This local reference keeps the tower alive through removerTower, because sell is still
    // called on it afterwards.
    RefPtr<Tower> tower(liveTower());
    GameLayer* battle = DataModel::getModel()->getBattle();
    if (tower && battle) {
        // The refund is worked out while the tower is still in the battle. The middle argument is
        // 0 here and 1 when an upgrade is paid.
        battle->updateGameMoney(refundOf(tower.get()), 0, 0);
        battle->removerTower(tower.get());
        tower->sell();
    }
    m_tower.reset();
    hide();
}
