#pragma once

#include "engine/actions/BezierBy.h"

namespace engine {

// Moves the target along a cubic curve given in the parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    // The last frame lands exactly on the end point.
    void update(float t) override;
    // Not reversible: null.
    ActionInterval* reverse() override;

protected:
    BezierTo() = default;
};

}  // namespace engine
