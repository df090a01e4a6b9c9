#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// The scissor test as a drawing backend would have it: while enabled,
// nothing outside one rectangle of the window reaches the screen. Headless:
// the state is only recorded, so nodes and tests can ask what would show.
// Rectangles are window pixels with the origin at the lower left corner.
// Main thread only.
class Scissor {
public:
    static void enable(const Rect& windowPixels);
    static void disable();
    static bool isEnabled();
    // The last rectangle enabled (kept while disabled).
    static Rect getRect();
    // The rectangle in design points, through the director's frame and design sizes.
    static Rect getRectInPoints();
    // Whether anything of a rectangle in design points would show: always
    // while the test is off, else when it overlaps the scissor rectangle.
    static bool isVisible(const Rect& designPoints);
    // Times enable() was called since the last reset.
    static unsigned int getEnableCount();
    // Off, no rectangle, count 0 (for tests).
    static void reset();

    // Conversions between design points and window pixels (lower-left origin).
    static Rect pointsToPixels(const Rect& designPoints);
    static Rect pixelsToPoints(const Rect& windowPixels);
};

}  // namespace engine
