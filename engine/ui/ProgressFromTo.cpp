/*
 * Drives a ProgressTimer's percentage in a straight line between two ends fixed at creation. The
 * target's type is tested at the start, for the log, and again in update, which skips other nodes.
 */
#include "engine/ui/ProgressFromTo.h"

#include "engine/base/Log.h"
#include "engine/ui/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    ProgressFromTo* action = new ProgressFromTo();
    action->initWithDuration(duration, fromPercent, toPercent);
    action->autorelease();
    return action;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercent, float toPercent) {
    ActionInterval::initWithDuration(duration);
    m_from = fromPercent;
    m_to = toPercent;
    return true;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!dynamic_cast<ProgressTimer*>(target)) log("ProgressFromTo: the target is not a progress timer");
}

void ProgressFromTo::update(float t) {
    // From 20 to 80, t = 0.25 gives 20 + 60 * 0.25 = 35.
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) timer->setPercentage(m_from + (m_to - m_from) * t);
}

ProgressFromTo* ProgressFromTo::reverse() { return create(getDuration(), m_to, m_from); }

}  // namespace engine
