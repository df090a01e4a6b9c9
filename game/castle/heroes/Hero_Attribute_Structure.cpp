/*
 * Releases the card a training entry holds, if one was set.
 */
#include "game/castle/heroes/Hero_Attribute_Structure.h"

#include "game/castle/heroes/CHero.h"

Hero_Attribute_Structure::~Hero_Attribute_Structure() {
    if (m_pHero) m_pHero->release();
}
