#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Makes the target visible at once.
class Show : public ActionInstant {
public:
    static Show* create();

    void update(float t) override;
    ActionInstant* reverse() override;

protected:
    Show() = default;
};

}  // namespace engine
