#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/scene/Color.h"

namespace engine {

// Adds signed amounts to the colour channels over the duration (each channel
// kept within 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionInterval* reverse() override;

protected:
    TintBy() = default;

    int16_t m_deltaR = 0;
    int16_t m_deltaG = 0;
    int16_t m_deltaB = 0;
    Color3B m_from;
};

}  // namespace engine
