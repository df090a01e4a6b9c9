/*
 * Drives an inner action by step() and restarts it whenever it is done, handing leftover time to
 * the next run. The duration reported is that of one run, though the repeat itself does not end.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Runs shorter than this do not carry time over (one run per frame), and no
// frame plays more runs than the cap.
constexpr float kShortestCarriedRun = 1e-4f;
constexpr unsigned int kMostRunsPerStep = 1000;

}  // namespace

RepeatForever* RepeatForever::create(ActionInterval* action) {
    RepeatForever* repeat = new RepeatForever();
    if (!repeat->initWithAction(action)) {
        delete repeat;
        log("RepeatForever: no action");
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    ActionInterval::initWithDuration(action->getDuration());
    m_inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    // The inner action may release this repeat or its target, so both are held until the return.
    RefPtr<RepeatForever> self(this);
    RefPtr<Node> target(m_target);
    if (!target) return;

    m_inner->step(dt);
    unsigned int runs = 0;
    // The target check ends the loop when the inner action has stopped this repeat.
    while (m_inner->isDone() && m_target == target.get()) {
        // Read before the restart: a run of 1 second that has reached 1.3 leaves 0.3 for the next.
        const float carry = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        ++m_completed;
        m_inner->startWithTarget(target.get());
        m_inner->step(0.0f);  // marks the start of the next run
        // Leaving here drops the remaining carry; without these limits a tiny duration could keep
        // one frame looping very long.
        if (++runs >= kMostRunsPerStep || carry <= 0.0f || m_inner->getDuration() < kShortestCarriedRun) break;
        m_inner->step(carry);
    }
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

ActionInterval* RepeatForever::reverse() {
    ActionInterval* back = m_inner->reverse();
    return back ? RepeatForever::create(back) : nullptr;
}

}  // namespace engine
