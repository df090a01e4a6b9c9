#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Color.h"

namespace engine {

// Colour from its value at the start to the given one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;

    Color3B m_to;
    Color3B m_from;
};

}  // namespace engine
