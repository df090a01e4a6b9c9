/*
 * Small helpers shared by the item pop-ups: building request paths, keeping panels on screen, and
 * handling ingot shortages and balance changes. A pop-up calls warnTooFewIngots before it sends a
 * purchase, and its action handler leads on to openGoldShop.
 */
#include "game/items/popups/PopupSupport.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/items/shops/GoldShop.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"

namespace itempopup {

std::string requestPath(const char* format, int id) {
    char path[HttpPost::kPathBufferSize];
    const std::string user = HttpPost::encodeQueryValue(g_szUserID);
    const int length = std::snprintf(path, sizeof path, format, user.c_str(), id);
    // snprintf returns the length without the terminator, so a length equal to the buffer size
    // already means a cut path. Such a path is dropped whole rather than sent with a shortened id.
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) return std::string();
    return path;
}

engine::Point clampSmallPanel(const engine::Point& point) {
    return engine::Point(std::min(point.x, 700.0f), std::clamp(point.y, 150.0f, 195.0f));
}

engine::Point clampEquipmentPanel(const engine::Point& point) {
    // The shift starts just past 800: x 800 stays, while 810 becomes 650.
    return engine::Point(point.x > 800.0f ? point.x - 160.0f : point.x, std::clamp(point.y, 240.0f, 380.0f));
}

bool warnTooFewIngots(int price, engine::Node* parent, DDWarningProp* listener) {
    // Exactly the price is enough: 50 ingots pay for a price of 50.
    if (g_iYuanBao >= price) return false;
    engine::Node* on = parent ? parent : engine::Director::getInstance()->getRunningScene();
    if (DDWarningMenu* menu = DDWarningMenu::showOn(on, "元宝不足，请充值", 320)) menu->setTarger(listener);
    return true;
}

void openGoldShop() {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    engine::Scene* scene = engine::Scene::create();
    if (GoldShop* shop = GoldShop::create()) scene->addChild(shop);
    engine::Director::getInstance()->replaceScene(scene);
}

void addClamped(int& value, long long delta) {
    // Added in long long, so INT_MAX plus 1 is computed correctly and then held at INT_MAX instead
    // of overflowing.
    const long long sum = static_cast<long long>(value) + delta;
    value = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

void showMessage(const char* text) {
    myPopUpMenu* box = myPopUpMenu::getInstance();
    box->popUpMenu(nullptr, 1, myPopUpMenu::kKindMessage);
    box->setWarningString(text);
}

}  // namespace itempopup
