#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// A progress timer's percentage from its value at the start to the given one.
// On any other node it does nothing (logged once).
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;

    float m_to = 0.0f;
    float m_from = 0.0f;
};

}  // namespace engine
