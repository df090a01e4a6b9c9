/*
 * Supplies the ShopScreen hooks for the ingot packages. The base class sends the request from
 * listPath, checks the reply with isListReply and hands its records to buildCards; lastPageFor
 * then turns the number of cards into the page count. On each frame frameStep compares the global
 * ingot balance with the one last shown.
 */
#include "game/items/shops/GoldShop.h"

#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/shops/CGoldMerchandise.h"
#include "game/items/shops/ShopCardParts.h"
#include "game/items/shops/ShopLayouts.h"

using namespace engine;

// Before C++17 the array needs this definition, as the range-for in isListReply binds a reference
// to it.
constexpr int GoldShop::kListReplies[3];

GoldShop* GoldShop::create() { return createWithInit<GoldShop>(); }

Scene* GoldShop::scene() {
    Scene* scene = Scene::create();
    if (GoldShop* layer = create()) scene->addChild(layer);
    return scene;
}

ShopScreen::Look GoldShop::look() const {
    Look l;
    l.own = kRecharge;
    l.pageMarker = true;
    l.privilege = true;
    return l;
}

PagedGrid::Layout GoldShop::cardLayout() const { return shoplayout::fourToAPage(); }

// PP wins when both flags are set. The formats hold no %d, so the id 0 is a spare argument that
// snprintf ignores.
std::string GoldShop::listPathFor(bool pp, bool appStore) {
    if (pp) return shopcard::path("/?ct=pay&ac=get_pp&usersn=%s", 0);
    if (appStore) return shopcard::path("/?ct=pay&ac=get_apple&usersn=%s", 0);
    return shopcard::path("/?ct=pay&ac=get_common&usersn=%s", 0);
}

std::string GoldShop::listPath() const { return listPathFor(g_bPPVersion, g_bAppStore); }

bool GoldShop::isListReply(int id) const {
    for (const int list : kListReplies)
        if (id == list) return true;
    return false;
}

// Rounds down, then steps back when the last page is exactly full: 5 cards give 1, 8 give 2 - 1 =
// 1. No cards give 0, where the base class gives -1, so an empty list still has one page and one
// dot.
int GoldShop::lastPageFor(int n) const {
    int last = n / 4;
    if (n > 0 && n % 4 == 0) --last;
    return last;
}

// The cast relies on buildCards adding nothing but CGoldMerchandise cards.
CGoldMerchandise* GoldShop::card(size_t k) const {
    return k < m_cards.size() ? static_cast<CGoldMerchandise*>(m_cards[k]) : nullptr;
}

void GoldShop::buildCards(const std::vector<const Json::Value*>& records) {
    for (const Json::Value* record : records) {
        int id = 0;
        int cost = 0;
        int gain = 0;
        int extra = 0;
        std::string title;
        std::string priceText;
        gemscreen::numberMember(*record, "id", id);
        gemscreen::textMember(*record, "typeid", title);
        gemscreen::textMember(*record, "RMB", priceText);
        gemscreen::numberMember(*record, "cost", cost);
        gemscreen::numberMember(*record, "gain", gain);
        gemscreen::numberMember(*record, "extra", extra);
        addCard(CGoldMerchandise::CreateMerchandise(id, shopcard::cut(title, 64), shopcard::cut(priceText, 64), cost,
                                                    gain, extra));
    }
}

void GoldShop::frameStep() {
    if (g_iYuanBao == m_iShownIngots) return;
    m_iShownIngots = g_iYuanBao;
    showValue(2, g_iYuanBao);
}
