#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Sprite;
}  // namespace engine

// A window-size picture of `mask` (drawn in the middle of the window) with
// `stencil` cut into it at `point`: inside the stencil the result is the
// stencil scaled by the mask's alpha, so a transparent stencil makes a hole.
// Both sprites are moved and given the blend functions of the cut. The
// result is flipped vertically, as a drawn-into texture is; it keeps the
// render texture it came from as its user object. Null when either sprite is
// missing.
engine::Sprite* masked_sprite(engine::Sprite* mask, engine::Sprite* stencil, const engine::Point& point);
