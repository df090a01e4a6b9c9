#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {

// The text forms that property lists use for geometry: "{x,y}" for a point,
// "{w,h}" for a size and "{{x,y},{w,h}}" for a rectangle. Spaces around the
// numbers are allowed; a text of any other shape gives zero.
Point PointFromString(const std::string& text);
Size SizeFromString(const std::string& text);
Rect RectFromString(const std::string& text);

std::string StringFromPoint(const Point& point);
std::string StringFromSize(const Size& size);
std::string StringFromRect(const Rect& rect);

}  // namespace engine
