/*
 * Builds a fixed set of labels and sprites once and then overwrites them for whichever piece is to
 * be shown. createInfomation has to come first, because updateInfomation writes to most labels
 * without a null test and showSocket reads the database handle and the socket picture maps filled
 * there. Each refill runs clean, then the texts, then showSocket for three sockets, and turns the
 * panel visible last. The id, name and ingot price stored by the refill feed the sale and purchase
 * requests. Their replies come back through onRequestCompleted, which raises a flag and changes
 * the global coin or ingot balance.
 */
#include "game/items/equipment/CEquipmentInfomation.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/director/NotificationCenter.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/model/ItemArt.h"
#include "game/items/model/ItemDatabase.h"
#include "game/items/model/ItemKinds.h"
#include "game/items/model/widgets/CGem.h"
#include "game/items/popups/PopupSupport.h"
#include "game/ui/dialogs/myPopUpMenu.h"

using namespace engine;

namespace {

// The background and icon sit at 12, the texts, socket pictures and button at 18, so the art
// cannot cover the writing whatever the order of adding.
constexpr int kBackZ = 12;
constexpr int kFrontZ = 18;
// The reply ids that onRequestCompleted tells apart; the id comes from the reply itself, not from
// the request.
constexpr int kSaleReply = 34;
constexpr int kBuyReply = 38;

const Color3B kNameColor(86, 197, 254);
const Color3B kGrey(140, 140, 140);
const Color3B kYellow(255, 255, 0);

struct ModeButton {
    const char* normal;
    const char* pressed;
    SEL_MenuHandler handler;
};

// Returns null for a mode outside 0 to 3, and createInfomation then builds no menu, leaving
// m_pButton and m_pMenu null.
const ModeButton* modeButton(int mode) {
    // Indexed by the mode, so the rows must keep the order of the mode enum in the header: equip,
    // sell, buy, unequip.
    static const ModeButton kButtons[] = {
        {"ZhuangBei_button.png", "ZhuangBei_button_click.png", menu_selector(CEquipmentInfomation::equipItem)},
        {"MaiChu_button.png", "MaiChu_button_click.png", menu_selector(CEquipmentInfomation::popupMenu)},
        {"GouMai_button.png", "GouMai_button_click.png", menu_selector(CEquipmentInfomation::purchaseItem)},
        {"XieXia_button.png", "XieXia_button_click.png", menu_selector(CEquipmentInfomation::unEquipmentItem)},
    };
    return mode >= 0 && mode < 4 ? &kButtons[mode] : nullptr;
}

// The pattern must take exactly one int. The result is cut to 63 bytes, which counts the bytes of
// Chinese text and not its characters.
std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

// The heights step by 32 and must match those of the socket labels made in createInfomation, or
// the picture and text of a socket drift apart.
const Point CEquipmentInfomation::kSocketPicturePositions[3] = {Point(-100, -44), Point(-100, -76), Point(-100, -108)};

CEquipmentInfomation* CEquipmentInfomation::create() { return createWithInit<CEquipmentInfomation>(); }

CEquipmentInfomation::~CEquipmentInfomation() {
    // Taken by reference so that the null is written into the array itself. The reference released
    // here is the one from the new in showSocket.
    for (CGem*& gem : m_pSocketGem) {
        if (gem) gem->release();
        gem = nullptr;
    }
    itemdb::close(&m_db);
}

// The label starts empty and left-aligned. The returned pointer is a plain one: the label is kept
// by being a child of the panel.
LabelTTF* CEquipmentInfomation::addLabel(float size, const Size& box, const Point& at) {
    LabelTTF* label = LabelTTF::create("", "Arial-BoldMT", size, box, TextHAlignment::LEFT);
    label->setPosition(at);
    addChild(label, kFrontZ);
    return label;
}

// Meant for one call per panel, since each call adds a whole new set of children. The result is 1
// even if pictures could not be made; those members stay null.
int CEquipmentInfomation::createInfomation(int mode) {
    m_iMode = mode;
    setContentSize(Size(252, 392));
    // Stays open for the life of the panel, as showSocket looks up gem rows on each refill; the
    // destructor closes it.
    itemdb::open(&m_db);

    m_pBackground = itemart::sprite("TanChuKuang_DuiBi_Di.png");
    if (m_pBackground) {
        m_pBackground->setScale(m_pBackground->getScale() * 2.0f);
        addChild(m_pBackground, kBackZ);
    }
    m_pIcon = itemart::sprite("DaoJuKuang.png");
    if (m_pIcon) {
        m_pIcon->setPosition(Point(-70, 100));
        addChild(m_pIcon, kBackZ);
    }

    m_pName = addLabel(24, Size(220, 28), Point(0, 170));
    m_pName->setColor(kNameColor);
    // Same box and position as the name but right-aligned, so that name and type share one line
    // from opposite ends.
    m_pType = LabelTTF::create("", "Arial-BoldMT", 20, Size(220, 24), TextHAlignment::RIGHT);
    m_pType->setPosition(Point(0, 170));
    m_pType->setColor(kGrey);
    addChild(m_pType, kFrontZ);
    if (Sprite* mark = itemart::sprite("Qiang.png")) {
        mark->setPosition(Point(30, 170));
        addChild(mark, kFrontZ);
    }
    m_pLevel = addLabel(20, Size(94, 24), Point(90, 170));
    m_pLevel->setColor(kYellow);

    m_pStat1Caption = addLabel(20, Size(94, 24), Point(30, 120));
    m_pStat1Value = addLabel(20, Size(94, 24), Point(80, 120));
    m_pStat2Caption = addLabel(20, Size(94, 24), Point(30, 84));
    m_pStat2Value = addLabel(20, Size(94, 24), Point(80, 84));
    for (LabelTTF* label : {m_pStat1Caption, m_pStat1Value, m_pStat2Caption, m_pStat2Value}) label->setColor(kYellow);

    m_pPriceCaption = addLabel(20, Size(), Point(-70, 16));
    m_pPriceCaption->setString("售价");
    m_pPriceCaption->setColor(kGrey);
    m_pPrice = addLabel(20, Size(94, 24), Point(40, 16));
    m_pPrice->setColor(kGrey);

    // Gives y = -44, -76 and -108 for n = 0, 1 and 2, level with kSocketPicturePositions.
    for (int n = 0; n < 3; ++n) m_pSocketLabel[n] = addLabel(20, Size(180, 24), Point(20, -44 - 32.0f * n));

    // Both maps are keyed by the gem kind and not by the loop index, because showSocket has just
    // the kind at hand.
    for (int i = 0; i < itemkinds::kGemKindCount; ++i) {
        const itemkinds::GemKind& gem = itemkinds::gemKindAt(i);
        m_emptySocketNames[gem.kind] = gem.emptySocket;
        m_emptySocketTextures[gem.kind] = itemart::texture(gem.emptySocket);
    }

    if (const ModeButton* button = modeButton(mode)) {
        RubbishBin::getInstance()->addTexturePathToBin(button->normal);
        RubbishBin::getInstance()->addTexturePathToBin(button->pressed);
        m_pButton = MenuItemImage::create(button->normal, button->pressed, this, button->handler);
        m_pMenu = Menu::create();
        // With the menu at the panel's origin, the button position below reads as panel
        // coordinates.
        m_pMenu->setPosition(Point(0, 0));
        m_pMenu->setTouchPriority(-129);
        if (m_pButton) {
            m_pButton->setPosition(Point(0, -160));
            itemart::fitWindow(m_pButton);
            m_pMenu->addChild(m_pButton);
        }
        addChild(m_pMenu, kFrontZ);
    }
    return 1;
}

// Refills the panel for one piece. A null texture, or a quality or type the tables do not know,
// leaves the icon, name colour or captions of the previous fill in place.
void CEquipmentInfomation::updateInfomation(Texture2D* texture, const std::string& name, int type, int quality,
                                            int /*extra*/, int stat1, int stat2, int price, int level, int socket1Kind,
                                            int socket1Quality, int socket2Kind, int socket2Quality, int socket3Kind,
                                            int socket3Quality, int id, int ingotPrice) {
    m_name = name;
    // Both flags belong to the piece shown before, so they are lowered before the new id is
    // stored.
    m_bSold = false;
    m_bBought = false;
    m_iIngotPrice = ingotPrice;
    // Must run before showSocket, which overwrites the gem and sprite pointers without releasing
    // or detaching what they held.
    clean();

    if (m_pIcon && texture) {
        m_pIcon->setTexture(texture);
        // The rectangle is set to the whole new texture, as item pictures need not share one size.
        m_pIcon->setTextureRect(Rect(Point(0, 0), texture->getContentSize()));
    }
    if (m_pName) {
        m_pName->setString(name);
        Color3B color;
        // The colour is applied just when the lookup succeeds; otherwise the local value holds no
        // meaningful colour.
        if (itemkinds::qualityColor(quality, color)) m_pName->setColor(color);
    }
    m_iType = type;
    if (const itemkinds::ItemType* info = itemkinds::itemType(type)) {
        m_pType->setString(info->caption);
        m_pStat1Caption->setString(info->stat1);
        m_pStat2Caption->setString(info->stat2);
    }
    m_pStat1Value->setString(format("+%d", stat1));
    m_pStat2Value->setString(format("+%d", stat2));
    m_pPrice->setString(format("%d刀币", price));
    m_pLevel->setString(format("%d", level));

    showSocket(0, socket1Kind, socket1Quality);
    showSocket(1, socket2Kind, socket2Quality);
    showSocket(2, socket3Kind, socket3Quality);

    // The sale and purchase requests send this id, so it has to match the piece on display.
    m_iId = id;
    setVisible(true);
}

// Fills socket n, which clean must have emptied. A kind of 0 or less leaves it blank, a known kind
// with a quality above 0 shows a set gem, and a known kind with quality 0 or less shows an open
// socket.
void CEquipmentInfomation::showSocket(int n, int kind, int quality) {
    if (kind <= 0) return;
    // A kind the game does not know draws nothing rather than a wrong picture.
    const itemkinds::GemKind* gem = itemkinds::gemKind(kind);
    if (!gem) {
        log("CEquipmentInfomation: socket %d of unknown gem kind %d", n + 1, kind);
        return;
    }
    char text[160];
    if (quality > 0) {
        const itemdb::GemRow row = itemdb::gem(m_db, kind, quality);
        // The panel keeps the reference that new gives and drops it in clean or in the destructor.
        auto* made = new CGem();
        made->Create(m_emptySocketNames[kind], kind, row.name, kind, quality, row.bonus);
        m_pSocketGem[n] = made;
        if (made->m_pSprite) {
            made->m_pSprite->setPosition(kSocketPicturePositions[n]);
            addChild(made->m_pSprite, kFrontZ);
        }
        // The third socket gets a space after the plus sign: a bonus of 12 reads "+12" in the
        // first two and "+ 12" in the last.
        std::snprintf(text, sizeof text, n == 2 ? "%s+ %d" : "%s+%d", row.caption.c_str(), row.bonus);
    } else {
        // An open socket has no quality of its own, so the quality 1 row is read, and just its
        // caption is used.
        const itemdb::GemRow row = itemdb::gem(m_db, kind, 1);
        Texture2D* texture = m_emptySocketTextures[kind];
        // Uses the texture cached by createInfomation and falls back to loading by name when that
        // one is null.
        m_pEmptySocket[n] = texture ? Sprite::createWithTexture(texture) : itemart::sprite(m_emptySocketNames[kind]);
        if (m_pEmptySocket[n]) {
            itemart::fitWindow(m_pEmptySocket[n]);
            m_pEmptySocket[n]->setPosition(kSocketPicturePositions[n]);
            addChild(m_pEmptySocket[n], kFrontZ);
        }
        std::snprintf(text, sizeof text, "可镶嵌%s宝石", row.caption.c_str());
    }
    m_pSocketLabel[n]->setString(text);
}

// A set gem wins over the empty picture. Its sprite may be null, and then null is returned with no
// fallback.
Sprite* CEquipmentInfomation::getSocketPicture(int n) const {
    if (n < 0 || n >= 3) return nullptr;
    if (m_pSocketGem[n]) return m_pSocketGem[n]->m_pSprite;
    return m_pEmptySocket[n];
}

// Works on a panel that has never been filled, since each pointer is tested. The id, name, price
// and other texts are kept.
void CEquipmentInfomation::clean() {
    for (int n = 0; n < 3; ++n) {
        if (m_pSocketGem[n]) {
            // The sprite is reached through the gem, so it has to be detached before the gem is
            // released.
            if (m_pSocketGem[n]->m_pSprite) m_pSocketGem[n]->m_pSprite->removeFromParentAndCleanup(true);
            m_pSocketGem[n]->release();
            m_pSocketGem[n] = nullptr;
        }
        if (m_pEmptySocket[n]) {
            m_pEmptySocket[n]->removeFromParentAndCleanup(true);
            // The parent was what kept this sprite, so the pointer must not outlive the removal.
            m_pEmptySocket[n] = nullptr;
        }
        if (m_pSocketLabel[n]) m_pSocketLabel[n]->setString("");
    }
    setVisible(false);
}

void CEquipmentInfomation::setPosition(const Point& point) {
    // Names Layer's version explicitly; a plain setPosition call here would call itself without
    // end.
    Layer::setPosition(itempopup::clampEquipmentPanel(point));
}

void CEquipmentInfomation::equipItem(Ref* /*sender*/) {
    // The notification does not say which piece is meant; the receiver must know it from its own
    // selection.
    NotificationCenter::getInstance()->postNotification(kEquipNotification);
}

void CEquipmentInfomation::unEquipmentItem(Ref* /*sender*/) {
    NotificationCenter::getInstance()->postNotification(kUnequipNotification);
}

void CEquipmentInfomation::popupMenu(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    myPopUpMenu* box = myPopUpMenu::getInstance();
    box->popUpMenu(this, 2, myPopUpMenu::kKindSellEquipment);
    box->setWarningString(("确定售出" + m_name).c_str());
    // Hidden but not cleaned: the id has to survive until doConfirm sends it.
    setVisible(false);
}

// Sends whatever id the panel holds at the moment of confirming. The 0 fills the price that
// travels with a request, which a sale reply does not use.
void CEquipmentInfomation::doConfirm() {
    m_pending.send(itempopup::requestPath("/?ct=shop&ac=sale_eq&usersn=%s&id=%d", m_iId), this,
                   httpresponse_selector(CEquipmentInfomation::onRequestCompleted), "td", 0);
}

void CEquipmentInfomation::purchaseItem(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // With too few ingots nothing is sent and the panel stays visible; the warning answers through
    // action.
    if (itempopup::warnTooFewIngots(m_iIngotPrice, this, this)) return;
    // The price travels with the request, because a refill before the reply would change
    // m_iIngotPrice.
    m_pending.send(itempopup::requestPath("/?ct=shop&ac=buy_eq&usersn=%s&id=%d", m_iId), this,
                   httpresponse_selector(CEquipmentInfomation::onRequestCompleted), "td", m_iIngotPrice);
    setVisible(false);
}

void CEquipmentInfomation::action(int /*button*/) { itempopup::openGoldShop(); }

void CEquipmentInfomation::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    int ingotPrice = 0;
    // Done ahead of the envelope check, so that replies turned away below are taken as well.
    m_pending.take(response, ingotPrice);
    Json::Value root;
    int id = 0;
    if (!HttpPost::readOkEnvelope(HttpPost::getResponseString(response), root, id)) return;
    switch (id) {
    case kSaleReply: {
        // The knife coins gained, a JSON number.
        int gained = 0;
        const Json::Value* data = JsonField::member(root, "data");
        if (!data || !JsonField::read(*data, gained)) {
            log("CEquipmentInfomation: sale reply without a number of knife coins");
        }
        // Raised even when the reply carries no data; in that case 0 coins are added.
        m_bSold = true;
        itempopup::addClamped(g_iDaoBi, gained);
        break;
    }
    case kBuyReply:
        m_bBought = true;
        // Widened before the sign is changed, so the negation cannot overflow an int. A price of
        // 50 adds -50 to the ingots.
        itempopup::addClamped(g_iYuanBao, -static_cast<long long>(ingotPrice));
        break;
    default: log("http unexpected id: %d", id); break;
    }
}
