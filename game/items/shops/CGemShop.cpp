/*
 * Shows gem records as a paged grid of cards and sells them through a single pop-up that is reused
 * from card to card. A tap that hits a card loads its id, kind, quality and price into the pop-up,
 * highlights the card and moves the pop-up beside it. frameStep then checks whether the pop-up
 * reports a finished purchase.
 */
#include "game/items/shops/CGemShop.h"

#include "engine/scene/Scene.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/popups/CGemInformation.h"
#include "game/items/shops/CGemMerchandise.h"
#include "game/items/shops/ShopLayouts.h"

using namespace engine;

CGemShop* CGemShop::create() { return createWithInit<CGemShop>(); }

Scene* CGemShop::scene() {
    Scene* scene = Scene::create();
    if (CGemShop* layer = create()) scene->addChild(layer);
    return scene;
}

ShopScreen::Look CGemShop::look() const {
    Look l;
    l.own = kGem;
    l.highlight = "Click.png";
    l.highlightAt = Point(0, 960);
    l.highlightZ = 19;
    l.highlightBack = 0.4f;
    return l;
}

PagedGrid::Layout CGemShop::cardLayout() const { return shoplayout::nineToAPage(); }

CGemMerchandise* CGemShop::card(size_t k) const {
    // The cast relies on buildCards putting nothing but gem cards into m_cards.
    return k < m_cards.size() ? static_cast<CGemMerchandise*>(m_cards[k]) : nullptr;
}

void CGemShop::buildCards(const std::vector<const Json::Value*>& records) {
    for (const Json::Value* record : records) {
        int id = 0;
        int kind = 0;
        int quality = 0;
        int price = 0;
        std::string title;
        gemscreen::numberMember(*record, "id", id);
        gemscreen::numberMember(*record, "typeid", kind);
        gemscreen::numberMember(*record, "lv", quality);
        gemscreen::numberMember(*record, "price", price);
        gemscreen::textMember(*record, "title", title);
        addCard(CGemMerchandise::CreateMerchandise(id, kind, quality, title, price));
    }
}

void CGemShop::makePopUp() {
    m_pPopUp = CGemInformation::create();
    if (!m_pPopUp) return;
    m_pPopUp->createInfomation(CGemInformation::kModeBuy);
    m_pPopUp->clean();
    addChild(m_pPopUp, 30);
}

void CGemShop::touchBegan() {
    m_iSelected = -1;
    if (m_pPopUp) m_pPopUp->clean();
}

void CGemShop::tap(const Point& point) {
    const int k = cardAt(point);
    // A miss gives a negative index and has to stop here, as the cast to size_t below would turn
    // -1 into a huge index.
    if (k < 0 || !m_pPopUp) return;
    const CGemMerchandise* chosen = card(static_cast<size_t>(k));
    m_pPopUp->updateInfomation(chosen->m_id, chosen->m_kind, chosen->m_quality, chosen->m_price);
    highlight(k);
    m_pPopUp->setPosition(shoplayout::popUpBeside(chosen->getPosition()));
}

void CGemShop::frameStep() {
    // A purchase finished while m_iState is not 0 keeps its flag and waits for a later frame.
    if (!m_pPopUp || !m_pPopUp->isDone() || m_iState != 0) return;
    m_pPopUp->setDone(false);
    m_pPopUp->clean();
    purchaseDone();
}
