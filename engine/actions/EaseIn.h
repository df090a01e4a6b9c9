#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Slow start: t to the power of the rate.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);

    float ease(float t) const override;
    ActionInterval* reverse() override;

protected:
    EaseIn() = default;
};

}  // namespace engine
