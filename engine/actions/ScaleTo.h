#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target to the given scale from the one it has when it starts.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;

    float m_endX = 1.0f;
    float m_endY = 1.0f;
    float m_startX = 1.0f;
    float m_startY = 1.0f;
};

}  // namespace engine
