#pragma once

#include "engine/director/TouchDelegate.h"

namespace engine {

// Base for classes that take lists of touches (ccTouchesBegan and the rest).
class StandardTouchDelegate : public TouchDelegate {
protected:
    StandardTouchDelegate() = default;
};

}  // namespace engine
