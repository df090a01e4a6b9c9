/*
 * Turns a hero's record into numbers for its card and keeps the item data of its slots. ADDHero
 * and readStats share one parser and one field order; a field the record lacks counts as 0, while
 * the return value tells a short record from a full one. The slot methods check the index first,
 * so a bad one changes nothing or reads as null.
 */
#include "game/items/equipment/CHeroInfomation.h"

#include <vector>

#include "game/castle/heroes/CHero.h"
#include "game/items/model/ItemString.h"

namespace {

// Converts the text field at index 3 as well, so that an index into the numbers is also the
// field's index in the record.
std::vector<int> recordNumbers(const std::string& record, std::string* type) {
    const std::vector<std::string> fields =
        ItemString::splitFields(ItemString::cutAtCharBoundary(record, ItemString::kMaxBagBytes));
    if (type) *type = fields.size() > 3 ? fields[3] : std::string();
    std::vector<int> numbers;
    for (const std::string& field : fields) numbers.push_back(ItemString::toInt(field));
    return numbers;
}

}  // namespace

CHeroInfomation* CHeroInfomation::create() {
    auto* hero = new CHeroInfomation();
    hero->init();
    hero->m_pHero = new CHero();
    hero->autorelease();
    return hero;
}

CHeroInfomation::~CHeroInfomation() {
    if (m_pHero) m_pHero->release();
}

// The card takes health ahead of attack and defence: a record with 30, 20 and 100 at indexes 4, 5
// and 6 is passed on as 100, 30, 20.
bool CHeroInfomation::readStats(const std::string& record, CHero& hero) {
    const std::vector<int> n = recordNumbers(record, nullptr);
    auto at = [&](size_t i) { return i < n.size() ? n[i] : 0; };
    // attack, defence, health, hit, dodge, critical, counter
    hero.UpdateInfo(at(6), at(4), at(5), at(7), at(9), at(10), at(8), 0.0f);
    return n.size() >= 11;
}

bool CHeroInfomation::ADDHero(const std::string& record) {
    std::string type;
    const std::vector<int> n = recordNumbers(record, &type);
    auto at = [&](size_t i) { return i < n.size() ? n[i] : 0; };
    m_pHero->Create(at(0), at(1), at(2), type, at(6), at(4), at(5), at(7), at(9), at(10), at(8), 0.0f);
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
