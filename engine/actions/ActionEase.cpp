/*
 * Wraps an interval action of the same duration and passes it time bent by ease().
 */
#include "engine/actions/ActionEase.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action, float rate) {
    if (!action) return false;
    ActionInterval::initWithDuration(action->getDuration());
    m_inner = action;
    m_rate = rate;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

// The end skips the curve, so rounding in ease() cannot leave the inner action short.
void ActionEase::update(float t) { m_inner->update(t >= 1.0f ? 1.0f : ease(t)); }

void ActionEase::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

}  // namespace engine
