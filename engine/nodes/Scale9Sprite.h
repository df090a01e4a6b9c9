#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture cut in nine by its cap insets and stretched to any size: the
// corners keep their size, the edges stretch along, the centre both ways.
// Headless, it keeps the picture, the insets and the size it is stretched
// to (its content size, also set as the preferred size).
//
// Cap insets are the centre rectangle in the picture's points; an empty
// rectangle means the middle third each way.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // Whole picture of a file through TextureCache::addImage; null when none.
    static Scale9Sprite* create(const std::string& filename);
    static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& filename);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    // Null and a log line when no frame has the name.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets);

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    std::string getClassName() const override { return "Scale9Sprite"; }
    // "frame=<name>" or "texture=<file>", and the size.
    std::string describeExtra() const override;

    void setContentSize(const Size& size) override;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return m_preferredSize; }
    // Size of the picture before stretching.
    const Size& getOriginalSize() const { return m_originalSize; }

    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    const Rect& getCapInsets() const { return m_capInsets; }
    // The centre rectangle in use (the insets, or the middle third).
    Rect getCenterRect() const;
    float getInsetLeft() const { return getCenterRect().getMinX(); }
    float getInsetBottom() const { return getCenterRect().getMinY(); }
    float getInsetRight() const { return m_originalSize.width - getCenterRect().getMaxX(); }
    float getInsetTop() const { return m_originalSize.height - getCenterRect().getMaxY(); }

    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    // Takes a new picture; keeps the current size.
    void setSpriteFrame(SpriteFrame* frame);

protected:
    Scale9Sprite() = default;

    RefPtr<SpriteFrame> m_frame;
    Rect m_capInsets;
    Size m_originalSize;
    Size m_preferredSize;
};

}  // namespace engine
