#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"

namespace engine {

// Shows a part of a sprite by a percentage (0-100): a radial timer sweeps
// round its midpoint from twelve o'clock, clockwise (or anticlockwise when
// reversed); a bar grows from its midpoint along the axes its bar change
// rate names (rate (1, 0) with midpoint (0, y): from the left edge; rate
// (0, 1) with midpoint (x, 0): from the bottom). A rate of 0 on an axis keeps
// the whole sprite along that axis. The reverse flag concerns the radial
// sweep only; a bar's growth side is given by its midpoint.
//
// Headless, the timer keeps what it would draw: the visible rectangle of a
// bar, the sweep of a radial timer, and which points of the content are
// drawn (isPointFilled). The content size is the sprite's; colour and
// opacity are the sprite's.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);

    bool initWithSprite(Sprite* sprite);

    std::string getClassName() const override { return "ProgressTimer"; }
    // "radial percent=<p>" or "bar percent=<p>", and the sprite's description.
    std::string describeExtra() const override;

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite.get(); }

    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }

    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }

    // Both clamped to 0..1 per axis.
    void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return m_barChangeRate; }

    void setReverseDirection(bool reverse) { m_reverseDirection = reverse; }
    bool isReverseDirection() const { return m_reverseDirection; }

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    // --- what would be drawn, in the timer's content space
    // Bar: the visible part of the sprite (zero size at 0 %).
    Rect getBarRect() const;
    // Radial: the swept angle in degrees from twelve o'clock, positive
    // clockwise, negative anticlockwise (reversed); 360 x percentage / 100.
    float getSweepAngle() const;
    // Whether the point of the content is drawn at the current percentage.
    bool isPointFilled(const Point& point) const;

protected:
    ProgressTimer() = default;

private:
    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0.0f;
    Point m_midpoint{0.5f, 0.5f};
    Point m_barChangeRate{1.0f, 1.0f};
    bool m_reverseDirection = false;
};

}  // namespace engine
