/*
 * Fills a small gem panel from the gem table and, in buy mode, sells the gem it describes.
 * createInfomation builds the parts once with nothing showing, updateInfomation fills them for a
 * tap and clean blanks them again. A purchase compares the price with the ingots, sends the
 * request and clears the panel; an accepted reply later raises the done flag and takes the price
 * off g_iYuanBao.
 */
#include "game/items/popups/CGemInformation.h"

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

constexpr int kBuyReply = 40;

// The label starts empty with a fixed, left-aligned box, so later calls only swap its text.
// Z-order 18 puts it above the background at 12.
LabelTTF* panelLabel(Node* parent, const Size& box, const Point& at) {
    LabelTTF* label = LabelTTF::create("", "Arial-BoldMT", 20, box, TextHAlignment::LEFT);
    label->setPosition(at);
    parent->addChild(label, 18);
    return label;
}

}  // namespace

CGemInformation* CGemInformation::create() { return createWithInit<CGemInformation>(); }

CGemInformation::~CGemInformation() { itemdb::close(&m_db); }

// Must run once before the first updateInfomation, which writes to the labels without a null
// check; a second call would add a second set of nodes.
int CGemInformation::createInfomation(int mode) {
    m_iMode = mode;
    itemdb::open(&m_db);
    m_pBackground = itemart::sprite("TanChuKuang_BaoShi_Di.png");
    if (m_pBackground) {
        m_pBackground->setAnchorPoint(Point(0, 0));
        m_pBackground->setVisible(false);
        addChild(m_pBackground, 12);
    }
    m_pTitle = panelLabel(this, Size(200, 24), Point(120, 244));
    m_pDescription = panelLabel(this, Size(220, 125), Point(130, 155));
    m_pStat = panelLabel(this, Size(200, 125), Point(120, 126));
    m_pValue = panelLabel(this, Size(200, 125), Point(180, 126));
    m_pMenu = Menu::create();
    m_pMenu->setPosition(Point(0, 0));
    if (mode == kModeBuy) {
        RubbishBin::getInstance()->addTexturePathToBin("GouMai_button.png");
        RubbishBin::getInstance()->addTexturePathToBin("GouMai_button_click.png");
        m_pButton = MenuItemImage::create("GouMai_button.png", "GouMai_button_click.png", this,
                                          menu_selector(CGemInformation::PurchaseItem));
        if (m_pButton) {
            m_pButton->setPosition(Point(126, 66));
            m_pButton->setVisible(false);
            itemart::fitWindow(m_pButton);
            m_pMenu->addChild(m_pButton);
        }
    }
    addChild(m_pMenu, 18);
    return 1;
}

void CGemInformation::updateInfomation(int shopId, int kind, int quality, int price) {
    // Lowered for each new gem, so a purchase finished earlier is not taken for one of this gem.
    m_bDone = false;
    m_iShopId = shopId;
    m_iPrice = price;
    m_row = itemdb::gem(m_db, kind, quality);
    if (m_pBackground) m_pBackground->setVisible(true);
    m_pTitle->setString(m_row.name);
    m_pDescription->setString(m_row.description);
    const itemkinds::GemKind* gem = itemkinds::gemKind(kind);
    // A kind without a GemKind entry leaves both stat labels empty, while name and description
    // still come from the row.
    m_pStat->setString(gem ? gem->caption : "");
    m_pValue->setString(gem ? itemkinds::gemBonusText(kind, m_row.bonusText) : "");
    if (m_pButton) m_pButton->setVisible(m_iMode != kModeNoButton);
}

void CGemInformation::clean() {
    if (m_pBackground) m_pBackground->setVisible(false);
    if (m_pButton) m_pButton->setVisible(false);
    for (LabelTTF* label : {m_pTitle, m_pDescription, m_pStat, m_pValue}) {
        if (label) label->setString("");
    }
}

// Each move is clamped, for example (820, 120) becomes (700, 150).
void CGemInformation::setPosition(const Point& point) { Layer::setPosition(itempopup::clampSmallPanel(point)); }

void CGemInformation::PurchaseItem(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    if (itempopup::warnTooFewIngots(m_iPrice, nullptr, this)) return;
    // The price goes along with the request because another tap may overwrite m_iPrice before the
    // answer arrives.
    m_pending.send(itempopup::requestPath("/?ct=shop&ac=buy_stone&usersn=%s&id=%d", m_iShopId), this,
                   httpresponse_selector(CGemInformation::onRequestCompleted), "td", m_iPrice);
    clean();
}

void CGemInformation::action(int /*button*/) { itempopup::openGoldShop(); }

void CGemInformation::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    // Starts at 0, so the balance stays as it is if take supplies no price.
    int price = 0;
    m_pending.take(response, price);
    Json::Value root;
    if (!HttpPost::readOkReply(HttpPost::getResponseString(response), kBuyReply, root)) return;
    m_bDone = true;
    // With 500 ingots and a price of 120 the delta is -120 and 380 remain; the price is widened
    // before it is negated, so the sign change cannot overflow.
    itempopup::addClamped(g_iYuanBao, -static_cast<long long>(price));
}
