/*
 * Builds the grid cell of a gem stack from an optional frame, the gem picture and a count label.
 * Both factories fill the fields before they call build, which ends by writing m_count into the
 * label. Code that changes m_count later has to call updateGemSumLabel for the screen to follow.
 */
#include "game/items/model/widgets/CGemItem.h"

#include <cstdio>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/items/model/ItemArt.h"

using namespace engine;

CGemItem* CGemItem::create(const std::string& icon, int id, const std::string& name, int kind, int quality, int value,
                           int count, bool withFrame) {
    auto* item = new CGemItem();
    item->init();
    item->m_icon = icon;
    item->m_id = id;
    item->m_name = name;
    item->m_kind = kind;
    item->m_quality = quality;
    item->m_value = value;
    item->m_count = count;
    item->build(itemart::sprite(icon), withFrame, 24);
    // The caller owns no reference, so an item that is to stay must be added to a parent or
    // retained.
    item->autorelease();
    return item;
}

// m_icon stays empty in this form, because a texture brings no picture name with it.
CGemItem* CGemItem::create(Texture2D* texture, int id, const std::string& name, int kind, int quality, int value,
                           int count, bool withFrame) {
    auto* item = new CGemItem();
    item->init();
    item->m_id = id;
    item->m_name = name;
    item->m_kind = kind;
    item->m_quality = quality;
    item->m_value = value;
    item->m_count = count;
    Sprite* icon = texture ? Sprite::createWithTexture(texture) : nullptr;
    // A sprite made straight from a texture has not gone through itemart::sprite, so it is fitted
    // to the window here.
    itemart::fitWindow(icon);
    item->build(icon, withFrame, 20);
    item->autorelease();
    return item;
}

void CGemItem::build(Sprite* icon, bool withFrame, float countHeight) {
    setContentSize(Size(76, 78));
    setAnchorPoint(Point(0, 0));
    if (withFrame) {
        if (Sprite* frame = itemart::plainSprite("DaoJuKuang.png")) {
            frame->setAnchorPoint(Point(0, 0));
            // The orders 12, 13 and 14 put the frame at the back, the picture over it and the
            // count in front.
            addChild(frame, 12);
        }
    }
    m_pIcon = icon;
    if (m_pIcon) {
        m_pIcon->setAnchorPoint(Point(0, 0));
        addChild(m_pIcon, 13);
    }
    m_pCountLabel =
        LabelTTF::create("", "Arial-BoldMT", 20, Size(76, countHeight), TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    if (m_pCountLabel) {
        m_pCountLabel->setPosition(Point(34, 14));
        addChild(m_pCountLabel, 14);
    }
    updateGemSumLabel();
}

void CGemItem::updateGemSumLabel() {
    char text[32];
    std::snprintf(text, sizeof text, "%d", m_count);
    if (m_pCountLabel) m_pCountLabel->setString(text);
}
