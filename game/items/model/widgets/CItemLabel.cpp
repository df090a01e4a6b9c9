/*
 * Draws an inventory piece with its picture, its level and, when someone wears it, the wearer's
 * name on a strip. Create stores the fields before it calls initView, which decides from m_owner
 * and m_level what to build. Afterwards updateLevel brings the level text up to date, while
 * setUpgradeValue just stores its numbers and leaves the screen alone.
 */
#include "game/items/model/widgets/CItemLabel.h"

#include <cstdio>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/items/model/ItemArt.h"

using namespace engine;

CItemLabel* CItemLabel::Create(long id, int level, int third, const std::string& icon, const std::string& name,
                               const std::string& owner, int type, int quality, int extra, int price, int stat1,
                               int stat2, int socket1Kind, int socket1Quality, int socket2Kind, int socket2Quality,
                               int socket3Kind, int socket3Quality) {
    auto* label = new CItemLabel();
    label->init();
    label->m_id = id;
    label->m_level = level;
    label->m_third = third;
    label->m_icon = icon;
    label->m_name = name;
    // "0" stands for no wearer and is stored as empty text, the same rule ItemString::parse
    // applies to the inventory form.
    label->m_owner = owner == "0" ? std::string() : owner;
    label->m_type = type;
    label->m_quality = quality;
    label->m_extra = extra;
    label->m_price = price;
    label->m_stat1 = stat1;
    label->m_stat2 = stat2;
    label->m_socketKind[0] = socket1Kind;
    label->m_socketQuality[0] = socket1Quality;
    label->m_socketKind[1] = socket2Kind;
    label->m_socketQuality[1] = socket2Quality;
    label->m_socketKind[2] = socket3Kind;
    label->m_socketQuality[2] = socket3Quality;
    label->initView();
    return label;
}

void CItemLabel::initView() {
    setContentSize(Size(78, 78));
    setAnchorPoint(Point(0.5f, 0.5f));
    m_pIcon = itemart::plainSprite(m_icon);
    if (m_pIcon) {
        m_pIcon->setAnchorPoint(Point(0, 0));
        addChild(m_pIcon, 8);
    }
    // For a piece nobody wears, this block is skipped and both owner pointers stay null.
    if (!m_owner.empty()) {
        m_pOwnerStrip = itemart::plainSprite("XiaoHeiDi.png");
        if (m_pOwnerStrip) {
            m_pOwnerStrip->setAnchorPoint(Point(0, 0));
            addChild(m_pOwnerStrip, 8);
        }
        m_pOwnerLabel = LabelTTF::create(m_owner, "Arial-BoldMT", 20, Size(80, 24), TextHAlignment::CENTER);
        if (m_pOwnerLabel) {
            m_pOwnerLabel->setAnchorPoint(Point(0, 0));
            m_pOwnerLabel->setColor(Color3B(201, 248, 255));
            addChild(m_pOwnerLabel, 9);
        }
    }
    char level[32] = "";
    // A new widget leaves level 0 blank, unlike updateLevel, which would write "+0".
    if (m_level >= 1) std::snprintf(level, sizeof level, "+%d", m_level);
    m_pLevelLabel = LabelTTF::create(level, "Arial-BoldMT", 20, Size(78, 24), TextHAlignment::RIGHT);
    if (m_pLevelLabel) {
        m_pLevelLabel->setPosition(Point(35, 65));
        addChild(m_pLevelLabel, 9);
    }
}

void CItemLabel::setUpgradeValue(int nextStat1, int cost, int rate) {
    m_nextStat1 = nextStat1;
    m_cost = cost;
    m_rate = rate;
}

// Reads m_level, so the new level has to be stored there before the call.
void CItemLabel::updateLevel() {
    char level[32];
    std::snprintf(level, sizeof level, "+%d", m_level);
    if (m_pLevelLabel) m_pLevelLabel->setString(level);
}

// The point must be in the same coordinates as the widget's position. An unscaled widget at (100,
// 100) is anchored at its middle and 78 wide and high, so it covers 61 to 139 both ways.
bool CItemLabel::touchItem(const Point& point) const { return boundingBox().containsPoint(point); }
