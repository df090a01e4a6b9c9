#pragma once

#include <string>

#include "engine/director/Selectors.h"
#include "engine/net/HttpRequest.h"

namespace engine {
class Menu;
class Ref;
}  // namespace engine

// Pieces the reward boards and their cells share.
namespace rewardparts {

// A request of a reward screen, answered to `handler`; false when the path is
// empty or the request was not sent.
bool send(const std::string& path, engine::Ref* target, engine::SEL_HttpResponse handler);
// The board frame's back button, in a menu at (0, 0) that takes more buttons.
engine::Menu* closeMenu(engine::Ref* target, engine::SEL_MenuHandler close);

}  // namespace rewardparts
