/*
 * Fallback for actions that do not override reverse(); callers must check for null.
 */
#include "engine/actions/FiniteTimeAction.h"

#include "engine/base/Log.h"

namespace engine {

FiniteTimeAction* FiniteTimeAction::reverse() {
    log("FiniteTimeAction: this action cannot be reversed");
    return nullptr;
}

}  // namespace engine
