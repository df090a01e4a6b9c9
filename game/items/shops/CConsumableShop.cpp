/*
 * Fills a paged grid with item cards and sells them through one shared pop-up. buildCards turns
 * each record into a card, and a tap hands the chosen card's data to the pop-up and places it
 * beside the card. frameStep polls the pop-up for a finished purchase and passes it on to
 * purchaseDone.
 */
#include "game/items/shops/CConsumableShop.h"

#include "engine/scene/Scene.h"
#include "game/core/records/JsonField.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/popups/CConsumableInformation.h"
#include "game/items/shops/CConsumableMerchandise.h"
#include "game/items/shops/ShopLayouts.h"

using namespace engine;

CConsumableShop* CConsumableShop::create() { return createWithInit<CConsumableShop>(); }

Scene* CConsumableShop::scene() {
    Scene* scene = Scene::create();
    // If the layer cannot be created, the scene is returned empty, not null.
    if (CConsumableShop* layer = create()) scene->addChild(layer);
    return scene;
}

ShopScreen::Look CConsumableShop::look() const {
    Look l;
    l.own = kItem;
    l.highlight = "Click.png";
    l.highlightAt = Point(0, 1920);
    l.highlightZ = 23;
    l.highlightBack = 0.2f;
    return l;
}

PagedGrid::Layout CConsumableShop::cardLayout() const { return shoplayout::nineToAPage(); }

CConsumableMerchandise* CConsumableShop::card(size_t k) const {
    return k < m_cards.size() ? static_cast<CConsumableMerchandise*>(m_cards[k]) : nullptr;
}

void CConsumableShop::buildCards(const std::vector<const Json::Value*>& records) {
    for (const Json::Value* record : records) {
        // Declared inside the loop, so a member that one record lacks cannot carry over from the
        // record before.
        int id = 0;
        int price = 0;
        std::string title;
        std::string description;
        gemscreen::numberMember(*record, "id", id);
        gemscreen::numberMember(*record, "price", price);
        gemscreen::textMember(*record, "title", title);
        gemscreen::textMember(*record, "description", description);
        addCard(CConsumableMerchandise::CreateMerchandise(id, title, description, price));
    }
}

void CConsumableShop::makePopUp() {
    m_pPopUp = CConsumableInformation::create();
    if (!m_pPopUp) return;
    m_pPopUp->createInfomation(CConsumableInformation::kModeBuy);
    m_pPopUp->clean();
    addChild(m_pPopUp, 30);
}

void CConsumableShop::touchBegan() {
    m_iSelected = -1;
    if (m_pPopUp) m_pPopUp->clean();
}

void CConsumableShop::tap(const Point& point) {
    const int k = cardAt(point);
    if (k < 0 || !m_pPopUp) return;
    const CConsumableMerchandise* chosen = card(static_cast<size_t>(k));
    m_pPopUp->updateInfomation(1, chosen->m_id, 1, chosen->m_title, chosen->m_description, chosen->m_price);
    highlight(k);
    m_pPopUp->setPosition(shoplayout::popUpBeside(chosen->getPosition()));
}

void CConsumableShop::frameStep() {
    // While m_iState is not 0 the done flag stays set, so the purchase is handled on a later
    // frame, not lost.
    if (!m_pPopUp || !m_pPopUp->isDone() || m_iState != 0) return;
    // Reset before purchaseDone, so one purchase is reported once.
    m_pPopUp->setDone(false);
    m_pPopUp->clean();
    purchaseDone();
}
