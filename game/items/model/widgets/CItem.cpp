/*
 * Shows a piece of equipment as a picture with a level label and carries its whole record. The two
 * short factories unpack a parsed item or an equipped piece into the long one, which stores the
 * values with setData and then draws them with initView. toInfo packs the values up again, so a
 * piece can move between a bag and a hero. Calling setData on a finished widget changes the record
 * but not what is on screen.
 */
#include "game/items/model/widgets/CItem.h"

#include <cstdio>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/items/model/ItemArt.h"
#include "game/items/model/ItemString.h"
#include "game/items/model/itemInfo_Structure.h"

using namespace engine;

CItem* CItem::create(int id, const std::string& icon, const std::string& name, int type, int quality,
                     const std::string& text, int extra, int level, float price, int stat1, int stat2, int socket1Kind,
                     int socket1Quality, int socket2Kind, int socket2Quality, int socket3Kind, int socket3Quality) {
    auto* item = new CItem();
    item->init();
    // Must come before initView, which reads m_icon and m_level.
    item->setData(id, icon, name, type, quality, text, extra, level, price, stat1, stat2, socket1Kind, socket1Quality,
                  socket2Kind, socket2Quality, socket3Kind, socket3Quality);
    item->initView();
    return item;
}

// Passes the full picture name, since initView loads m_icon as it stands. The whole-number price
// travels as a float and setData turns it back into an int.
CItem* CItem::create(const ItemFields& f) {
    return create(f.id, f.picture, f.name, f.type, f.quality, f.text, f.extra, f.level, static_cast<float>(f.price),
                  f.stat1, f.stat2, f.sockets[0].kind, f.sockets[0].quality, f.sockets[1].kind, f.sockets[1].quality,
                  f.sockets[2].kind, f.sockets[2].quality);
}

CItem* CItem::create(const itemInfo_Structure& i) {
    return create(i.id, i.icon, i.name, i.type, i.quality, i.text, i.extra, i.level, static_cast<float>(i.price),
                  i.stat1, i.stat2, i.socket1Kind, i.socket1Quality, i.socket2Kind, i.socket2Quality, i.socket3Kind,
                  i.socket3Quality);
}

void CItem::setData(int id, const std::string& icon, const std::string& name, int type, int quality,
                    const std::string& text, int extra, int level, float price, int stat1, int stat2, int socket1Kind,
                    int socket1Quality, int socket2Kind, int socket2Quality, int socket3Kind, int socket3Quality) {
    m_id = id;
    m_icon = icon;
    m_name = name;
    m_type = type;
    m_quality = quality;
    m_text = text;
    m_extra = extra;
    m_level = level;
    // The integer part: 120.9 is 120.
    m_price = price > -2147483648.0f && price < 2147483520.0f ? static_cast<int>(price) : 0;
    m_stat1 = stat1;
    m_stat2 = stat2;
    m_socketKind[0] = socket1Kind;
    m_socketQuality[0] = socket1Quality;
    m_socketKind[1] = socket2Kind;
    m_socketQuality[1] = socket2Quality;
    m_socketKind[2] = socket3Kind;
    m_socketQuality[2] = socket3Quality;
}

// Meant to run once for a widget: nothing is removed first, so a second call would add another
// picture and another label.
void CItem::initView() {
    setContentSize(Size(78, 78));
    setAnchorPoint(Point(0.5f, 0.5f));
    m_pIcon = itemart::plainSprite(m_icon);
    // A missing picture leaves the pointer null, and the level label is still built.
    if (m_pIcon) {
        m_pIcon->setAnchorPoint(Point(0, 0));
        m_pIcon->setPosition(Point(0, 0));
        addChild(m_pIcon, 8);
    }
    char level[32] = "";
    // Level 3 reads "+3", while level 0 or less leaves the text empty; the label is created either
    // way.
    if (m_level >= 1) std::snprintf(level, sizeof level, "+%d", m_level);
    m_pLevelLabel = LabelTTF::create(level, "Arial-BoldMT", 20, Size(78, 24), TextHAlignment::RIGHT);
    if (m_pLevelLabel) {
        m_pLevelLabel->setPosition(Point(35, 65));
        addChild(m_pLevelLabel, 9);
    }
}

// The result holds copies, so it stays valid after the widget is released. Array index 0 becomes
// socket 1, index 1 socket 2 and index 2 socket 3.
itemInfo_Structure CItem::toInfo() const {
    itemInfo_Structure info;
    info.id = m_id;
    info.icon = m_icon;
    info.name = m_name;
    info.type = m_type;
    info.quality = m_quality;
    info.text = m_text;
    info.extra = m_extra;
    info.level = m_level;
    info.price = m_price;
    info.stat1 = m_stat1;
    info.stat2 = m_stat2;
    info.socket1Kind = m_socketKind[0];
    info.socket1Quality = m_socketQuality[0];
    info.socket2Kind = m_socketKind[1];
    info.socket2Quality = m_socketQuality[1];
    info.socket3Kind = m_socketKind[2];
    info.socket3Quality = m_socketQuality[2];
    return info;
}
