#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target by an angle in degrees (clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionInterval* reverse() override;

protected:
    RotateBy() = default;

    float m_delta = 0.0f;
    float m_start = 0.0f;
};

}  // namespace engine
