#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/core/records/hero_data.h"

namespace engine {
class Sprite;
}

// A hero card of the lineup: frame, highlight and icon, with the values the
// lineup compares, computed once from the card's own copy of the record. A
// card never changes; a hero that moves gets a new card.
class heroAvatar : public engine::Node {
public:
    // The values a card shows in a slot.
    struct Values {
        float attack = 0.0f;   // atk x 0.8
        float defence = 0.0f;  // ((HP + DEF) / 31360 + 0.24) x 100
        float hit = 0.0f;      // ((EVA + Hit) / 18000 + 0.1) x 100
    };
    static Values valuesOf(const HeroRecord& record);

    // The record is copied through its styled JSON text.
    static heroAvatar* create(int id, const HeroRecord& record);

    bool init(int id, const HeroRecord& record);
    std::string getClassName() const override { return "heroAvatar"; }

    // true shows the highlight and hides the frame, false the reverse.
    void onSelect(bool flag);

    // The icon's rectangle around the card's position, in its parent's space.
    engine::Rect iconRect() const;

    int getId() const { return m_iId; }
    const hero_data::_class_hero& getRecord() const { return m_record; }
    const Values& getValues() const { return m_values; }
    int getLevel() const { return m_iLevel; }
    int getAttack() const { return m_iAttack; }
    const std::string& getElseStr1() const { return m_elseStr1; }
    engine::Sprite* getFrame() const { return m_pFrame; }
    engine::Sprite* getHighlight() const { return m_pHighlight; }
    engine::Sprite* getIcon() const { return m_pIcon; }

protected:
    friend struct engine::Factory;
    heroAvatar() = default;

private:
    int m_iId = 0;
    hero_data::_class_hero m_record;
    Values m_values;
    int m_iLevel = 0;
    int m_iAttack = 0;
    std::string m_elseStr1;
    engine::Sprite* m_pFrame = nullptr;
    engine::Sprite* m_pHighlight = nullptr;
    engine::Sprite* m_pIcon = nullptr;
};
