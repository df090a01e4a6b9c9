/*
 * Plays an inner action a fixed number of times by mapping the overall time onto runs. Each update
 * first finishes the runs that are due, then gives the current run its share of time. m_completed
 * counts the ended runs, and m_innerRunning keeps the inner start and stop calls paired.
 */
#include "engine/actions/Repeat.h"

#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    Repeat* repeat = new Repeat();
    if (!repeat->initWithAction(action, times)) {
        delete repeat;
        log("Repeat: no action");
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    const float total = action->getDuration() * static_cast<float>(times);
    ActionInterval::initWithDuration(total);
    m_duration = total;
    m_inner = action;
    m_times = times;
    // Instant actions get no partial updates, so the kind is noted once here.
    m_innerInstant = dynamic_cast<ActionInstant*>(action) != nullptr;
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerRunning = false;
    if (m_times > 0) {
        m_inner->startWithTarget(target);
        m_innerRunning = true;
    }
}

void Repeat::update(float t) {
    // Inner actions may drop the last outside references, so both objects are held until the
    // return.
    RefPtr<Repeat> self(this);
    RefPtr<Node> target(m_target);
    if (!target || m_times == 0) return;

    const float runs = t * static_cast<float>(m_times);
    // With 3 runs, t 0.7 gives 2.1: two runs are finished and the third gets 0.1. At t 1 the rest
    // are finished whatever the rounding.
    while (m_completed < m_times && (t >= 1.0f || static_cast<float>(m_completed + 1) <= runs)) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(target.get());
            m_innerRunning = true;
        }
        m_inner->update(1.0f);
        m_inner->stop();
        m_innerRunning = false;
        ++m_completed;
        if (m_target != target.get()) return;  // stopped from inside
    }
    // A partial update would fire an instant action before its run is due.
    if (m_completed >= m_times || m_innerInstant) return;
    if (!m_innerRunning) {
        m_inner->startWithTarget(target.get());
        m_innerRunning = true;
    }
    m_inner->update(runs - static_cast<float>(m_completed));
}

void Repeat::stop() {
    if (m_innerRunning) m_inner->stop();
    m_innerRunning = false;
    ActionInterval::stop();
}

ActionInterval* Repeat::reverse() {
    FiniteTimeAction* back = m_inner->reverse();
    return back ? Repeat::create(back, m_times) : nullptr;
}

}  // namespace engine
