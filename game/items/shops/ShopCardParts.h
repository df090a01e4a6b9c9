#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/nodes/MenuItem.h"

namespace engine {
class LabelTTF;
class Layer;
class MenuItemImage;
}  // namespace engine

// What the shop cards share.
namespace shopcard {

// An item or gem card, 244x136: frame, icon, title and price.
void buildSmall(engine::Layer* card, const std::string& icon, const std::string& title, int price);

// A chest, gift or offer card, 224x374: frame, icon and title; the price as
// "%d元宝" at (111,215); the buy button at (111,47).
engine::MenuItemImage* buildTall(engine::Layer* card, const std::string& icon, const std::string& title, int price,
                                 engine::Ref* target, engine::SEL_MenuHandler buy);
// A text on a tall card: left-aligned or centred in a 210x120 box at (120,124).
engine::LabelTTF* addDescription(engine::Layer* card, const std::string& text, float size, bool centred);

// The format with the user number in place of %s and the id in place of %d,
// in the order they stand; empty when it does not fit the request buffer.
std::string path(const char* format, int id, bool idFirst = false);

// The text cut to at most `bytes` bytes at a character boundary.
std::string cut(const std::string& text, size_t bytes);

}  // namespace shopcard
