#pragma once

#include <string>
#include <vector>

// Textures and sprite sheets a screen loaded, released together right before
// the next scene replaces it.
class RubbishBin {
public:
    static RubbishBin* getInstance();

    // A texture file name, such as "Castle.jpg".
    void addTexturePathToBin(const std::string& name);
    // A sprite sheet by base name: "<base>.plist" and its texture "<base>.png".
    void addPlistToBin(const std::string& base);

    // Releases the sheets, then the textures, in the order they came, and
    // forgets them.
    void clearBin();
    void clearPlistText(const std::string& base);
    void clearpicText(const std::string& name);

    const std::vector<std::string>& getTextureNames() const { return m_textureNames; }
    const std::vector<std::string>& getPlistNames() const { return m_plistNames; }

private:
    RubbishBin() = default;
    std::vector<std::string> m_textureNames;
    std::vector<std::string> m_plistNames;
};
