#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Opacity from its value at the start to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;

    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

}  // namespace engine
