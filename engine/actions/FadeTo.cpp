/*
 * Blends opacity between the value read at the start and a fixed end value.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    m_to = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a second run fades from the opacity found then.
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    // Worked in float so a fade down goes through fractions: 200 to 100 at t 0.25 gives 175.
    const float value = static_cast<float>(m_from) + (static_cast<float>(m_to) - static_cast<float>(m_from)) * t;
    m_target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

}  // namespace engine
