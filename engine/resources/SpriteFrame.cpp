/*
 * Builds sprite frames and converts them between texture pixels and points. The factories end in
 * one constructor call and return an autoreleased frame, so a caller that wants to keep it needs
 * its own reference. Only points are stored.
 */
#include "engine/resources/SpriteFrame.h"

#include "engine/resources/ContentScale.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                 const Size& originalSize) {
    SpriteFrame* frame = new SpriteFrame(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithPixels(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                           const Point& offsetInPixels, const Size& originalSizeInPixels) {
    // At a content scale of 2, a sheet rectangle of 64x32 at (128, 0) is stored as 32x16 at (64,
    // 0).
    const float scale = ContentScale::get();
    const Rect rect(rectInPixels.origin / scale, rectInPixels.size / scale);
    return create(texture, rect, rotated, offsetInPixels / scale, originalSizeInPixels / scale);
}

// Multiplies by the scale in force now, not the one used at creation.
Rect SpriteFrame::getRectInPixels() const {
    const float scale = ContentScale::get();
    return Rect(m_rect.origin * scale, m_rect.size * scale);
}

Point SpriteFrame::getOffsetInPixels() const { return m_offset * ContentScale::get(); }

Size SpriteFrame::getOriginalSizeInPixels() const { return m_originalSize * ContentScale::get(); }

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                         const Size& originalSize)
    : m_texture(texture), m_rect(rect), m_rotated(rotated), m_offset(offset), m_originalSize(originalSize) {}

}  // namespace engine
