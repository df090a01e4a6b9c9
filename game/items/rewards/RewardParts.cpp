/*
 * Sends the reward screens' requests through HttpPost and builds the menu that holds their back
 * button.
 */
#include "game/items/rewards/RewardParts.h"

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "game/core/server/HttpPost.h"

using namespace engine;

namespace rewardparts {

bool send(const std::string& path, Ref* target, SEL_HttpResponse handler) {
    return !path.empty() && HttpPost::getInstance()->send(path.c_str(), target, handler, "td");
}

Menu* closeMenu(Ref* target, SEL_MenuHandler close) {
    Menu* menu = Menu::create();
    menu->setPosition(Point(0, 0));
    // Without the item the menu is still returned, empty, so callers can add their own buttons
    // either way.
    if (MenuItemImage* item = MenuItemImage::create("s_back-hd.png", "s_back_click-hd.png", target, close)) {
        item->setPosition(Point(783, 545));
        menu->addChild(item);
    }
    return menu;
}

}  // namespace rewardparts
