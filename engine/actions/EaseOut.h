#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Slow end: t to the power of one over the rate.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);

    float ease(float t) const override;
    ActionInterval* reverse() override;

protected:
    EaseOut() = default;
};

}  // namespace engine
