/*
 * Releases the hero card and two skills an entry holds, skipping those never set.
 */
#include "game/castle/heroes/HeroGrade_Structrue.h"

#include "game/castle/heroes/CHero.h"
#include "game/castle/heroes/CSkill.h"

HeroGrade_Structrue::~HeroGrade_Structrue() {
    if (m_pHero) m_pHero->release();
    if (m_pSkill1) m_pSkill1->release();
    if (m_pSkill2) m_pSkill2->release();
}
