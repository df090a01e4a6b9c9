#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Hides the target at once.
class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float t) override;
    ActionInstant* reverse() override;

protected:
    Hide() = default;
};

}  // namespace engine
