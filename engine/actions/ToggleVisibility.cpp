/*
 * Inverts the target's visibility on each update, so a second update undoes the first; for the
 * same reason the reverse is another toggle.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    ToggleVisibility* action = new ToggleVisibility();
    action->autorelease();
    return action;
}

void ToggleVisibility::update(float /*t*/) {
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

ActionInstant* ToggleVisibility::reverse() { return ToggleVisibility::create(); }

}  // namespace engine
