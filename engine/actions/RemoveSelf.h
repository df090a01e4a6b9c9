#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Removes the target from its parent, with clean-up of its actions and
// selectors unless told otherwise.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    void update(float t) override;
    ActionInstant* reverse() override;

protected:
    RemoveSelf() = default;

    bool m_cleanup = true;
};

}  // namespace engine
