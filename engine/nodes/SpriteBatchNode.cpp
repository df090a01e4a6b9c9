/*
 * Builds batch nodes around one texture and screens the children added to them. Both create
 * functions end in initWithTexture, which fails on a null texture, so the caller gets either an
 * autoreleased batch that has a texture or null. The two shorter addChild overloads fill in the
 * child's own z order and tag, and calls through them reach the three-argument one, where the type
 * and texture checks sit.
 */
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, unsigned int capacity) {
    return createWithTexture(TextureCache::getInstance()->addImage(filename), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned int capacity) {
    SpriteBatchNode* batch = new SpriteBatchNode();
    if (!batch->initWithTexture(texture, capacity)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned int capacity) {
    if (!texture || !Node::init()) return false;
    m_texture = texture;
    m_capacity = capacity;
    m_blendFunc = BlendFunc::alphaPremultiplied();
    return true;
}

std::string SpriteBatchNode::describeExtra() const {
    return m_texture ? "texture=" + m_texture->getKey() : std::string();
}

void SpriteBatchNode::addChild(Node* child) { addChild(child, child ? child->getZOrder() : 0); }

void SpriteBatchNode::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->getTag() : kInvalidTag);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    Sprite* sprite = dynamic_cast<Sprite*>(child);
    // A null child passes both checks and goes on to Node::addChild; the shorter overloads give it
    // z order 0 and kInvalidTag.
    if (child && !sprite) {
        log("SpriteBatchNode: only sprites can be children");
        return;
    }
    if (sprite && sprite->getTexture() != m_texture.get()) {
        log("SpriteBatchNode: child sprite uses another texture than %s", m_texture ? m_texture->getKey().c_str() : "");
    }
    Node::addChild(child, zOrder, tag);
}

}  // namespace engine
