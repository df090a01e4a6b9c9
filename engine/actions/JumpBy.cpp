/*
 * Adds a hop height to a straight move from the position saved at the start, so startWithTarget
 * must come before update.
 */
#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Point& delta, float height, unsigned int jumps) {
    JumpBy* action = new JumpBy();
    action->initWithDuration(duration, delta, height, jumps);
    action->autorelease();
    return action;
}

bool JumpBy::initWithDuration(float duration, const Point& delta, float height, unsigned int jumps) {
    ActionInterval::initWithDuration(duration);
    m_delta = delta;
    m_height = height;
    m_jumps = jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    float hop = 0.0f;
    // With no jumps, or at the end, the target is on the straight line.
    if (t < 1.0f && m_jumps > 0) {
        const float phase = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
        // A parabola, 0 at phase 0 and m_height at phase 0.5. With 2 jumps, t 0.25 gives phase
        // 0.5, the first peak.
        hop = 4.0f * m_height * phase * (1.0f - phase);
    }
    m_target->setPosition(m_start + Point(m_delta.x * t, m_delta.y * t + hop));
}

// Only the distance is negated; the hops keep their height.
ActionInterval* JumpBy::reverse() { return JumpBy::create(m_duration, -m_delta, m_height, m_jumps); }

}  // namespace engine
