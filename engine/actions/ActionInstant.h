#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action that happens at once: its first step calls update(1) and it is
// done from the start.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override;
    ActionInstant* reverse() override;

protected:
    ActionInstant() = default;
};

}  // namespace engine
