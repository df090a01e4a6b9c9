#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// A label drawn from a character map: a picture of equal cells, the first
// one showing the start character and the others the characters that follow
// it. Content size: one cell per character (byte) of the text.
class LabelAtlas : public Node {
public:
    // The map through TextureCache::addImage; null when the cache has none.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, unsigned int itemWidth,
                              unsigned int itemHeight, unsigned int startCharMap);

    bool initWithString(const std::string& text, const std::string& charMapFile, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);

    std::string getClassName() const override { return "LabelAtlas"; }
    // text="<text>" map=<file>
    std::string describeExtra() const override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    Texture2D* getTexture() const { return m_texture.get(); }
    unsigned int getItemWidth() const { return m_itemWidth; }
    unsigned int getItemHeight() const { return m_itemHeight; }
    unsigned int getStartCharMap() const { return m_startChar; }
    // Cell of the map that a character shows, or -1 when the map has no such cell.
    int cellOf(unsigned char c) const;

protected:
    LabelAtlas() = default;

    RefPtr<Texture2D> m_texture;
    std::string m_text;
    unsigned int m_itemWidth = 0;
    unsigned int m_itemHeight = 0;
    unsigned int m_startChar = 0;
};

}  // namespace engine
