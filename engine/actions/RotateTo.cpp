/*
 * Picks a turn when it starts, from the target's rotation to a fixed end angle, then plays it
 * evenly.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float angle) {
    RotateTo* action = new RotateTo();
    action->initWithDuration(duration, angle);
    action->autorelease();
    return action;
}

bool RotateTo::initWithDuration(float duration, float angle) {
    ActionInterval::initWithDuration(duration);
    m_end = angle;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_delta = m_end - m_start;
    // Corrects a turn of more than half a circle: from 350 to 10 the difference of -340 becomes
    // 20, and the rotation ends at 370.
    if (m_delta > 180.0f) m_delta -= 360.0f;
    if (m_delta < -180.0f) m_delta += 360.0f;
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

}  // namespace engine
