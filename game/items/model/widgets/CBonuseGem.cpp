/*
 * Fills the CGem part with zero kind, quality and value, then adds the bonus.
 */
#include "game/items/model/widgets/CBonuseGem.h"

int CBonuseGem::Create(int id, const std::string& icon, float bonus, const char* name, const char* text) {
    CGem::Create(icon, id, name ? name : "", 0, 0, 0);
    m_fBonus = bonus;
    if (text) m_text = text;
    return 1;
}
