/*
 * Draws a recharge package and starts its payment. The button leads through purchaseItem to
 * purchaseThrough, which first asks the tap guard and then takes the first route that applies:
 * test request, pp, app store, 360. The card waits for no result: the requests it sends itself
 * have no handler, and nothing here changes the ingot balance. The guard's state belongs to the
 * card, so a tap on one package does not hold up another.
 */
#include "game/items/shops/CGoldMerchandise.h"

#include <climits>
#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/channel/IAPController.h"
#include "game/core/channel/Q360SDKController.h"
#include "game/core/channel/ppSKDController.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/shops/ShopCardParts.h"

using namespace engine;

namespace {

int clampToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void sendWithoutHandler(const std::string& path) {
    if (path.empty()) {
        log("recharge: request does not fit, not sent");
        return;
    }
    HttpPost::getInstance()->send(path.c_str(), nullptr, nullptr, "td");
}

}  // namespace

// Copies the globals at the moment of the call; purchaseItem calls it on each tap, so a changed
// flag counts from the next tap.
CGoldMerchandise::Channel CGoldMerchandise::Channel::ofBuild() {
    Channel channel;
    channel.pp = g_bPPVersion;
    channel.appStore = g_bAppStore;
    channel.mm = g_bMMVersion;
    channel.q360 = g_b360Version;
    return channel;
}

CGoldMerchandise* CGoldMerchandise::CreateMerchandise(int id, const std::string& title, const std::string& priceText,
                                                      int cost, int gain, int extra) {
    CGoldMerchandise* card = createWithInit<CGoldMerchandise>();
    if (!card) return nullptr;
    card->setData(id, title, priceText, cost, gain, extra);
    return card;
}

// Stores the record and also builds the card's nodes. Each call adds a new set of children, so a
// card takes it once, as in CreateMerchandise.
void CGoldMerchandise::setData(int id, const std::string& title, const std::string& priceText, int cost, int gain,
                               int extra) {
    m_id = id;
    m_title = title;
    m_priceText = priceText;
    m_cost = cost;
    m_gain = gain;
    m_extra = extra;
    setContentSize(Size(224, 374));
    setAnchorPoint(Point(0, 0));

    // An extra of 0 or less leaves m_pExtra null and uses the plain frame.
    if (extra >= 1) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", extra);
        m_pExtra = gemscreen::addLabel(this, text, 20, Point(82, 130), 0);
        if (m_pExtra) m_pExtra->setColor(Color3B(255, 255, 0));
        m_pFrame = gemscreen::addArt(this, "ShangCheng_ChongZhi_Kuang_Extra.png", Point(0, 0), 0, true);
    } else {
        m_pFrame = gemscreen::addArt(this, "ShangCheng_ChongZhi_Kuang.png", Point(0, 0), 0, true);
    }
    gemscreen::addArt(this, "icon_gold_1000.png", Point(111, 284), 0);
    if (LabelTTF* name = gemscreen::addLabel(this, m_title, 24, Point(111, 356), 0))
        name->setColor(Color3B(255, 150, 0));
    gemscreen::addLabel(this, m_priceText, 20, Point(90, 215), 0);
    gemscreen::addLabel(this, std::to_string(cost), 20, Point(146, 215), 0);
    gemscreen::addButton(this, "GouMai_button_S.png", "GouMai_button_click_S.png", this,
                         menu_selector(CGoldMerchandise::purchaseItem), Point(111, 47), 0);
}

std::string CGoldMerchandise::productCode(int cost) {
    char code[32];
    // A cost of 6 gives AMBT_6yuan. The longest int takes 11 characters, which makes 20 and the
    // terminator, within the 32.
    std::snprintf(code, sizeof code, "AMBT_%dyuan", cost);
    return code;
}

uint32_t CGoldMerchandise::tapClock() { return static_cast<uint32_t>(Clock::timeOfDayMillis()); }

bool CGoldMerchandise::acceptTap() {
    // With the last tap at 4294966796 and now at 500, the difference is 1000, so the tap is
    // refused.
    const uint32_t now = tapClock();
    // The difference is taken modulo 2^32, so the guard holds across the
    // count wrapping to 0.
    if (m_bTapped && static_cast<uint32_t>(now - m_lastTap) < kTapGuardMillis) return false;
    // The flag lets the first tap through even when the count is below 2000. Only an accepted tap
    // moves the time, so refused taps do not extend the wait.
    m_bTapped = true;
    m_lastTap = now;
    return true;
}

void CGoldMerchandise::purchaseItem(Ref* /*sender*/) { purchaseThrough(Channel::ofBuild()); }

bool CGoldMerchandise::purchaseThrough(const Channel& channel) {
    if (!acceptTap()) return false;
    DDPlayMusic::getIntance()->playMenuMusic(4);

    if (g_bTestVersion) {
        sendWithoutHandler(gemscreen::path("/?ct=test&ac=recharge&usersn=%s"));
        return true;
    }
    if (channel.pp) {
        // The sum is made in 64 bits and then clamped: 2147483647 plus 1 is passed as 2147483647,
        // not as a negative number.
        ppSKDController::sharedInstance()->buy(m_cost, clampToInt(static_cast<long long>(m_gain) + m_extra));
        return true;
    }
    if (channel.appStore) {
        const std::string usersn = CConnectServer::sharedConnectServer()->loginRecord().usersn;
        IAPController::sharedInstance()->buy(m_cost, usersn.c_str(), productCode(m_cost).c_str());
        return true;
    }
    // The mm flag blocks this branch even when q360 is set.
    if (!channel.mm && channel.q360) {
        char name[32];
        char ingots[16];
        char price[24];
        std::snprintf(name, sizeof name, "%d 元宝", m_gain);
        std::snprintf(ingots, sizeof ingots, "%d", m_gain);
        // Widened first, as an int would overflow from a cost of 21474837 on; a cost of 6 becomes
        // "600".
        std::snprintf(price, sizeof price, "%lld", static_cast<long long>(m_cost) * 100);
        // Without the product the channel cannot take the order: no payment
        // is asked for.
        if (!Q360SDKController::getInstance()->setProductInfo(name, ingots, price, "100")) {
            log("recharge: the channel took no product, no payment");
            return false;
        }
        sendWithoutHandler(gemscreen::path("/p360.php?ac=pay&usersn=%s"));
        return true;
    }
    return true;
}
