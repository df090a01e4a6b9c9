/*
 * Takes the target out of its parent on update; a target without a parent is left alone.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* action = new RemoveSelf();
    action->m_cleanup = cleanup;
    action->autorelease();
    return action;
}

void RemoveSelf::update(float /*t*/) {
    if (m_target && m_target->getParent()) m_target->removeFromParentAndCleanup(m_cleanup);
}

// The reverse removes as well; it does not put the target back.
ActionInstant* RemoveSelf::reverse() { return RemoveSelf::create(m_cleanup); }

}  // namespace engine
