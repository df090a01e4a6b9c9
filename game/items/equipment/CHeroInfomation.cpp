#include "game/items/equipment/CHeroInfomation.h"

#include <cstdio>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "game/items/model/ItemArt.h"
#include "game/items/model/ItemString.h"

namespace {

std::vector<int> recordNumbers(const std::string& record, std::string* type) {
    std::vector<std::string> fields;
    size_t start = 0;
    const std::string text = ItemString::cutAtCharBoundary(record, ItemString::kMaxBagBytes);
    for (;;) {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (type) *type = fields.size() > 3 ? fields[3] : std::string();
    std::vector<int> numbers;
    for (const std::string& field : fields) numbers.push_back(ItemString::toInt(field));
    return numbers;
}

}  // namespace

CHeroInfomation* CHeroInfomation::create() {
    auto* hero = new CHeroInfomation();
    hero->init();
    hero->autorelease();
    return hero;
}

CHeroInfomation::~CHeroInfomation() {
    if (m_pIcon) m_pIcon->release();
}

const char* CHeroInfomation::kindName(int kind) {
    static const char* const kNames[] = {"庞涓",   "廉颇", "王翦", "荆轲", "李牧",
                                         "蔺相如", "田单", "赵奢", "白起", "吴起"};
    return kind >= 7469 && kind <= 7478 ? kNames[kind - 7469] : "";
}

bool CHeroInfomation::readStats(const std::string& record, Card& out) {
    const std::vector<int> n = recordNumbers(record, nullptr);
    auto at = [&](size_t i) { return i < n.size() ? n[i] : 0; };
    out.attack = at(4);
    out.defence = at(5);
    out.health = at(6);
    out.hit = at(7);
    out.dodge = at(8);
    out.critical = at(9);
    out.counter = at(10);
    return n.size() >= 11;
}

bool CHeroInfomation::ADDHero(const std::string& record) {
    std::string type;
    const std::vector<int> n = recordNumbers(record, &type);
    auto at = [&](size_t i) { return i < n.size() ? n[i] : 0; };
    card.id = at(0);
    card.kind = at(1);
    card.level = at(2);
    card.type = type;
    card.name = kindName(card.kind);
    readStats(record, card);

    char icon[64];
    std::snprintf(icon, sizeof icon, "icon_hero_%d.png", card.kind);
    if (m_pIcon) m_pIcon->release();
    m_pIcon = itemart::sprite(icon);
    if (m_pIcon) m_pIcon->retain();
    return n.size() >= 11;
}

void CHeroInfomation::setSlot(int n, const ItemFields& fields) {
    setSlot(n, std::make_unique<itemInfo_Structure>(fields));
}

void CHeroInfomation::setSlot(int n, std::unique_ptr<itemInfo_Structure> info) {
    if (n < 0 || n >= itemkinds::kSlotCount) return;
    m_slots[n] = std::move(info);
}

void CHeroInfomation::clearSlot(int n) {
    if (n >= 0 && n < itemkinds::kSlotCount) m_slots[n].reset();
}

const itemInfo_Structure* CHeroInfomation::slot(int n) const {
    return n >= 0 && n < itemkinds::kSlotCount ? m_slots[n].get() : nullptr;
}
