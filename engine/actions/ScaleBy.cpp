/*
 * Scales each axis from the value read at the start towards that value times a factor.
 * startWithTarget must run before update, which uses the saved start and delta.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* action = new ScaleBy();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool ScaleBy::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    m_factorX = scaleX;
    m_factorY = scaleY;
    return true;
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // The change to add over the run: scale 2 with factor 3 gives 4, so t 0.5 gives a scale of 4.
    m_deltaX = m_startX * m_factorX - m_startX;
    m_deltaY = m_startY * m_factorY - m_startY;
}

void ScaleBy::update(float t) {
    if (!m_target) return;
    // The last frame lands exactly on start times factor.
    m_target->setScaleX(t >= 1.0f ? m_startX * m_factorX : m_startX + m_deltaX * t);
    m_target->setScaleY(t >= 1.0f ? m_startY * m_factorY : m_startY + m_deltaY * t);
}

ActionInterval* ScaleBy::reverse() {
    // A zero factor has no reciprocal, so the base class answers instead.
    if (m_factorX == 0.0f || m_factorY == 0.0f) return ActionInterval::reverse();
    // Factor 2 is undone by 0.5.
    return ScaleBy::create(m_duration, 1.0f / m_factorX, 1.0f / m_factorY);
}

}  // namespace engine
