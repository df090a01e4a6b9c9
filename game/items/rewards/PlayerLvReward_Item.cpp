/*
 * Draws one gift as an icon with its amount and puts up its description on demand. The children
 * are added first, then size and touch handling are set. The owning row calls touchItem when it is
 * pressed and touchRelease when it is let go, and the description label exists only between the
 * two.
 */
#include "game/items/rewards/PlayerLvReward_Item.h"

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/shops/VIPMerchandise.h"

using namespace engine;

PlayerLvReward_Item* PlayerLvReward_Item::create(long long type, long long amount, const std::string& description) {
    PlayerLvReward_Item* item = createWithInit<PlayerLvReward_Item>();
    if (!item) return nullptr;
    item->setData(type, amount, description);
    item->initView();
    item->setTouchPriority(kTouchPriority);
    item->setTouchEnabled(true);
    return item;
}

// A type other than 1 or 2 gets the gift icon, so an unknown value still shows a picture.
const char* PlayerLvReward_Item::iconFor(long long type) {
    switch (type) {
    case kKnifeCoins: return "icon_DaoBi_1000.png";
    case kIngots: return "icon_gold_1000.png";
    default: return "icon_gift_1000.png";
    }
}

void PlayerLvReward_Item::setData(long long type, long long amount, const std::string& description) {
    m_description = description;
    m_pIcon = gemscreen::addArt(this, iconFor(type), Point(0, 0), 0, true);
    m_pAmount = LabelTTF::create("", "Arial-BoldMT", 20, Size(100, 24), TextHAlignment::RIGHT);
    if (m_pAmount) {
        m_pAmount->setPosition(Point(20, 14));
        addChild(m_pAmount);
    }
    updateAmount(amount);
}

void PlayerLvReward_Item::initView() {
    setContentSize(Size(100, 50));
    setAnchorPoint(Point(0, 0));
}

void PlayerLvReward_Item::updateAmount(long long amount) {
    if (m_pAmount) m_pAmount->setString(std::to_string(amount));
}

void PlayerLvReward_Item::touchItem() {
    // Coins and ingots come with an empty description and show nothing. A label that is already up
    // is not added again.
    if (m_description.empty() || m_pDescription) return;
    // Full-width commas become line breaks, so each part of the description starts on its own
    // line.
    m_pDescription = gemscreen::addLabel(this, VIPMerchandise::m_replace(m_description, "，", "\n", -1), 20,
                                         Point(175, 35), 1, Size(200, 200), true);
}

void PlayerLvReward_Item::touchRelease() {
    if (!m_pDescription) return;
    m_pDescription->removeFromParentAndCleanup(true);
    // The cleared pointer lets the next touchItem build a new label.
    m_pDescription = nullptr;
}
