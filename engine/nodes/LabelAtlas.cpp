/*
 * Builds a text label on a texture from the cache and measures it by cells instead of glyphs.
 * Creation fetches the texture, stores the cell geometry and then sets the text, which sizes the
 * node. cellOf() uses the same geometry to turn a character into a cell index of the map.
 */
#include "engine/nodes/LabelAtlas.h"

#include "engine/resources/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, unsigned int itemWidth,
                               unsigned int itemHeight, unsigned int startCharMap) {
    LabelAtlas* label = new LabelAtlas();
    if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap) {
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture || !Node::init()) return false;
    m_texture = texture;
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startChar = startCharMap;
    // Must follow the cell size assignments, since setString() multiplies by them: 3 bytes in
    // cells 10 wide give a width of 30.
    setString(text);
    return true;
}

std::string LabelAtlas::describeExtra() const {
    return "text=\"" + m_text + "\" map=" + (m_texture ? m_texture->getKey() : std::string());
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    setContentSize(Size(static_cast<float>(m_text.size() * m_itemWidth), static_cast<float>(m_itemHeight)));
}

int LabelAtlas::cellOf(unsigned char c) const {
    // Rejecting zero cell sizes avoids dividing by zero below, and rejecting characters before the
    // start keeps the unsigned subtraction from wrapping.
    if (!m_texture || m_itemWidth == 0 || m_itemHeight == 0 || c < m_startChar) return -1;
    const Size size = m_texture->getContentSize();
    const unsigned int columns = static_cast<unsigned int>(size.width) / m_itemWidth;
    const unsigned int rows = static_cast<unsigned int>(size.height) / m_itemHeight;
    // With a 160x32 map, 10x16 cells and start 48, there are 16 * 2 = 32 cells: character 53 gives
    // cell 5, and character 80 gives 32, which is out of range, so -1.
    const unsigned int cell = c - m_startChar;
    return cell < columns * rows ? static_cast<int>(cell) : -1;
}

}  // namespace engine
