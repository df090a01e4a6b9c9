#pragma once

#include <json/json.h>

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/nodes/MenuItem.h"

namespace engine {
class LabelTTF;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

// What the combining, inlay, strengthening and storage screens share.
namespace gemscreen {

// A registered picture on parent (anchor (0,0) with corner), scaled, halved
// on a small window; null when it cannot be made.
engine::Sprite* addArt(engine::Node* parent, const std::string& name, const engine::Point& at, int z,
                       bool corner = false, float scale = 1.0f);
// An "Arial-BoldMT" label; a box of 0x0 fits the text.
engine::LabelTTF* addLabel(engine::Node* parent, const std::string& text, float size, const engine::Point& at, int z,
                           const engine::Size& box = engine::Size(0, 0), bool left = false);
// A button in a menu of its own at (0,0); its pictures registered.
engine::MenuItemImage* addButton(engine::Node* parent, const char* normal, const char* pressed, engine::Ref* target,
                                 engine::SEL_MenuHandler selector, const engine::Point& at, int z);
// The navigation strip at (0,0), unlocked for the lord's level.
void addStrip(engine::Node* parent, int z);
// Fades the node in, holds it, fades it out, then calls done (when given).
void flash(engine::Node* node, float in, float stay, float out, std::function<void()> done = nullptr);

// A member read as text or as a number (decimal text or JSON integer);
// false when it is missing or of another type.
bool textMember(const Json::Value& object, const char* key, std::string& out);
bool numberMember(const Json::Value& object, const char* key, int& out);
// The text under key k ("1", "2", ...).
bool textAt(const Json::Value& object, int k, std::string& out);

// The user number and the values formatted into a request path; empty when
// it does not fit the request buffer.
std::string path(const char* format, long a = 0, long b = 0, long c = 0, long d = 0);

}  // namespace gemscreen
