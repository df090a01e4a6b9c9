/*
 * Creates autoreleased animations and fills them from ready frames or picture files. Both ways of
 * adding end in addSpriteFrame, which drops null frames, so the list holds none.
 */
#include "engine/resources/Animation.h"

#include "engine/resources/TextureCache.h"

namespace engine {

Animation* Animation::create() {
    Animation* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) m_frames.emplace_back(frame);
}

// When the cache gives no texture, no frame is added, and getDuration is shorter by one delay than
// the caller may expect.
void Animation::addSpriteFrameWithFileName(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return;
    addSpriteFrame(SpriteFrame::create(texture, Rect(Point(), texture->getContentSize())));
}

}  // namespace engine
