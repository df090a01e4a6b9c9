/*
 * Moves a node along a cubic curve by setting its start position plus an offset computed from t.
 * The offset is never accumulated, so the path does not depend on the frame rate.
 */
#include "engine/actions/BezierBy.h"

#include "engine/scene/Node.h"

namespace engine {

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    BezierBy* action = new BezierBy();
    action->initWithDuration(duration, config);
    action->autorelease();
    return action;
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    m_config = config;
    m_curve = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
    // Reset on each start because a subclass may rewrite m_curve, while m_config stays as given.
    m_curve = m_config;
}

// The curve starts at the origin, so the (1 - t)^3 term drops out. At t = 0.5 the weights are
// 0.375, 0.375 and 0.125.
Point BezierBy::pointAt(const Point& a, const Point& b, const Point& end, float t) {
    const float u = 1.0f - t;
    const float wa = 3.0f * t * u * u;
    const float wb = 3.0f * t * t * u;
    const float we = t * t * t;
    return Point(a.x * wa + b.x * wb + end.x * we, a.y * wa + b.y * wb + end.y * we);
}

void BezierBy::update(float t) {
    if (!m_target) return;
    m_target->setPosition(m_start + pointAt(m_curve.controlPoint_1, m_curve.controlPoint_2, m_curve.endPosition, t));
}

ActionInterval* BezierBy::reverse() {
    // Back along the same curve: the end becomes the start.
    BezierConfig back;
    // The control points swap and are measured from the old end: an end of (10, 0) becomes (-10,
    // 0).
    back.controlPoint_1 = m_config.controlPoint_2 - m_config.endPosition;
    back.controlPoint_2 = m_config.controlPoint_1 - m_config.endPosition;
    back.endPosition = -m_config.endPosition;
    return BezierBy::create(m_duration, back);
}

}  // namespace engine
