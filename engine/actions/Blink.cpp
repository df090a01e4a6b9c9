/*
 * Toggles a node's visibility from normalised time, and saves the original state at the start so
 * that stop() can put it back.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, unsigned int blinks) {
    Blink* action = new Blink();
    action->initWithDuration(duration, blinks);
    action->autorelease();
    return action;
}

bool Blink::initWithDuration(float duration, unsigned int blinks) {
    ActionInterval::initWithDuration(duration);
    m_times = blinks;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

// With 2 blinks a slice is 0.5: t = 0.2 is hidden, 0.3 is shown and 0.6 is hidden again. Zero
// blinks return early, before the division.
void Blink::update(float t) {
    if (!m_target || m_times == 0) return;
    // Each blink is a hidden half followed by a shown half.
    const float slice = 1.0f / static_cast<float>(m_times);
    const float within = std::fmod(t, slice);
    m_target->setVisible(within > slice / 2.0f);
}

void Blink::stop() {
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

ActionInterval* Blink::reverse() { return Blink::create(m_duration, m_times); }

}  // namespace engine
