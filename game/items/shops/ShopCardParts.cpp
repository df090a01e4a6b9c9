/*
 * Builds the pieces shop cards have in common and the text they need. The two build functions size
 * the card they are given and hang art and labels on it, the tall one also a buy button. Beside
 * them, path writes a request path for the current user and cut trims text to a byte limit;
 * nothing is kept between calls.
 */
#include "game/items/shops/ShopCardParts.h"

#include <cstdio>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Utf8.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/HttpPost.h"
#include "game/items/gems/GemScreenParts.h"

using namespace engine;

namespace shopcard {

void buildSmall(Layer* card, const std::string& icon, const std::string& title, int price) {
    // A hit test by bounding box, such as ShopScreen::cardAt, depends on this size.
    card->setContentSize(Size(244, 136));
    card->setAnchorPoint(Point(0, 0));
    gemscreen::addArt(card, "ShangPin_Kuang_Di.png", Point(0, 0), 0, true);
    gemscreen::addArt(card, icon, Point(14, 13), 0, true);
    gemscreen::addLabel(card, title, 20, Point(122, 118), 0);
    gemscreen::addLabel(card, std::to_string(price), 20, Point(176, 31), 0);
}

MenuItemImage* buildTall(Layer* card, const std::string& icon, const std::string& title, int price, Ref* target,
                         SEL_MenuHandler buy) {
    card->setContentSize(Size(224, 374));
    card->setAnchorPoint(Point(0, 0));
    gemscreen::addArt(card, "LieBiaoKuang.png", Point(0, 0), 0, true, 2.0f);
    gemscreen::addArt(card, icon, Point(111, 284), 15);
    gemscreen::addLabel(card, title, 20, Point(111, 356), 0);
    gemscreen::addLabel(card, std::to_string(price) + "元宝", 20, Point(111, 215), 0);
    return gemscreen::addButton(card, "GouMai_button_S.png", "GouMai_button_click_S.png", target, buy, Point(111, 47),
                                0);
}

LabelTTF* addDescription(Layer* card, const std::string& text, float size, bool centred) {
    return gemscreen::addLabel(card, text, size, Point(120, 124), 0, Size(210, 120), !centred);
}

// The format must hold %s before %d, or %d before %s with idFirst; otherwise the arguments meet
// conversions of the wrong type.
std::string path(const char* format, int id, bool idFirst) {
    char text[HttpPost::kPathBufferSize];
    const std::string user = HttpPost::encodeQueryValue(g_szUserID);
    const int length = idFirst ? std::snprintf(text, sizeof text, format, id, user.c_str())
                               : std::snprintf(text, sizeof text, format, user.c_str(), id);
    // snprintf returns the full length without the terminator, so a length equal to the buffer
    // size already means a lost character. A cut path would be a different request, so none is
    // returned.
    if (length < 0 || static_cast<size_t>(length) >= sizeof text) return std::string();
    return text;
}

std::string cut(const std::string& text, size_t bytes) { return text.substr(0, utf8::fitBytes(text, bytes)); }

}  // namespace shopcard
