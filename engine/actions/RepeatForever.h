#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action again and again until it is removed; never done. The time
// past the end of one run is carried into the next. It is driven by step(),
// so it runs as an action of its own or inside a Speed, not inside a
// Sequence or Spawn.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    ActionInterval* reverse() override;

    ActionInterval* getInnerAction() const { return m_inner.get(); }
    // Runs ended since the start.
    unsigned int getCompletedRuns() const { return m_completed; }

protected:
    RepeatForever() = default;

    RefPtr<ActionInterval> m_inner;
    unsigned int m_completed = 0;
};

}  // namespace engine
