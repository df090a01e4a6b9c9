#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves the target by a distance in a number of parabolic hops of a height.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Point& delta, float height, unsigned int jumps);
    bool initWithDuration(float duration, const Point& delta, float height, unsigned int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionInterval* reverse() override;

protected:
    JumpBy() = default;

    Point m_delta;
    float m_height = 0.0f;
    unsigned int m_jumps = 1;
    Point m_start;
};

}  // namespace engine
