#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Flips the target's visibility at once.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    void update(float t) override;
    ActionInstant* reverse() override;

protected:
    ToggleVisibility() = default;
};

}  // namespace engine
