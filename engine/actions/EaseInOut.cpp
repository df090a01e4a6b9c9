/*
 * Eases an inner action at both ends by joining two half-size power curves at t 0.5.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    EaseInOut* eased = new EaseInOut();
    if (!eased->initWithAction(action, rate)) {
        delete eased;
        log("EaseInOut: no action");
        return nullptr;
    }
    eased->autorelease();
    return eased;
}

float EaseInOut::ease(float t) const {
    const float twice = t * 2.0f;
    if (twice < 1.0f) return 0.5f * std::pow(twice, m_rate);
    // At rate 2, t 0.25 gives 0.125 above and t 0.75 gives 0.875 here.
    return 1.0f - 0.5f * std::pow(2.0f - twice, m_rate);
}

ActionInterval* EaseInOut::reverse() {
    ActionInterval* back = m_inner->reverse();
    // The curve is symmetric, so the rate is kept, not inverted.
    return back ? EaseInOut::create(back, m_rate) : nullptr;
}

}  // namespace engine
