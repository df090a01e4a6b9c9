#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Opacity from 255 down to 0 over the duration, whatever it was before.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);

    void update(float t) override;
    ActionInterval* reverse() override;

protected:
    FadeOut() = default;
};

}  // namespace engine
