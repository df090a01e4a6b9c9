/*
 * Turns a percentage into geometry: a rectangle for a bar, a signed angle for a radial timer, and
 * a point test for both. The setters clamp their input, so the geometry can rely on a percentage
 * of 0 to 100 and on a midpoint and rate of 0 to 1.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// NaN is tested first: its comparisons are all false, so the min and max alone would turn it into
// 1.
float clampUnit(float v) { return std::isnan(v) ? 0.0f : std::max(0.0f, std::min(1.0f, v)); }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

std::string ProgressTimer::describeExtra() const {
    char text[64];
    std::snprintf(text, sizeof text, "%s percent=%g", m_type == Type::Radial ? "radial" : "bar",
                  static_cast<double>(m_percentage));
    std::string description = text;
    if (m_sprite) {
        const std::string sprite = m_sprite->describeExtra();
        if (!sprite.empty()) description += " " + sprite;
    }
    return description;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    // The size is copied at this moment; a sprite resized later has to be set again for the timer
    // to follow.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::isnan(percentage) ? 0.0f : std::max(0.0f, std::min(100.0f, percentage));
}

void ProgressTimer::setMidpoint(const Point& midpoint) {
    m_midpoint = Point(clampUnit(midpoint.x), clampUnit(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
    m_barChangeRate = Point(clampUnit(rate.x), clampUnit(rate.y));
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (m_sprite) m_sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (m_sprite) m_sprite->setOpacity(opacity);
}

Rect ProgressTimer::getBarRect() const {
    // On each axis the scale runs from 1 - rate at 0 % to 1 at 100 %, and the midpoint shares out
    // the uncovered rest. Width 200, rate 1, midpoint 0.5 at 25 %: the scale is 0.25, x is 0.5 *
    // 0.75 * 200 = 75 and the width 50.
    const float alpha = m_percentage / 100.0f;
    const Size& size = getContentSize();
    const float sx = (1.0f - m_barChangeRate.x) + alpha * m_barChangeRate.x;
    const float sy = (1.0f - m_barChangeRate.y) + alpha * m_barChangeRate.y;
    return Rect(m_midpoint.x * (1.0f - sx) * size.width, m_midpoint.y * (1.0f - sy) * size.height, sx * size.width,
                sy * size.height);
}

float ProgressTimer::getSweepAngle() const {
    const float sweep = 360.0f * m_percentage / 100.0f;
    return m_reverseDirection ? -sweep : sweep;
}

bool ProgressTimer::isPointFilled(const Point& point) const {
    const Size& size = getContentSize();
    if (!m_sprite || !Rect(0.0f, 0.0f, size.width, size.height).containsPoint(point)) return false;
    if (m_type == Type::Bar) {
        const Rect bar = getBarRect();
        // The size tests keep an empty bar from claiming a point that lies on its edge.
        return bar.size.width > 0.0f && bar.size.height > 0.0f && bar.containsPoint(point);
    }
    if (m_percentage <= 0.0f) return false;
    if (m_percentage >= 100.0f) return true;
    const Point centre(m_midpoint.x * size.width, m_midpoint.y * size.height);
    const Point d = point - centre;
    // The centre has no direction to measure, so it counts as filled at any percentage above 0.
    if (d.x == 0.0f && d.y == 0.0f) return true;
    // Clockwise from twelve o'clock, 0..360.
    float angle = radiansToDegrees(std::atan2(d.x, d.y));
    // atan2 gives negative angles for the left half: nine o'clock comes as -90 and becomes 270.
    if (angle < 0.0f) angle += 360.0f;
    const float sweep = 360.0f * m_percentage / 100.0f;
    // Reversed at 25 %, the filled angles are 270 up to 360. Twelve o'clock itself measures 0 and
    // would fail that test, hence the separate case.
    return m_reverseDirection ? angle == 0.0f || angle >= 360.0f - sweep : angle <= sweep;
}

}  // namespace engine
