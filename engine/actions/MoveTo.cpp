/*
 * Reuses the straight move of MoveBy, with the distance worked out at each start from a fixed end.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Point& position) {
    MoveTo* action = new MoveTo();
    action->initWithDuration(duration, position);
    action->autorelease();
    return action;
}

bool MoveTo::initWithDuration(float duration, const Point& position) {
    // The distance is not known yet; startWithTarget replaces this zero.
    MoveBy::initWithDuration(duration, Point());
    m_end = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs m_start, which the base call has just saved.
    m_delta = m_end - m_start;
}

void MoveTo::update(float t) {
    if (!m_target) return;
    if (t >= 1.0f) {
        m_target->setPosition(m_end);
    } else {
        MoveBy::update(t);
    }
}

// Skips MoveBy's version, which would negate a distance that depends on the last start.
ActionInterval* MoveTo::reverse() { return ActionInterval::reverse(); }

}  // namespace engine
