/*
 * Carries one gift from display to purchase. CreateMerchandise fills the card through setData, a
 * tap on the button runs the level and ingot checks, and the request goes out with the price of
 * that moment. The reply handler turns refusals away first, then settles the balances, and posts
 * the notification last. The ingot check reads the same global that a successful reply writes.
 */
#include "game/items/shops/VIPMerchandise.h"

#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/popups/PopupSupport.h"
#include "game/items/shops/ShopCardParts.h"
#include "game/ui/dialogs/DDWarningMenu.h"

using namespace engine;

namespace {
constexpr int kBuyReply = 55;
// These two refusals get texts of their own; other codes that are not 200 go to
// HttpPost::processError.
constexpr int kLevelTooLow = 450;
constexpr int kBoughtBefore = 451;

void warn(const char* text) { DDWarningMenu::showOn(Director::getInstance()->getRunningScene(), text, 320); }
}  // namespace

VIPMerchandise* VIPMerchandise::CreateMerchandise(int id, const std::string& title, int price,
                                                  const std::string& description) {
    VIPMerchandise* card = createWithInit<VIPMerchandise>();
    if (!card) return nullptr;
    card->setData(id, title, price, description);
    return card;
}

// Each call runs the builders on this layer anew, so CreateMerchandise calls it once per card.
void VIPMerchandise::setData(int id, const std::string& title, int price, const std::string& description) {
    m_id = id;
    m_title = title;
    m_price = price;
    m_description = description;
    m_pBuy = shopcard::buildTall(this, "icon_gift_1001.png", m_title, m_price, this,
                                 menu_selector(VIPMerchandise::purchaseItem));
    // In a description "#" marks a line break, so "a#b" is shown on two lines.
    shopcard::addDescription(this, m_replace(m_description, "#", "\n", -1), 18, true);
}

std::string VIPMerchandise::m_replace(const std::string& text, const std::string& from, const std::string& to,
                                      int count) {
    if (from.empty()) return text;
    std::string out;
    size_t at = 0;
    // The search resumes behind each match and never looks at inserted text, so a `to` that
    // contains `from` cannot loop. With "a#b#c", "#", "-" and a count of 1, "a-" is built first
    // and the tail "b#c" is appended after the loop.
    for (int done = 0; count < 0 || done < count; ++done) {
        const size_t found = text.find(from, at);
        if (found == std::string::npos) break;
        out.append(text, at, found - at);
        out += to;
        at = found + from.size();
    }
    out.append(text, at, std::string::npos);
    return out;
}

void VIPMerchandise::purchaseItem(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // Gift 3 is refused at level 2 and goes on at level 3.
    if (g_iVIPLevel < m_id) {
        warn("VIP等级不足");
        return;
    }
    if (g_iYuanBao < m_price) {
        warn("元宝不足，请充值");
        return;
    }
    // The price travels with the request, so the reply can charge what was asked then.
    m_pending.send(shopcard::path("/?ct=shop&ac=gift_buy&id=%d&usersn=%s", m_id, true), this,
                   httpresponse_selector(VIPMerchandise::onRequestCompleted), "td", m_price);
}

void VIPMerchandise::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    int price = m_price;
    // Done before the early returns, so a refused or unreadable reply passes through it too.
    m_pending.take(response, price);
    Json::Value root;
    int code = 0;
    int id = 0;
    if (!HttpPost::readEnvelope(HttpPost::getResponseString(response), root, code, id)) return;
    if (code == kLevelTooLow) {
        itempopup::showMessage("VIP等级不足");
        return;
    }
    if (code == kBoughtBefore) {
        itempopup::showMessage("已购买过此VIP礼包");
        return;
    }
    if (code != 200) {
        HttpPost::processError(id, code);
        return;
    }
    // A 200 reply with another id is only logged; no balance changes.
    if (id != kBuyReply) {
        log("http unexpected id: %d", id);
        return;
    }
    // "money" is the ingot balance after the purchase, "knife" the knife
    // coins; without "money" the price is taken off the ingots.
    const Json::Value* data = HttpPost::dataObject(root);
    int money = 0;
    if (data && gemscreen::numberMember(*data, "money", money)) {
        g_iYuanBao = money;
    } else {
        // Widened before the minus sign, so negating cannot overflow an int.
        itempopup::addClamped(g_iYuanBao, -static_cast<long long>(price));
    }
    int knife = 0;
    if (data && gemscreen::numberMember(*data, "knife", knife)) g_iDaoBi = knife;
    itempopup::showMessage("购买成功，请在仓库查收");
    // The shop takes this card away when it hears the notification.
    RefPtr<VIPMerchandise> keep(this);
    // Comes after the balances are written, so listeners see the new ones. The reference in keep
    // lasts to the end of this method, so the card outlives its own removal.
    NotificationCenter::getInstance()->postNotification(kPurchased, Integer::create(m_id));
}
