/*
 * Lists chests four to a page and keeps the ingot figure current. Buying is left to the button on
 * each card, so a tap here only records which card was hit. A purchase changes g_iYuanBao without
 * telling this screen, so frameStep watches the global for a change.
 */
#include "game/items/shops/CEquipmentShop.h"

#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/shops/CEquipmentMerchandise.h"
#include "game/items/shops/ShopLayouts.h"

using namespace engine;

CEquipmentShop* CEquipmentShop::create() { return createWithInit<CEquipmentShop>(); }

Scene* CEquipmentShop::scene() {
    Scene* scene = Scene::create();
    if (CEquipmentShop* layer = create()) scene->addChild(layer);
    return scene;
}

ShopScreen::Look CEquipmentShop::look() const {
    Look l;
    l.own = kChest;
    l.pageMarker = true;
    return l;
}

PagedGrid::Layout CEquipmentShop::cardLayout() const { return shoplayout::fourToAPage(); }

CEquipmentMerchandise* CEquipmentShop::card(size_t k) const {
    return k < m_cards.size() ? static_cast<CEquipmentMerchandise*>(m_cards[k]) : nullptr;
}

void CEquipmentShop::buildCards(const std::vector<const Json::Value*>& records) {
    for (const Json::Value* record : records) {
        // Fresh for each record, so a missing member does not take the previous record's value.
        int id = 0;
        int price = 0;
        std::string title;
        std::string description;
        gemscreen::numberMember(*record, "id", id);
        gemscreen::numberMember(*record, "price", price);
        gemscreen::textMember(*record, "title", title);
        gemscreen::textMember(*record, "description", description);
        addCard(CEquipmentMerchandise::CreateMerchandise(id, title, price, description));
    }
}

void CEquipmentShop::tap(const Point& point) { m_iSelected = cardAt(point); }

void CEquipmentShop::frameStep() {
    // Redrawn only on a change: a drop from 500 to 400 costs one showValue call, and later frames
    // return here.
    if (g_iYuanBao == m_iShownIngots) return;
    m_iShownIngots = g_iYuanBao;
    showValue(2, g_iYuanBao);
}
