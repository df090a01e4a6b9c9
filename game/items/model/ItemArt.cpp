/*
 * Makes sprites and textures by picture name, registering the name for later release before
 * loading, except in plainSprite. Sprites are fitted to the window; textures come back as loaded,
 * so their user does the scaling.
 */
#include "game/items/model/ItemArt.h"

#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/layout/ScreenLayout.h"

namespace itemart {

bool isSmallWindow() { return ScreenLayout::isSmallWindowInPixels(); }

void fitWindow(engine::Node* node) {
    // Works on the current scale, so fit each node once: a second call on a small window turns 0.5
    // into 0.25.
    if (node && isSmallWindow()) node->setScale(node->getScale() * 0.5f);
}

engine::Sprite* plainSprite(const std::string& name) {
    engine::Sprite* made = engine::Sprite::create(name);
    fitWindow(made);
    return made;
}

engine::Sprite* sprite(const std::string& name) {
    RubbishBin::getInstance()->addTexturePathToBin(name);
    return plainSprite(name);
}

engine::Texture2D* texture(const std::string& name) {
    RubbishBin::getInstance()->addTexturePathToBin(name);
    return engine::TextureCache::getInstance()->addImage(name);
}

}  // namespace itemart
