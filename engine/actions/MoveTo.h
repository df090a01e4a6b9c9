#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

// Moves the target to a position; the distance is taken when it starts.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Point& position);
    bool initWithDuration(float duration, const Point& position);

    void startWithTarget(Node* target) override;
    // The last frame lands exactly on the end position.
    void update(float t) override;
    // Not reversible: null.
    ActionInterval* reverse() override;

protected:
    MoveTo() = default;

    Point m_end;
};

}  // namespace engine
