#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"

namespace engine {

// A rectangle of a texture, as a sprite sheet describes it. Rectangles and
// offsets are in points; the pixel forms are the points times the content
// scale (a sheet's own values, since sheets are written in texture pixels).
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                               const Size& originalSize);
    // The same from values in texture pixels, divided by the content scale.
    static SpriteFrame* createWithPixels(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                         const Point& offsetInPixels, const Size& originalSizeInPixels);

    Rect getRectInPixels() const;
    Point getOffsetInPixels() const;
    Size getOriginalSizeInPixels() const;

    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Point& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

    // Name under which the frame cache holds it (empty for a loose frame).
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

protected:
    SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset, const Size& originalSize);

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Point m_offset;
    Size m_originalSize;
    std::string m_name;
};

}  // namespace engine
