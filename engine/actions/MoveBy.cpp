/*
 * Moves a target along a straight line from the position saved in startWithTarget, which must run
 * before update.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Point& delta) {
    MoveBy* action = new MoveBy();
    action->initWithDuration(duration, delta);
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(float duration, const Point& delta) {
    ActionInterval::initWithDuration(duration);
    m_delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    // Worked out from the start each time, so rounding does not add up over frames and position
    // changes made elsewhere meanwhile are overwritten.
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

ActionInterval* MoveBy::reverse() { return MoveBy::create(m_duration, -m_delta); }

}  // namespace engine
