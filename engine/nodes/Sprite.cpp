/*
 * Sets up sprites from textures, files and sprite frames, and tracks which part of a texture is
 * displayed. The ways of initialising come together in initWithTexture, which resets the look and
 * the rectangle; a frame is then applied on top. The last frame is remembered, but it counts as
 * displayed only while its texture and rectangle still match the sprite's, so the rectangle can
 * change without clearing it.
 */
#include "engine/nodes/Sprite.h"

#include "engine/base/Log.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// Runs init before returning, so the lambdas below can capture their arguments by reference. A
// failed init deletes the sprite and gives null.
template <typename Init>
Sprite* build(Sprite* sprite, Init init) {
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

}  // namespace

Sprite* Sprite::create() {
    return build(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return build(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return build(new Sprite(), [&](Sprite* s) {
        Texture2D* texture = TextureCache::getInstance()->addImage(filename);
        // The texture test is needed because initWithTexture accepts null and would make an empty
        // sprite instead of failing.
        return texture && s->initWithTexture(texture, rect);
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return build(new Sprite(), [&](Sprite* s) {
        return texture && s->initWithTexture(texture, Rect(Point(), texture->getContentSize()));
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return build(new Sprite(), [&](Sprite* s) { return texture && s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return build(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return build(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

// A null texture and an empty rectangle are valid here and give the empty sprite.
bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    m_anchorPoint = Point(0.5f, 0.5f);
    m_flipX = false;
    m_flipY = false;
    m_blendFunc = BlendFunc::alphaPremultiplied();
    m_frame = nullptr;
    m_texture = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // Must come after initWithTexture, which clears m_frame and sizes the sprite by the rectangle.
    // For a 30x20 rectangle trimmed from a 40x40 picture, the content size is 30x20 until this
    // call makes it 40x40.
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named %s", frameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

std::string Sprite::describeExtra() const {
    const std::string frameName = getDisplayFrameName();
    if (!frameName.empty()) return "frame=" + frameName;
    if (m_texture) return "texture=" + m_texture->getKey();
    return std::string();
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_texture.get()) return;
    // Read before m_texture changes. A sprite whose texture was set to null keeps its rectangle,
    // so if that has a size it does not count as empty and the next texture leaves it as it is.
    const bool wasEmpty = !m_texture && m_rect.size == Size();
    m_texture = texture;
    m_frame = nullptr;
    if (wasEmpty && texture) setTextureRect(Rect(Point(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Holds the frame while the sprite's state changes, until m_frame takes it over at the end.
    RefPtr<SpriteFrame> keep(frame);
    m_offset = frame->getOffset();
    // Assigned directly, since setTexture could also reset the rectangle to the whole texture.
    m_texture = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    m_frame = frame;
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, int frameIndex) {
    Animation* animation = AnimationCache::getInstance()->animationByName(animationName);
    if (!animation) {
        log("Sprite: no animation named %s", animationName.c_str());
        return;
    }
    const auto& frames = animation->getFrames();
    // The sign is tested before the cast, which would turn -1 into a huge index. With three
    // frames, 0 to 2 are accepted; a refused index leaves the sprite unchanged.
    if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= frames.size()) {
        log("Sprite: animation %s has no frame %d", animationName.c_str(), frameIndex);
        return;
    }
    setDisplayFrame(frames[static_cast<size_t>(frameIndex)].get());
}

// Rotation, offset and original size are not compared, so two frames over the same area of one
// texture both count as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    return frame->getTexture() == m_texture.get() && frame->getRect() == m_rect;
}

SpriteFrame* Sprite::displayedFrame() const {
    // setTextureRect leaves m_frame in place, so the remembered frame may be out of date and has
    // to be checked before use.
    if (m_frame && isFrameDisplayed(m_frame.get())) return m_frame.get();
    if (!m_texture) return nullptr;
    // The content size stands in for the original size, so a later setContentSize shows up in the
    // new frame.
    return SpriteFrame::create(m_texture.get(), m_rect, m_rectRotated, m_offset, m_contentSize);
}

std::string Sprite::getDisplayFrameName() const {
    // After setTextureRect picks another rectangle the name is empty; putting the frame's own
    // rectangle back makes the name return.
    if (m_frame && isFrameDisplayed(m_frame.get())) return m_frame->getName();
    return std::string();
}

}  // namespace engine
