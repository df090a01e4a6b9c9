#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration. step(dt) accumulates the elapsed time
// and calls update(t) with t = elapsed / duration clamped to 0..1. The first
// step after the start only marks the start (elapsed 0, update(0)): the dt
// of the frame the action was started in is not counted.
class ActionInterval : public FiniteTimeAction {
public:
    // A zero duration is stored as a tiny one, so such an action ends on its
    // second step with update(1).
    bool initWithDuration(float duration);

    float getElapsed() const { return m_elapsed; }

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* reverse() override;

protected:
    ActionInterval() = default;

    float m_elapsed = 0.0f;
    bool m_firstTick = true;
};

}  // namespace engine
