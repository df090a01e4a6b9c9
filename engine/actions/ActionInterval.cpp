/*
 * Turns frame times into a normalised time for update(); each start resets the clock, so an action
 * can run again.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cfloat>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    // Keeps elapsed / duration finite for instant intervals.
    m_duration = duration > 0.0f ? duration : FLT_EPSILON;
    m_elapsed = 0.0f;
    m_firstTick = true;
    return true;
}

bool ActionInterval::isDone() const { return m_elapsed >= m_duration; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0f;
    m_firstTick = true;
}

// With duration 1 and frames of 0.4, update gets 0, 0.4, 0.8, then 1: elapsed 1.2 is clamped.
void ActionInterval::step(float dt) {
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0.0f;
    } else {
        m_elapsed += dt;
    }
    // A subclass may set m_duration to 0 itself.
    const float t = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    update(std::max(0.0f, std::min(1.0f, t)));
}

ActionInterval* ActionInterval::reverse() {
    FiniteTimeAction::reverse();
    return nullptr;
}

}  // namespace engine
