#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action faster or slower: its dt is multiplied by the speed, which
// may change while it runs (found by tag through getActionByTag).
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool initWithAction(ActionInterval* action, float speed);

    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    ActionInterval* getInnerAction() const { return m_inner.get(); }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    // The inner action reversed, at the same speed; null when it cannot be.
    Speed* reverse();

protected:
    Speed() = default;

    RefPtr<ActionInterval> m_inner;
    float m_speed = 1.0f;
};

}  // namespace engine
