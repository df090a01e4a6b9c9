/*
 * Writes a stored position to the target, ignoring the time passed in; it defines no reverse of
 * its own.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Point& position) {
    Place* action = new Place();
    action->m_position = position;
    action->autorelease();
    return action;
}

void Place::update(float /*t*/) {
    if (m_target) m_target->setPosition(m_position);
}

}  // namespace engine
