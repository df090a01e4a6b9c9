/*
 * Creates textures from a key and a pixel size, and converts that size to points on request.
 */
#include "engine/resources/Texture2D.h"

#include "engine/resources/ContentScale.h"

namespace engine {

Texture2D* Texture2D::create(const std::string& key, int pixelsWide, int pixelsHigh) {
    Texture2D* texture = new Texture2D(key, pixelsWide, pixelsHigh);
    texture->autorelease();
    return texture;
}

Texture2D::Texture2D(const std::string& key, int pixelsWide, int pixelsHigh)
    : m_key(key), m_pixelsWide(pixelsWide), m_pixelsHigh(pixelsHigh) {}

Size Texture2D::getContentSize() const {
    // Read on each call, so a later change of scale takes effect; 256 pixels at scale 2 are 128
    // points.
    const float scale = ContentScale::get();
    return Size(static_cast<float>(m_pixelsWide) / scale, static_cast<float>(m_pixelsHigh) / scale);
}

}  // namespace engine
