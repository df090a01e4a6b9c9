/*
 * Builds the widget of a consumable from its picture, its texts in the database and a count label,
 * and later rewrites that label. Each widget opens its own database handle in Create and gives it
 * up in the destructor, so the handle lives as long as the widget.
 */
#include "game/items/model/widgets/CConsumable.h"

#include <cstdio>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/items/model/ItemArt.h"
#include "game/items/model/ItemDatabase.h"
#include "game/items/model/ItemKinds.h"

using namespace engine;

CConsumable* CConsumable::Create(int type, int id, int count) {
    auto* item = new CConsumable();
    item->init();
    item->m_type = type;
    item->m_id = id;
    item->m_count = count;
    itemdb::open(&item->m_db);
    // Reads through the handle opened just above, so the two calls must keep this order.
    const itemdb::ConsumableRow row = itemdb::consumable(item->m_db, id);
    item->m_name = row.name;
    item->m_description = row.description;

    item->setContentSize(Size(76, 78));
    item->setAnchorPoint(Point(0, 0));
    item->m_pIcon = itemart::sprite(itemkinds::consumablePicture(id));
    // Without a picture the widget still works and shows its count alone.
    if (item->m_pIcon) {
        item->m_pIcon->setAnchorPoint(Point(0, 0));
        item->addChild(item->m_pIcon);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d", count);
    item->m_pCountLabel =
        LabelTTF::create(text, "Arial-BoldMT", 20, Size(76, 24), TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    if (item->m_pCountLabel) {
        item->m_pCountLabel->setPosition(Point(34, 14));
        item->addChild(item->m_pCountLabel, 1);
    }
    return item;
}

CConsumable::~CConsumable() { itemdb::close(&m_db); }

void CConsumable::updateConsumable(int count) {
    m_count = count;
    char text[32];
    std::snprintf(text, sizeof text, "%d", count);
    if (m_pCountLabel) m_pCountLabel->setString(text);
}
