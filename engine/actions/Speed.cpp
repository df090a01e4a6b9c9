/*
 * Wraps an interval action and forwards start, stop and the done test to it, scaling only the time
 * step. The wrapper keeps no elapsed time, so a new speed affects later steps only.
 */
#include "engine/actions/Speed.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Speed* Speed::create(ActionInterval* action, float speed) {
    Speed* wrapper = new Speed();
    if (!wrapper->initWithAction(action, speed)) {
        delete wrapper;
        log("Speed: no action");
        return nullptr;
    }
    wrapper->autorelease();
    return wrapper;
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    // Refusing null here lets the other methods use m_inner unchecked.
    if (!action) return false;
    m_inner = action;
    m_speed = speed;
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::step(float dt) {
    // Keeps the wrapper alive in case the inner step leads to its release.
    RefPtr<Speed> self(this);
    m_inner->step(dt * m_speed);
}

bool Speed::isDone() const { return m_inner->isDone(); }

void Speed::stop() {
    m_inner->stop();
    Action::stop();
}

Speed* Speed::reverse() {
    ActionInterval* back = m_inner->reverse();
    return back ? Speed::create(back, m_speed) : nullptr;
}

}  // namespace engine
