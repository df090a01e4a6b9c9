/*
 * Runs an inner action on a root curve of its time and reverses by easing the reversed inner
 * action.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    EaseOut* eased = new EaseOut();
    if (!eased->initWithAction(action, rate)) {
        delete eased;
        log("EaseOut: no action");
        return nullptr;
    }
    eased->autorelease();
    return eased;
}

// At rate 2, t 0.25 gives 0.5.
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / m_rate); }

ActionInterval* EaseOut::reverse() {
    ActionInterval* back = m_inner->reverse();
    // Rate 2 turns into 0.5, which squares t on the way back.
    return back ? EaseOut::create(back, 1.0f / m_rate) : nullptr;
}

}  // namespace engine
