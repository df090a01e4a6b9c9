#pragma once

#include "engine/director/Selectors.h"

namespace engine {
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

// The pictures that the warning dialog and the confirm box share, placed in
// the design frame. Each gives null when its picture is missing.
class DialogParts {
public:
    // The box "WangLuo_TiShiKuang.png" at (480, 360), added to parent.
    static engine::Sprite* addBox(engine::Node* parent, int zOrder);
    // The dark backdrop "TD_ShengFu_heidi.png" at (480, 320), scale 2.0,
    // added to parent at z-order 0.
    static engine::Sprite* addBackdrop(engine::Node* parent);
    // The OK button "QueDing_button.png" (pressed "QueDing_button_click.png"),
    // not yet placed.
    static engine::MenuItemImage* createOkItem(engine::Ref* target, engine::SEL_MenuHandler selector);
};
