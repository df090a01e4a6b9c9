#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target to an angle in degrees the short way round. The start
// angle is brought into -360..360 first, so the end rotation is the target
// angle itself or differs from it by a full turn.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool initWithDuration(float duration, float angle);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;

    float m_end = 0.0f;
    float m_start = 0.0f;
    float m_delta = 0.0f;
};

}  // namespace engine
