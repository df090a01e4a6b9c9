/*
 * Draws a chest card and buys the chest from its own button. purchaseItem checks the balance in
 * g_iYuanBao, then sends the request along with the price of that moment. onRequestCompleted takes
 * that price back and, only after an ok reply, subtracts it from the balance and shows a message.
 */
#include "game/items/shops/CEquipmentMerchandise.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/items/popups/PopupSupport.h"
#include "game/items/shops/ShopCardParts.h"
#include "game/ui/dialogs/DDWarningMenu.h"

using namespace engine;

namespace {
constexpr int kBuyReply = 42;
}

CEquipmentMerchandise* CEquipmentMerchandise::CreateMerchandise(int id, const std::string& title, int price,
                                                                const std::string& description) {
    CEquipmentMerchandise* card = createWithInit<CEquipmentMerchandise>();
    if (!card) return nullptr;
    card->setData(id, title, price, description);
    card->initView();
    return card;
}

void CEquipmentMerchandise::setData(int id, const std::string& title, int price, const std::string& description) {
    m_id = id;
    m_title = title;
    m_price = price;
    m_description = description;
}

void CEquipmentMerchandise::initView() {
    m_pBuy = shopcard::buildTall(this, "icon_consumalbe_" + std::to_string(m_id) + ".png", m_title, m_price, this,
                                 menu_selector(CEquipmentMerchandise::purchaseItem));
    shopcard::addDescription(this, m_description, 20, false);
}

void CEquipmentMerchandise::purchaseItem(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // A balance equal to the price is enough: 100 ingots buy a chest of 100, while 99 bring up the
    // warning and nothing is sent.
    if (g_iYuanBao < m_price) {
        DDWarningMenu::showOn(Director::getInstance()->getRunningScene(), "元宝不足，请充值", 320);
        return;
    }
    m_pending.send(shopcard::path("/?ct=shop&ac=buy_special&usersn=%s&id=%d", m_id), this,
                   httpresponse_selector(CEquipmentMerchandise::onRequestCompleted), "td", m_price);
}

void CEquipmentMerchandise::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    // Starts as the current price, which is used if take does not put the sent one in its place.
    int price = m_price;
    // Done before the reply is checked, so it runs for failed replies too.
    m_pending.take(response, price);
    Json::Value root;
    if (!HttpPost::readOkReply(HttpPost::getResponseString(response), kBuyReply, root)) return;
    // Widened before the negation, which would overflow an int for INT_MIN.
    itempopup::addClamped(g_iYuanBao, -static_cast<long long>(price));
    itempopup::showMessage("购买成功，请在仓库查收");
}
