#pragma once

#include "engine/nodes/Sprite.h"

// Sprite of a picture that needs no alpha, loaded in the 16-bit RGB565
// format to save texture memory.
class GUISprite : public engine::Sprite {
public:
    // Null when the file is missing.
    static GUISprite* spriteWithFile(const char* file);

    std::string getClassName() const override { return "GUISprite"; }

protected:
    GUISprite() = default;
};
