#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/BlendFunc.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A node whose children are sprites of one texture (drawn in one batch on a
// device). Children that are not sprites are refused; a sprite of another
// texture is taken but logged.
class SpriteBatchNode : public Node {
public:
    static constexpr unsigned int kDefaultCapacity = 29;

    // Through TextureCache::addImage; null when the cache has no texture.
    static SpriteBatchNode* create(const std::string& filename, unsigned int capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned int capacity = kDefaultCapacity);

    bool initWithTexture(Texture2D* texture, unsigned int capacity);

    std::string getClassName() const override { return "SpriteBatchNode"; }
    std::string describeExtra() const override;

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;

    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    unsigned int getCapacity() const { return m_capacity; }
    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

protected:
    SpriteBatchNode() = default;

    RefPtr<Texture2D> m_texture;
    unsigned int m_capacity = kDefaultCapacity;
    BlendFunc m_blendFunc;
};

}  // namespace engine
