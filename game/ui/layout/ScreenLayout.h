#pragma once

#include <initializer_list>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

// The screens' layout terms. Positions are written in the 960 x 640 design
// frame. Frames of 320 pixels or less get the half-size art (content scale
// 0.5), and the screens then draw their pictures at half scale.
//
// Screens ask "is this the small window?" in one of two ways, and each screen
// keeps the one it was written with:
//   isSmallWindowInPixels()  the window in pixels (design size times content
//                            scale) is 320 high: true on every frame that got
//                            the half-size art;
//   isSmallFrame()           the device frame itself is exactly 320 high.
class ScreenLayout {
public:
    static constexpr float kDesignWidth = 960.0f;
    static constexpr float kDesignHeight = 640.0f;
    // Height of the small window, in pixels.
    static constexpr float kSmallHeight = 320.0f;

    static bool isSmallWindowInPixels();
    static bool isSmallFrame();

    // A point of the design frame on the window, in points.
    static engine::Point designPoint(float x, float y);
    // The middle of the window, in points.
    static engine::Point windowMiddle();

    // Each node (null ones skipped) at half its scale, when the test holds.
    static void halveOnSmallWindowInPixels(std::initializer_list<engine::Node*> nodes);
    static void halveOnSmallFrame(std::initializer_list<engine::Node*> nodes);
};
