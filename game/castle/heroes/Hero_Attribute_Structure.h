#pragma once

class CHero;

// One hero of the training screen's list: the card and its seven trained
// bonuses. The entry releases its card.
struct Hero_Attribute_Structure {
    Hero_Attribute_Structure() = default;
    ~Hero_Attribute_Structure();
    Hero_Attribute_Structure(const Hero_Attribute_Structure&) = delete;
    Hero_Attribute_Structure& operator=(const Hero_Attribute_Structure&) = delete;

    CHero* m_pHero = nullptr;
    int m_iAttack = 0;
    int m_iDefence = 0;
    int m_iHealth = 0;
    int m_iHit = 0;
    int m_iCritical = 0;
    int m_iCounter = 0;
    int m_iDodge = 0;
};
