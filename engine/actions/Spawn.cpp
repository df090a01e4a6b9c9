/*
 * Plays several actions on one target in parallel by turning the spawn's own progress into a
 * separate progress for each part. Initialisation takes the total duration from the parts,
 * starting clears the ended flags, and update and stop set them so that later updates skip those
 * parts.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    Spawn* spawn = new Spawn();
    if (!spawn->initWithActions(actions)) {
        delete spawn;
        log("Spawn: no actions");
        return nullptr;
    }
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    m_actions.clear();
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) break;
        m_actions.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    if (m_actions.empty()) return false;
    ActionInterval::initWithDuration(longest);
    m_duration = longest;
    // Parts count as ended until startWithTarget, so a stop before any start does not reach them.
    m_ended.assign(m_actions.size(), true);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_ended.assign(m_actions.size(), false);
    for (auto& action : m_actions) action->startWithTarget(target);
}

void Spawn::update(float t) {
    // Both references keep the objects alive through the loop, since a part's update may stop this
    // spawn or release it.
    RefPtr<Spawn> self(this);
    RefPtr<Node> target(m_target);
    if (!target) return;

    const float now = t * m_duration;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_ended[i]) continue;
        FiniteTimeAction* action = m_actions[i].get();
        const float length = action->getDuration();
        // A zero-length part is done as soon as now reaches 0, which keeps it from the division
        // below. With t = 0.5 over 4 s, now is 2: a 2 s part gets 1 and ends, a 4 s part gets 0.5.
        const bool done = t >= 1.0f || now >= length;
        action->update(done ? 1.0f : std::max(0.0f, std::min(1.0f, now / length)));
        if (done) {
            action->stop();
            m_ended[i] = true;
        }
        if (m_target != target.get()) return;  // stopped from inside
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_ended[i]) m_actions[i]->stop();
        m_ended[i] = true;
    }
    ActionInterval::stop();
}

ActionInterval* Spawn::reverse() {
    std::vector<FiniteTimeAction*> reversed;
    // The parts keep their order because they start together; one without a reverse makes the
    // whole result null.
    for (auto& action : m_actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

}  // namespace engine
