/*
 * Turns picture file names or sprite frames into sprites and hands them to the sprite menu item it
 * builds on. The create() overloads with file names funnel into the one taking three names, a
 * target and a selector, which runs initWithNormalImage(). Only the normal picture is required
 * there; the other two may end up null. Callback variants build the item without a target first
 * and attach the callback afterwards.
 */
#include "engine/nodes/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

namespace engine {

namespace {

// Null stands for both an empty name and a picture that could not be made into a sprite, so
// callers need one check for the two cases.
Sprite* optionalSprite(const std::string& filename) { return filename.empty() ? nullptr : Sprite::create(filename); }

}  // namespace

MenuItemImage* MenuItemImage::create() {
    MenuItemImage* item = new MenuItemImage();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected) {
    return create(normal, selected, std::string(), nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Ref* target,
                                     SEL_MenuHandler selector) {
    return create(normal, selected, std::string(), target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    MenuItemImage* item = new MenuItemImage();
    // A failed init leaves the item outside the autorelease pool, so it is deleted here directly.
    if (!item->initWithNormalImage(normal, selected, disabled, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, const Callback& callback) {
    return create(normal, selected, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    // Goes through the target overload with nulls, so loading and failure handling stay in one
    // place.
    MenuItemImage* item = create(normal, selected, disabled, nullptr, nullptr);
    // The item is null when the normal picture failed to load, and that null is passed on to the
    // caller.
    if (item) item->setCallback(callback);
    return item;
}

// An item made without arguments starts with no pictures at all; unlike initWithNormalImage(),
// this path does not demand a normal one.
bool MenuItemImage::init() { return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr); }

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    Sprite* normalSprite = optionalSprite(normal);
    // Checked before the other pictures are loaded, so a failure costs no further loading. An
    // empty name ends up here too and is logged as blank.
    if (!normalSprite) {
        log("MenuItemImage: no normal picture %s", normal.c_str());
        return false;
    }
    // A selected or disabled picture that is missing arrives as null and does not make the init
    // fail.
    return initWithNormalSprite(normalSprite, optionalSprite(selected), optionalSprite(disabled), target, selector);
}

// The frame is wrapped in a new sprite and goes through the ordinary image setter, as do the two
// setters below.
void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) { setNormalImage(Sprite::createWithSpriteFrame(frame)); }

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

}  // namespace engine
