/*
 * Blends each axis from the scale read at the start to a fixed end scale. The start must be saved
 * by startWithTarget before update uses it.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

// One value for both axes.
ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    m_endX = scaleX;
    m_endY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a second run begins from the scale found then.
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    // The last frame lands exactly on the end scale.
    m_target->setScaleX(t >= 1.0f ? m_endX : m_startX + (m_endX - m_startX) * t);
    // From 1 to 3, t 0.25 gives 1.5.
    m_target->setScaleY(t >= 1.0f ? m_endY : m_startY + (m_endY - m_startY) * t);
}

}  // namespace engine
