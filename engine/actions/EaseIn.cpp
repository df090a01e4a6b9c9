/*
 * Runs an inner action on a power curve of its time and reverses by easing the reversed inner
 * action.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    EaseIn* eased = new EaseIn();
    if (!eased->initWithAction(action, rate)) {
        delete eased;
        log("EaseIn: no action");
        return nullptr;
    }
    eased->autorelease();
    return eased;
}

float EaseIn::ease(float t) const { return std::pow(t, m_rate); }

ActionInterval* EaseIn::reverse() {
    ActionInterval* back = m_inner->reverse();
    // Rate 2 turns into 0.5, so on the way back t 0.25 is eased to 0.5.
    return back ? EaseIn::create(back, 1.0f / m_rate) : nullptr;
}

}  // namespace engine
