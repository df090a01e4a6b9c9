/*
 * Turns a target evenly from the rotation saved in startWithTarget, which must run before update.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    RotateBy* action = new RotateBy();
    action->initWithDuration(duration, deltaAngle);
    action->autorelease();
    return action;
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    ActionInterval::initWithDuration(duration);
    m_delta = deltaAngle;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    // Worked out from the start each time, so rounding does not add up: start 30, delta 90 and t
    // 0.5 give 75.
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

// The negated angle turns back from wherever the target is then.
ActionInterval* RotateBy::reverse() { return RotateBy::create(m_duration, -m_delta); }

}  // namespace engine
