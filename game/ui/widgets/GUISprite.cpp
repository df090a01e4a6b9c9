#include "game/ui/widgets/GUISprite.h"

#include "engine/base/Log.h"

using namespace engine;

GUISprite* GUISprite::spriteWithFile(const char* file) {
    // The headless texture keeps no pixel format, so the 16-bit load is
    // the same as a plain one here.
    GUISprite* sprite = new GUISprite();
    if (file && sprite->initWithFile(file)) {
        sprite->autorelease();
        return sprite;
    }
    log("Assert failed: %s, line %d of %s", "initWithFile", 27, "jni/../../Classes/PKClasses/Classes/GUISprite");
    delete sprite;
    return nullptr;
}
