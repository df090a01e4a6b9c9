#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Opacity from 0 up to 255 over the duration, whatever it was before.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);

    void update(float t) override;
    ActionInterval* reverse() override;

protected:
    FadeIn() = default;
};

}  // namespace engine
