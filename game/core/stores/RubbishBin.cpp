/*
 * Collects names of textures and sprite sheets, then drops the matching entries from the engine
 * caches. The add methods queue names and clearBin consumes them, while the two helpers it uses
 * can also be called directly and leave the queues alone.
 */
#include "game/core/stores/RubbishBin.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

RubbishBin* RubbishBin::getInstance() {
    static RubbishBin* bin = new RubbishBin();
    return bin;
}

void RubbishBin::addTexturePathToBin(const std::string& name) { m_textureNames.push_back(name); }

void RubbishBin::addPlistToBin(const std::string& base) { m_plistNames.push_back(base); }

void RubbishBin::clearBin() {
    std::vector<std::string> sheets;
    // The swap empties the member before the loop, so a name added during the release waits for
    // the next clearBin instead of disturbing this iteration.
    sheets.swap(m_plistNames);
    for (const std::string& base : sheets) clearPlistText(base);

    std::vector<std::string> textures;
    textures.swap(m_textureNames);
    for (const std::string& name : textures) clearpicText(name);
}

void RubbishBin::clearPlistText(const std::string& base) {
    const std::string texture = base + ".png";
    const std::string sheet = base + ".plist";
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    if (!textures->textureForKey(texture)) return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (frames->isSheetLoaded(sheet)) frames->removeSpriteFramesFromFile(sheet);
    textures->removeTextureForKey(texture);
}

void RubbishBin::clearpicText(const std::string& name) {
    engine::TextureCache::getInstance()->removeTextureForKey(name);
}
