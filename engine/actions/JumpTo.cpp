/*
 * Reuses the hops of JumpBy, with the distance worked out at each start from a fixed end.
 */
#include "engine/actions/JumpTo.h"

#include "engine/scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Point& position, float height, unsigned int jumps) {
    JumpTo* action = new JumpTo();
    action->initWithDuration(duration, Point(), height, jumps);
    action->m_end = position;
    action->autorelease();
    return action;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Needs m_start, which the base call has just saved.
    m_delta = m_end - m_start;
}

void JumpTo::update(float t) {
    if (!m_target) return;
    if (t >= 1.0f) {
        m_target->setPosition(m_end);
    } else {
        JumpBy::update(t);
    }
}

// Skips JumpBy's version, which would negate a distance that depends on the last start.
ActionInterval* JumpTo::reverse() { return ActionInterval::reverse(); }

}  // namespace engine
