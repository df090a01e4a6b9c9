#pragma once

class CHero;
class CSkill;

// One hero of the upgrade screen's list: the card, the experience the next
// level needs and the two skill cards. The entry releases what it holds.
struct HeroGrade_Structrue {
    HeroGrade_Structrue() = default;
    ~HeroGrade_Structrue();
    HeroGrade_Structrue(const HeroGrade_Structrue&) = delete;
    HeroGrade_Structrue& operator=(const HeroGrade_Structrue&) = delete;

    CHero* m_pHero = nullptr;
    int m_iNeedExp = 0;
    CSkill* m_pSkill1 = nullptr;
    CSkill* m_pSkill2 = nullptr;
};
