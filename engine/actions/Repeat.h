#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action a number of times; each run starts where the one before
// left the target. The count is exact whatever the frame length: a frame
// that covers several runs plays each of them to its end.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* reverse() override;

    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }
    unsigned int getTimes() const { return m_times; }
    // Runs ended since the start.
    unsigned int getCompletedRuns() const { return m_completed; }

protected:
    Repeat() = default;

    RefPtr<FiniteTimeAction> m_inner;
    unsigned int m_times = 0;
    unsigned int m_completed = 0;
    bool m_innerInstant = false;
    bool m_innerRunning = false;
};

}  // namespace engine
