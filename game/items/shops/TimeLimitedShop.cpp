/*
 * Builds a shop screen whose offers are made on the spot. The header's empty list path and its
 * refusal of every reply id go with that, and buildCards ignores the records it is handed. Colours
 * of the screen come from look(), the grid from cardLayout(), and card() reads the same list that
 * buildCards fills.
 */
#include "game/items/shops/TimeLimitedShop.h"

#include "engine/scene/Scene.h"
#include "game/items/shops/ShopLayouts.h"
#include "game/items/shops/TimeLimitedMerchandise.h"
#include "game/items/shops/TimeLimitedMerchandiseVO.h"

using namespace engine;

TimeLimitedShop* TimeLimitedShop::create() { return createWithInit<TimeLimitedShop>(); }

Scene* TimeLimitedShop::scene() {
    Scene* scene = Scene::create();
    if (TimeLimitedShop* layer = create()) scene->addChild(layer);
    return scene;
}

ShopScreen::Look TimeLimitedShop::look() const {
    Look l;
    l.overlay = "ShangCheng_DaDong_XianGou.png";
    l.priceBoard = false;
    l.tip = false;
    l.pageMarker = true;
    l.highlight = "Click.png";
    l.highlightAt = Point(0, 960);
    l.highlightZ = 16;
    l.tabY = 606;
    l.centredTabs = true;
    l.tabs = {{"tag_Chest.png", 70, kChest},
              {"tag_Item.png", 202, kItem},
              {"tag_Gem.png", 334, kGem},
              {"tag_Recharge.png", 466, kRecharge},
              {"tag_Gift.png", 598, kLimitations}};
    return l;
}

PagedGrid::Layout TimeLimitedShop::cardLayout() const { return shoplayout::fourToAPage(); }

// An index past the end gives null. The cast holds because buildCards adds nothing but
// TimeLimitedMerchandise cards.
TimeLimitedMerchandise* TimeLimitedShop::card(size_t k) const {
    return k < m_cards.size() ? static_cast<TimeLimitedMerchandise*>(m_cards[k]) : nullptr;
}

void TimeLimitedShop::buildCards(const std::vector<const Json::Value*>& /*records*/) {
    for (int k = 0; k < kOffers; ++k) {
        TimeLimitedMerchandiseVO* record = TimeLimitedMerchandiseVO::create();
        addCard(TimeLimitedMerchandise::CreateMerchandise(*record));
    }
    // Counted from the cards just added, so it has to follow the loop.
    setLastPage(lastPageFor(static_cast<int>(m_cards.size())));
}
