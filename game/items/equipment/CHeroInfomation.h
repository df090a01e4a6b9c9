#pragma once

#include <memory>
#include <string>

#include "engine/director/TargetedTouchDelegate.h"
#include "engine/scene/Node.h"
#include "game/items/model/ItemKinds.h"
#include "game/items/model/itemInfo_Structure.h"

class CHero;
struct ItemFields;

// One hero of the equipment screen's strip with the five pieces it wears, in
// slot order weapon, armour, mount, book, accessory (null: an empty slot).
class CHeroInfomation : public engine::Node, public engine::TargetedTouchDelegate {
public:
    static CHeroInfomation* create();
    ~CHeroInfomation() override;
    std::string getClassName() const override { return "CHeroInfomation"; }

    // Builds the hero card from the screen's hero record "id,kind,level,
    // type,attack,defence,health,hit,dodge,critical,counter" (its icon is
    // registered; the screen adds it). False for a record of fewer than 11
    // fields (its missing fields read as 0).
    bool ADDHero(const std::string& record);
    // The seven stats (fields 5-11) of a hero record into the card.
    static bool readStats(const std::string& record, CHero& hero);

    void AddWeapon(const ItemFields& fields) { setSlot(0, fields); }
    void AddArmor(const ItemFields& fields) { setSlot(1, fields); }
    void AddRide(const ItemFields& fields) { setSlot(2, fields); }
    void AddScrool(const ItemFields& fields) { setSlot(3, fields); }
    void AddAccessory(const ItemFields& fields) { setSlot(4, fields); }
    // Slot 0-4; an index outside is ignored.
    void setSlot(int slot, const ItemFields& fields);
    void setSlot(int slot, std::unique_ptr<itemInfo_Structure> info);
    void clearSlot(int slot);
    const itemInfo_Structure* slot(int n) const;

    CHero* m_pHero = nullptr;  // the card, owned

protected:
    CHeroInfomation() = default;

private:
    std::unique_ptr<itemInfo_Structure> m_slots[itemkinds::kSlotCount];
};
