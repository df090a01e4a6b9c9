/*
 * Reuses the relative curve of BezierBy for absolute points by converting them at each start.
 */
#include "engine/actions/BezierTo.h"

#include "engine/scene/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    BezierTo* action = new BezierTo();
    action->initWithDuration(duration, config);
    action->autorelease();
    return action;
}

void BezierTo::startWithTarget(Node* target) {
    // Must run first: it reads m_start. From (100, 50), an end of (300, 50) becomes (200, 0).
    BezierBy::startWithTarget(target);
    m_curve.controlPoint_1 = m_config.controlPoint_1 - m_start;
    m_curve.controlPoint_2 = m_config.controlPoint_2 - m_start;
    m_curve.endPosition = m_config.endPosition - m_start;
}

void BezierTo::update(float t) {
    if (!m_target) return;
    if (t >= 1.0f) {
        m_target->setPosition(m_config.endPosition);
    } else {
        BezierBy::update(t);
    }
}

// Bypasses BezierBy::reverse(), which would read the absolute points as offsets.
ActionInterval* BezierTo::reverse() { return ActionInterval::reverse(); }

}  // namespace engine
