/*
 * Runs a popup that uses or buys one consumable, depending on its mode. createInfomation builds
 * the parts hidden, updateInfomation fills and shows them, and a button tap sends a request and
 * hides them again before the reply is back. The price travels with the request in m_pending, so
 * the reply is charged correctly even if another item has been shown since. m_bDone turns true
 * when the server confirms and is reset when the next item is shown.
 */
#include "game/items/popups/CConsumableInformation.h"

#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/model/ItemArt.h"
#include "game/items/model/ItemKinds.h"
#include "game/items/popups/PopupSupport.h"

using namespace engine;

namespace {

// Reply ids, as readEnvelope reads them, that tell onRequestCompleted which of the two requests
// succeeded.
constexpr int kUseReply = 36;
constexpr int kBuyReply = 42;

// The key that opens a chest, its count and the message when none is held;
// null for a consumable that is not a chest.
struct ChestKey {
    int chest;
    // Points at the global itself, so each check sees the current number of keys although the
    // table is built once.
    int* count;
    const char* missing;
};

const ChestKey* chestKey(int id) {
    static const ChestKey kKeys[] = {
        {itemkinds::kGoldChest, &g_iGoldKey, "需要金钥匙"},
        {itemkinds::kSilverChest, &g_iSilverKey, "需要银钥匙"},
        {itemkinds::kCopperChest, &g_iIronKey, "需要铜钥匙"},
        {itemkinds::kWoodChest, &g_iWoodKey, "需要木钥匙"},
    };
    for (const ChestKey& key : kKeys) {
        if (key.chest == id) return &key;
    }
    return nullptr;
}

}  // namespace

CConsumableInformation* CConsumableInformation::create() { return createWithInit<CConsumableInformation>(); }

// Types 1 to 4 and those from 8 up can be used; 5, 6, 7 and anything below 1 cannot.
bool CConsumableInformation::usableType(int type) { return type >= 1 && type != 5 && type != 6 && type != 7; }

// Call this before updateInfomation. The button's pictures and handler are chosen here, so
// changing m_iMode later would not switch them.
int CConsumableInformation::createInfomation(int mode) {
    m_iMode = mode;
    m_pBackground = itemart::sprite("TanChuKuang_DaoJu_Di.png");
    if (m_pBackground) {
        m_pBackground->setAnchorPoint(Point(0, 0));
        m_pBackground->setVisible(false);
        addChild(m_pBackground, 12);
    }
    m_pTitle = LabelTTF::create("", "Arial-BoldMT", 20, Size(192, 24), TextHAlignment::LEFT);
    m_pTitle->setPosition(Point(116, 244));
    addChild(m_pTitle, 18);
    m_pDescription = LabelTTF::create("", "Arial-BoldMT", 20, Size(220, 125), TextHAlignment::LEFT);
    m_pDescription->setPosition(Point(130, 146));
    addChild(m_pDescription, 18);

    const bool buy = mode == kModeBuy;
    const std::string normal = buy ? "GouMai_button.png" : "ShiYong_button.png";
    const std::string pressed = buy ? "GouMai_button_click.png" : "ShiYong_button_click.png";
    RubbishBin::getInstance()->addTexturePathToBin(normal);
    RubbishBin::getInstance()->addTexturePathToBin(pressed);
    m_pButton = MenuItemImage::create(
        normal, pressed, this,
        buy ? menu_selector(CConsumableInformation::purchaseItem) : menu_selector(CConsumableInformation::useItem));
    m_pMenu = Menu::create();
    m_pMenu->setPosition(Point(0, 0));
    if (m_pButton) {
        m_pButton->setPosition(Point(126, 66));
        m_pButton->setVisible(false);
        itemart::fitWindow(m_pButton);
        m_pMenu->addChild(m_pButton);
    }
    addChild(m_pMenu, 18);
    return 1;
}

void CConsumableInformation::updateInfomation(int type, int id, int count, const std::string& title,
                                              const std::string& description, int price) {
    m_bDone = false;
    if (m_pBackground) m_pBackground->setVisible(true);
    m_iType = type;
    m_iId = id;
    m_iCount = count;
    m_iPrice = price;
    if (m_pTitle) m_pTitle->setString(title);
    if (m_pDescription) m_pDescription->setString(description);
    // Buy mode shows the button for every type, use mode for usable types, and any other mode not
    // at all.
    if (m_pButton) m_pButton->setVisible(m_iMode == kModeBuy || (m_iMode == kModeUse && usableType(type)));
}

// Clears the view alone. The item's id and price and the pending requests stay, so a reply that
// comes later still finds its price.
void CConsumableInformation::clean() {
    if (m_pBackground) m_pBackground->setVisible(false);
    if (m_pButton) m_pButton->setVisible(false);
    if (m_pTitle) m_pTitle->setString("");
    if (m_pDescription) m_pDescription->setString("");
}

// Each position set through this class is first clamped for a small panel.
void CConsumableInformation::setPosition(const Point& point) { Layer::setPosition(itempopup::clampSmallPanel(point)); }

void CConsumableInformation::useItem(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    if (const ChestKey* key = chestKey(m_iId)) {
        // A chest without its key ends here and no request goes out. The key count is only read,
        // since the item bag keeps it up to date.
        if (*key->count <= 0) {
            itempopup::showMessage(key->missing);
            clean();
            return;
        }
    }
    m_messages.clear();
    // Using an item costs no ingots, so 0 is remembered as the price.
    m_pending.send(itempopup::requestPath("/?ct=edit&ac=special&usersn=%s&id=%d", m_iId), this,
                   httpresponse_selector(CConsumableInformation::onRequestCompleted), "td", 0);
    clean();
}

void CConsumableInformation::purchaseItem(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // With too few ingots nothing is sent, and the popup stays filled because clean() is not
    // reached.
    if (itempopup::warnTooFewIngots(m_iPrice, nullptr, this)) return;
    m_pending.send(itempopup::requestPath("/?ct=shop&ac=buy_special&usersn=%s&id=%d", m_iId), this,
                   httpresponse_selector(CConsumableInformation::onRequestCompleted), "td", m_iPrice);
    clean();
}

void CConsumableInformation::action(int /*button*/) { itempopup::openGoldShop(); }

void CConsumableInformation::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    int price = 0;
    // Taken before any early return, so a failed reply uses up its entry too. Otherwise the entry
    // would stay behind and be handed to the next reply for the same URL.
    m_pending.take(response, price);
    const char* text = HttpPost::getResponseString(response);
    if (!text) return;
    m_response = text;
    Json::Value root;
    int code = 0;
    int id = 0;
    if (!HttpPost::readEnvelope(text, root, code, id)) return;
    // Handled before the general error branch, so the daily limit gets its own message; m_bDone
    // stays false.
    if (code == 452) {
        itempopup::showMessage("当天使用次数已达上限");
        return;
    }
    if (code != 200) {
        HttpPost::processError(id, code);
        return;
    }
    switch (id) {
    case kUseReply: m_bDone = true; break;
    case kBuyReply:
        m_bDone = true;
        // The ingots go down only after the server has confirmed the purchase: a price of 30 adds
        // -30. Widening before the minus sign keeps the negation from overflowing for any int.
        itempopup::addClamped(g_iYuanBao, -static_cast<long long>(price));
        break;
    default: log("http unexpected id: %d", id); break;
    }
}
