#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/BezierConfig.h"

namespace engine {

// Moves the target along a cubic curve whose points are relative to where the
// target is when the action starts.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionInterval* reverse() override;

    // Point of the curve from the origin through a, b to end at t.
    static Point pointAt(const Point& a, const Point& b, const Point& end, float t);

protected:
    BezierBy() = default;

    BezierConfig m_config;  // as given
    BezierConfig m_curve;   // relative to the start
    Point m_start;
};

}  // namespace engine
