#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}
class DDWarningProp;

// What the item pop-ups share.
namespace itempopup {

// The user number and one integer formatted into a request path (the user
// number query-encoded); empty when it does not fit the request buffer.
std::string requestPath(const char* format, int id);

// x at most 700, y within 150-195 (consumable and gem panels).
engine::Point clampSmallPanel(const engine::Point& point);
// x above 800 moved 160 left, y within 240-380 (equipment panel).
engine::Point clampEquipmentPanel(const engine::Point& point);

// With fewer ingots than the price: the warning "元宝不足，请充值" at z-order
// 320 on parent (the running scene when null), heard by listener; true. False,
// and nothing shown, when the player can pay.
bool warnTooFewIngots(int price, engine::Node* parent, DDWarningProp* listener);

// OK of that warning: menu sound 4 and the ingot shop in a new scene.
void openGoldShop();

// value + delta, held within the int range.
void addClamped(int& value, long long delta);

// The plain message box with one button and the text.
void showMessage(const char* text);

}  // namespace itempopup
