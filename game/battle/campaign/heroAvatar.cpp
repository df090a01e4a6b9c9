/*
 * Builds a hero card and works out the figures it shows. init copies the record first and reads
 * the values, level, attack and icon name from that copy, so they agree with what getRecord
 * returns. Selecting a card afterwards only swaps which of two sprites is visible.
 */
#include "game/battle/campaign/heroAvatar.h"

#include "engine/nodes/Sprite.h"

using namespace engine;

heroAvatar::Values heroAvatar::valuesOf(const HeroRecord& record) {
    // The sums in 64 bits, divided as reals.
    const long long defence = record.HP + record.DEF;
    const long long hit = record.EVA + record.Hit;
    Values values;
    values.attack = static_cast<float>(static_cast<double>(record.atk) * 0.8);
    // An HP and DEF sum of 3136 gives (0.1 + 0.24) x 100 = 34, and a sum of 0 still gives 24.
    values.defence = static_cast<float>((static_cast<double>(defence) / 31360.0 + 0.24) * 100.0);
    values.hit = static_cast<float>((static_cast<double>(hit) / 18000.0 + 0.1) * 100.0);
    return values;
}

heroAvatar* heroAvatar::create(int id, const HeroRecord& record) { return createWithInit<heroAvatar>(id, record); }

bool heroAvatar::init(int id, const HeroRecord& record) {
    if (!Node::init()) return false;
    m_iId = id;
    m_record.decode(JsonField::styled(record.encode()));
    m_values = valuesOf(m_record);
    m_iLevel = static_cast<int>(m_record.level);
    m_iAttack = static_cast<int>(m_record.atk);
    m_elseStr1 = m_record.elseStr1;
    if ((m_pFrame = Sprite::create("frame.png"))) addChild(m_pFrame);
    if ((m_pHighlight = Sprite::create("frame_click.png"))) {
        m_pHighlight->setVisible(false);
        addChild(m_pHighlight);
    }
    if ((m_pIcon = Sprite::create("icon_hero_" + std::to_string(m_record.ID) + ".png"))) addChild(m_pIcon);
    return true;
}

void heroAvatar::onSelect(bool flag) {
    if (m_pHighlight) m_pHighlight->setVisible(flag);
    if (m_pFrame) m_pFrame->setVisible(!flag);
}

// Without an icon the rectangle has no size. An 80 x 80 icon on a card at (200, 100) gives (160,
// 60, 80, 80).
Rect heroAvatar::iconRect() const {
    const Size size = m_pIcon ? m_pIcon->getContentSize() : Size();
    const Point at = getPosition();
    return Rect(at.x - size.width / 2.0f, at.y - size.height / 2.0f, size.width, size.height);
}
