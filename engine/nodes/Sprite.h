#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture: a rectangle of a texture, or a sprite frame. Headless, the
// sprite keeps what it would draw: texture, rectangle, frame, flips and blend
// function. Its content size is the frame's original (untrimmed) size, or
// the rectangle's size.
class Sprite : public Node {
public:
    // An empty sprite: no texture, zero size.
    static Sprite* create();
    // Whole texture of a file through TextureCache::addImage; null when the
    // cache has no texture for it.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Through SpriteFrameCache::getSpriteFrameByName; null and a log line when
    // no frame has the name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    std::string getClassName() const override { return "Sprite"; }
    // "frame=<name>" for a named frame, else "texture=<file>".
    std::string describeExtra() const override;

    // --- texture
    // Swaps the texture and keeps the rectangle, except that an empty sprite
    // takes the whole texture. Forgets the displayed frame.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture.get(); }

    // Rectangle of the texture in points; the content size becomes its size
    // (or the untrimmed size given).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    const Point& getOffsetPosition() const { return m_offset; }

    // --- frames
    virtual void setDisplayFrame(SpriteFrame* frame);
    // Frame of the animation in the animation cache under the name.
    void setDisplayFrameWithAnimationName(const std::string& animationName, int frameIndex);
    // Same texture and rectangle.
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // What the sprite shows as a frame: the frame last set when it still
    // matches, else a new autoreleased frame of the texture and rectangle.
    virtual SpriteFrame* displayedFrame() const;
    // Name of the frame last set (empty when none or it was a loose frame).
    std::string getDisplayFrameName() const;

    // --- look
    void setFlipX(bool flip) { m_flipX = flip; }
    bool isFlipX() const { return m_flipX; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipY() const { return m_flipY; }
    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

protected:
    Sprite() = default;

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rectRotated = false;
    Point m_offset;
    RefPtr<SpriteFrame> m_frame;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blendFunc;
};

}  // namespace engine
