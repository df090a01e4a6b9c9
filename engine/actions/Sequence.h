#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs actions one after the other. Each one starts (and reads its start
// values) when the one before it has ended, so a call-back after a move sees
// the moved target. Instant actions take no time: all those that are due run
// in the same frame, and the last frame ends every action exactly.
//
// The duration is the exact sum of the parts: a sequence of instant actions
// ends on its first step.
class Sequence : public ActionInterval {
public:
    // Up to the first null; null (logged) when the list is empty.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Sequence::create(a, b, c); a trailing nullptr is allowed.
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // The parts reversed, in reverse order; null when a part cannot be.
    ActionInterval* reverse() override;

    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return m_actions; }

protected:
    Sequence() = default;

    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<float> m_ends;  // end time of each part from the start
    size_t m_current = 0;       // first part that has not ended
    bool m_currentStarted = false;
};

}  // namespace engine
