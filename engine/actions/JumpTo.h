#pragma once

#include "engine/actions/JumpBy.h"

namespace engine {

// Hops the target to a position; the distance is taken when it starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Point& position, float height, unsigned int jumps);

    void startWithTarget(Node* target) override;
    // The last frame lands exactly on the end position.
    void update(float t) override;
    // Not reversible: null.
    ActionInterval* reverse() override;

protected:
    JumpTo() = default;

    Point m_end;
};

}  // namespace engine
