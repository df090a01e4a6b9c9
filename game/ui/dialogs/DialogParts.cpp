/*
 * Creates the dialogs' common pictures at fixed design positions, attaching the box and backdrop
 * but returning the OK item loose for the caller to place.
 */
#include "game/ui/dialogs/DialogParts.h"

#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

Sprite* DialogParts::addBox(Node* parent, int zOrder) {
    Sprite* box = Sprite::create("WangLuo_TiShiKuang.png");
    // A missing picture is returned as null and nothing is attached; parent itself is not checked
    // and must not be null.
    if (box) {
        box->setPosition(ScreenLayout::designPoint(480, 360));
        parent->addChild(box, zOrder);
    }
    return box;
}

Sprite* DialogParts::addBackdrop(Node* parent) {
    Sprite* backdrop = Sprite::create("TD_ShengFu_heidi.png");
    if (backdrop) {
        backdrop->setPosition(ScreenLayout::designPoint(480, 320));
        backdrop->setScale(2.0f);
        // Z-order 0 keeps it behind siblings the caller adds with higher values.
        parent->addChild(backdrop, 0);
    }
    return backdrop;
}

MenuItemImage* DialogParts::createOkItem(Ref* target, SEL_MenuHandler selector) {
    return MenuItemImage::create("QueDing_button.png", "QueDing_button_click.png", target, selector);
}
