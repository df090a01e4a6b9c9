#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// End point and the two control points of a cubic curve.
struct BezierConfig {
    Point endPosition;
    Point controlPoint_1;
    Point controlPoint_2;
};

}  // namespace engine
