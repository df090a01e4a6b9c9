#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action with its time bent by an easing curve of a rate.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action, float rate);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    ActionInterval* getInnerAction() const { return m_inner.get(); }
    float getRate() const { return m_rate; }
    void setRate(float rate) { m_rate = rate; }

    // The curve: 0 at 0 and 1 at 1.
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;

    RefPtr<ActionInterval> m_inner;
    float m_rate = 1.0f;
};

}  // namespace engine
