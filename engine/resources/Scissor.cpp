/*
 * Keeps one process-wide scissor state and answers from it whether a rectangle would show. The
 * rectangle is stored in window pixels as given and converted to design points on each query, so a
 * later change of the frame or design size changes the answers without a new enable call. Both
 * conversions take their factors from the same helper and so undo each other.
 */
#include "engine/resources/Scissor.h"

#include <algorithm>

#include "engine/director/Director.h"

namespace engine {
namespace {

struct State {
    bool enabled = false;
    Rect rect;
    unsigned int enableCount = 0;
};

State& state() {
    static State s;
    return s;
}

// Pixels per design point on each axis. A frame of 1280x720 over a design of 640x480 gives 2 and
// 1.5. A size that is zero or negative falls back to 1, so pixelsToPoints never divides by zero.
void pixelScale(float& sx, float& sy) {
    const Director* director = Director::getInstance();
    const Size frame = director->getFrameSize();
    const Size design = director->getDesignResolutionSize();
    sx = design.width > 0.0f ? frame.width / design.width : 1.0f;
    sy = design.height > 0.0f ? frame.height / design.height : 1.0f;
    if (sx <= 0.0f) sx = 1.0f;
    if (sy <= 0.0f) sy = 1.0f;
}

}  // namespace

void Scissor::enable(const Rect& windowPixels) {
    State& s = state();
    s.enabled = true;
    s.rect = windowPixels;
    ++s.enableCount;
}

void Scissor::disable() { state().enabled = false; }

bool Scissor::isEnabled() { return state().enabled; }

Rect Scissor::getRect() { return state().rect; }

Rect Scissor::getRectInPoints() { return pixelsToPoints(state().rect); }

// With a clip spanning x 0 to 100, a rectangle starting at x 100 gives left = right = 100 and
// counts as hidden.
bool Scissor::isVisible(const Rect& designPoints) {
    if (!state().enabled) return true;
    const Rect clip = getRectInPoints();
    // Touching edges show nothing: the overlap must have an area.
    const float left = std::max(clip.getMinX(), designPoints.getMinX());
    const float right = std::min(clip.getMaxX(), designPoints.getMaxX());
    const float bottom = std::max(clip.getMinY(), designPoints.getMinY());
    const float top = std::min(clip.getMaxY(), designPoints.getMaxY());
    return left < right && bottom < top;
}

unsigned int Scissor::getEnableCount() { return state().enableCount; }

void Scissor::reset() { state() = State(); }

Rect Scissor::pointsToPixels(const Rect& p) {
    float sx = 1.0f, sy = 1.0f;
    pixelScale(sx, sy);
    return Rect(p.origin.x * sx, p.origin.y * sy, p.size.width * sx, p.size.height * sy);
}

Rect Scissor::pixelsToPoints(const Rect& p) {
    float sx = 1.0f, sy = 1.0f;
    pixelScale(sx, sy);
    return Rect(p.origin.x / sx, p.origin.y / sy, p.size.width / sx, p.size.height / sy);
}

}  // namespace engine
