/*
 * A timed action that leaves its target untouched, so only its duration counts; the reverse is an
 * equal wait.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    DelayTime* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void DelayTime::update(float /*t*/) {}

ActionInterval* DelayTime::reverse() { return DelayTime::create(m_duration); }

}  // namespace engine
