#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Shows and hides the target a number of times; the visibility it had at the
// start comes back when the action ends.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned int blinks);
    bool initWithDuration(float duration, unsigned int blinks);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* reverse() override;

protected:
    Blink() = default;

    unsigned int m_times = 1;
    bool m_originalVisible = true;
};

}  // namespace engine
