#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Slow start and end, the two halves mirrored.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

    float ease(float t) const override;
    ActionInterval* reverse() override;

protected:
    EaseInOut() = default;
};

}  // namespace engine
