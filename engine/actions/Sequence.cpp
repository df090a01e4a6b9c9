/*
 * Plays actions one after another on a shared timeline. m_ends holds the time at which each part
 * ends, and update() turns overall time into the current part's own. m_current only moves forward
 * between starts, so a long frame finishes several parts in order and none is skipped.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    Sequence* sequence = new Sequence();
    if (!sequence->initWithActions(actions)) {
        delete sequence;
        log("Sequence: no actions");
        return nullptr;
    }
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    // A null second gives a sequence of one part; a null first gives null.
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    m_actions.clear();
    m_ends.clear();
    float total = 0.0f;
    for (FiniteTimeAction* action : actions) {
        // A null ends the list, so parts after it are dropped.
        if (!action) break;
        m_actions.emplace_back(action);
        total += action->getDuration();
        // Running total: durations 1, 2 and 3 give ends 1, 3 and 6.
        m_ends.push_back(total);
    }
    if (m_actions.empty()) return false;
    ActionInterval::initWithDuration(total);
    m_duration = total;
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::update(float t) {
    // A part's call-back may stop this sequence or remove the target.
    RefPtr<Sequence> self(this);
    RefPtr<Node> target(m_target);
    if (!target) return;

    const bool atEnd = t >= 1.0f;
    const float now = t * m_duration;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current].get();
        if (!m_currentStarted) {
            action->startWithTarget(target.get());
            m_currentStarted = true;
        }
        const float begin = m_current == 0 ? 0.0f : m_ends[m_current - 1];
        const float end = m_ends[m_current];
        // At the end the remaining parts are finished whatever the rounding. A part of no duration
        // is finished in the frame that reaches it.
        if (atEnd || now >= end) {
            action->update(1.0f);
            action->stop();
            ++m_current;
            m_currentStarted = false;
            if (m_target != target.get()) return;  // stopped from inside
            continue;
        }
        const float span = end - begin;
        // With ends 1 and 3, time 1.5 gives the second part (1.5 - 1) / 2 = 0.25.
        action->update(span > 0.0f ? std::max(0.0f, std::min(1.0f, (now - begin) / span)) : 1.0f);
        break;
    }
}

void Sequence::stop() {
    // Only a part that has been started needs a stop.
    if (m_currentStarted && m_current < m_actions.size()) m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

ActionInterval* Sequence::reverse() {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        // One part without a reverse leaves the whole sequence without one.
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

}  // namespace engine
