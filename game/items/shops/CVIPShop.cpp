/*
 * Lists the VIP gifts and takes a card away once its gift is bought. init registers
 * update_Inventory with the notification center, and the destructor removes it. A notice that
 * carries a gift's id removes the matching card and brings the page, the last page and the marker
 * into line with the cards left. frameStep refreshes the ingot and coin figures when their globals
 * change.
 */
#include "game/items/shops/CVIPShop.h"

#include "engine/base/Integer.h"
#include "engine/director/NotificationCenter.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/shops/ShopCardParts.h"
#include "game/items/shops/ShopLayouts.h"
#include "game/items/shops/VIPMerchandise.h"

using namespace engine;

CVIPShop* CVIPShop::create() { return createWithInit<CVIPShop>(); }

Scene* CVIPShop::scene() {
    Scene* scene = Scene::create();
    if (CVIPShop* layer = create()) scene->addChild(layer);
    return scene;
}

// Pairs with addObserver in init, so the center is not left with a pointer to a destroyed layer.
CVIPShop::~CVIPShop() { NotificationCenter::getInstance()->removeObserver(this, VIPMerchandise::kPurchased); }

bool CVIPShop::init() {
    if (!ShopScreen::init()) return false;
    NotificationCenter::getInstance()->addObserver(this, callfuncO_selector(CVIPShop::update_Inventory),
                                                   VIPMerchandise::kPurchased);
    return true;
}

ShopScreen::Look CVIPShop::look() const {
    Look l;
    l.own = kGift;
    l.pageMarker = true;
    l.privilege = true;
    l.dragStep = 5;
    return l;
}

PagedGrid::Layout CVIPShop::cardLayout() const { return shoplayout::fourToAPage(); }

std::string CVIPShop::listPath() const { return shopcard::path("/?ct=shop&ac=gift_list&usersn=%s", 0); }

VIPMerchandise* CVIPShop::card(size_t k) const {
    return k < m_cards.size() ? static_cast<VIPMerchandise*>(m_cards[k]) : nullptr;
}

void CVIPShop::buildCards(const std::vector<const Json::Value*>& records) {
    for (const Json::Value* record : records) {
        int id = 0;
        int price = 0;
        std::string title;
        std::string description;
        gemscreen::numberMember(*record, "id", id);
        gemscreen::numberMember(*record, "price", price);
        gemscreen::textMember(*record, "title", title);
        gemscreen::textMember(*record, "description", description);
        addCard(VIPMerchandise::CreateMerchandise(id, title, price, description));
    }
}

void CVIPShop::update_Inventory(Ref* object) {
    const auto* bought = dynamic_cast<Integer*>(object);
    if (!bought) return;
    for (size_t k = 0; k < m_cards.size(); ++k) {
        if (card(k)->m_id != bought->getValue()) continue;
        // Removed before the count is taken, so last reflects the cards left; the return below
        // ends the loop, whose indexes have shifted.
        removeCard(k);
        // The rest close up on the page shown; when that page is gone, the
        // last one that is left is shown.
        const int last = lastPageFor(static_cast<int>(m_cards.size()));
        int page = getPage();
        // With page 2 shown and last now 1, the marker goes to x 466 + 23 = 489 and page 1 is
        // shown. A negative last leaves the page as it is.
        if (page > last && last >= 0) {
            if (m_pPageMarker) m_pPageMarker->setPosition(Point(466 + 23 * static_cast<float>(last), 164));
            page = last;
        }
        m_grid.setPage(page);
        setLastPage(last);
        closeUp();
        return;
    }
}

void CVIPShop::frameStep() {
    // At most one figure is redrawn per call: when both change, the ingots go first and the coins
    // follow on a call that finds the ingots unchanged.
    if (g_iYuanBao != m_iShownIngots) {
        m_iShownIngots = g_iYuanBao;
        showValue(2, g_iYuanBao);
    } else if (g_iDaoBi != m_iShownCoins) {
        m_iShownCoins = g_iDaoBi;
        showValue(0, g_iDaoBi);
    }
}
