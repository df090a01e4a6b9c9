/*
 * Shifts a target's colour by signed amounts. Each update works from the colour saved at the
 * start, not from the last frame, so rounding and clamping do not build up.
 */
#include "engine/actions/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

uint8_t add(uint8_t from, int16_t delta, float t) {
    // The sum may leave 0..255 before it is clamped: 200 with a delta of 100 gives 250 at t = 0.5
    // and 255, not 300, at t = 1.
    const long value = std::lround(static_cast<float>(from) + static_cast<float>(delta) * t);
    return static_cast<uint8_t>(std::max(0L, std::min(255L, value)));
}

}  // namespace

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    TintBy* action = new TintBy();
    action->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue);
    action->autorelease();
    return action;
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    ActionInterval::initWithDuration(duration);
    m_deltaR = deltaRed;
    m_deltaG = deltaGreen;
    m_deltaB = deltaBlue;
    return true;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintBy::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B(add(m_from.r, m_deltaR, t), add(m_from.g, m_deltaG, t), add(m_from.b, m_deltaB, t)));
}

// Negates the requested amounts, not the change achieved: a channel at 200 raised by 100 stops at
// 255, and the reverse then takes it to 155.
ActionInterval* TintBy::reverse() {
    return TintBy::create(m_duration, static_cast<int16_t>(-m_deltaR), static_cast<int16_t>(-m_deltaG),
                          static_cast<int16_t>(-m_deltaB));
}

}  // namespace engine
