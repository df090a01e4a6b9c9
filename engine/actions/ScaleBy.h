/*
 * Declares an action that keeps its factors between runs and takes fresh start scales from the
 * target at each start.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Multiplies the target's scale by factors over the duration.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionInterval* reverse() override;

protected:
    ScaleBy() = default;

    // A factor of 1 leaves its axis unchanged.
    float m_factorX = 1.0f;
    float m_factorY = 1.0f;
    float m_startX = 1.0f;
    float m_startY = 1.0f;
    // Derived in startWithTarget from start and factor, so not valid before it.
    float m_deltaX = 0.0f;
    float m_deltaY = 0.0f;
};

}  // namespace engine
