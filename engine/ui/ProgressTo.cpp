/*
 * Moves a ProgressTimer's percentage to a fixed value from the one it has when the action starts,
 * so startWithTarget has to run before update.
 */
#include "engine/ui/ProgressTo.h"

#include "engine/base/Log.h"
#include "engine/ui/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percent) {
    ProgressTo* action = new ProgressTo();
    action->initWithDuration(duration, percent);
    action->autorelease();
    return action;
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    ActionInterval::initWithDuration(duration);
    m_to = percent;
    return true;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        // Read here rather than at creation, so changes made in between are taken into account.
        m_from = timer->getPercentage();
    } else {
        log("ProgressTo: the target is not a progress timer");
    }
}

void ProgressTo::update(float t) {
    // From 40 to 100, t = 0.5 gives 70.
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) timer->setPercentage(m_from + (m_to - m_from) * t);
}

}  // namespace engine
