#pragma once

#include "engine/actions/Action.h"

namespace engine {

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

    // A new autoreleased action that plays this one backwards, or null when
    // the action cannot be reversed (the default; logged).
    virtual FiniteTimeAction* reverse();

protected:
    FiniteTimeAction() = default;

    float m_duration = 0.0f;
};

}  // namespace engine
