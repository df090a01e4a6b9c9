/*
 * Builds nine-part sprites from a file, a frame or a frame name; each of these sources is first
 * turned into a sprite frame, and a null frame makes the creation return null. Initialising takes
 * the picture's original size from the frame and uses it as the starting content size. Later
 * resizing leaves the original size alone, and the centre rectangle is worked out from it on
 * request.
 */
#include "engine/nodes/Scale9Sprite.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// Shared end of the create methods: a sprite that failed to initialise is deleted before it
// reaches the autorelease pool.
Scale9Sprite* finish(Scale9Sprite* sprite, bool ok) {
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// A null rect means the whole texture.
SpriteFrame* frameOfFile(const std::string& filename, const Rect* rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return SpriteFrame::create(texture, rect ? *rect : Rect(Point(), texture->getContentSize()));
}

SpriteFrame* frameNamed(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) log("Scale9Sprite: no sprite frame named %s", frameName.c_str());
    return frame;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    Scale9Sprite* sprite = new Scale9Sprite();
    return finish(sprite, sprite->init());
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    return createWithSpriteFrame(frameOfFile(filename, nullptr), Rect());
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    return createWithSpriteFrame(frameOfFile(filename, &rect), capInsets);
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& filename) {
    return createWithSpriteFrame(frameOfFile(filename, nullptr), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) { return createWithSpriteFrame(frame, Rect()); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    Scale9Sprite* sprite = new Scale9Sprite();
    // The null test comes first, so initWithSpriteFrame is not run without a frame.
    return finish(sprite, frame && sprite->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(frameNamed(frameName), Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return createWithSpriteFrame(frameNamed(frameName), capInsets);
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    m_anchorPoint = Point(0.5f, 0.5f);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!init()) return false;
    m_capInsets = capInsets;
    setSpriteFrame(frame);
    // Must follow setSpriteFrame, which fills in m_originalSize; before it, the sprite would start
    // with zero size.
    setContentSize(m_originalSize);
    return true;
}

std::string Scale9Sprite::describeExtra() const {
    std::string text;
    if (m_frame && !m_frame->getName().empty()) {
        text = "frame=" + m_frame->getName();
    } else if (m_frame && m_frame->getTexture()) {
        text = "texture=" + m_frame->getTexture()->getKey();
    }
    char size[64];
    // The space is added only after a frame or texture part, giving for example "frame=panel
    // 120x40.5", or just "120x40.5".
    std::snprintf(size, sizeof(size), "%s%gx%g", text.empty() ? "" : " ", m_contentSize.width, m_contentSize.height);
    return text + size;
}

// Sets both sizes together, so the preferred size follows whichever setter is used.
void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    m_preferredSize = size;
}

Rect Scale9Sprite::getCenterRect() const {
    // Both sides must be positive, or the insets are ignored as a whole. A 90x60 picture with
    // insets 10 wide and 0 high gets Rect(30, 20, 30, 20), leaving 30 at left and right and 20 at
    // top and bottom.
    if (m_capInsets.size.width > 0.0f && m_capInsets.size.height > 0.0f) return m_capInsets;
    const float w = m_originalSize.width / 3.0f;
    const float h = m_originalSize.height / 3.0f;
    return Rect(w, h, w, h);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    m_frame = frame;
    m_originalSize = frame->getOriginalSize();
}

}  // namespace engine
