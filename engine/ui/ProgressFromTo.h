#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// A progress timer's percentage from one value to another; reversible.
// On any other node it does nothing (logged once).
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool initWithDuration(float duration, float fromPercent, float toPercent);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressFromTo* reverse() override;

protected:
    ProgressFromTo() = default;

    float m_from = 0.0f;
    float m_to = 0.0f;
};

}  // namespace engine
