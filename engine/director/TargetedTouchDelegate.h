#pragma once

#include "engine/director/TouchDelegate.h"

namespace engine {

// Base for classes that take single touches (ccTouchBegan and the rest).
class TargetedTouchDelegate : public TouchDelegate {
protected:
    TargetedTouchDelegate() = default;
};

}  // namespace engine
