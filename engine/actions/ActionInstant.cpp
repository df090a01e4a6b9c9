/*
 * Runs an instant action's whole effect in one step, ignoring frame time.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::step(float /*dt*/) { update(1.0f); }

ActionInstant* ActionInstant::reverse() {
    FiniteTimeAction::reverse();
    return nullptr;
}

}  // namespace engine
