#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/resources/Texture2D.h"

namespace engine {

// Textures by key (the file name they were added under).
class TextureCache {
public:
    // What addImage does with a file that is not there.
    enum class MissingPolicy {
        Strict,       // null and a log line, as on the device
        Placeholder,  // a texture of the placeholder size, logged once per name
    };

    static TextureCache* getInstance();

    // Loads through the search paths, or returns the cached texture.
    Texture2D* addImage(const std::string& filename);
    Texture2D* textureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Drops every texture that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return m_textures.size(); }

    void setMissingPolicy(MissingPolicy policy) { m_policy = policy; }
    MissingPolicy getMissingPolicy() const { return m_policy; }
    void setPlaceholderSize(int width, int height);

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> m_textures;
    MissingPolicy m_policy = MissingPolicy::Strict;
    int m_placeholderWidth = 64;
    int m_placeholderHeight = 64;
    std::map<std::string, bool> m_missingLogged;
};

}  // namespace engine
