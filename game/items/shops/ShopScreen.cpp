/*
 * Runs a shop screen from its first frame to the change of scene, leaving look, list and taps to
 * virtual hooks. init draws the fixed parts and schedules GetData, which asks for the list;
 * onRequestCompleted stores the reply and initialize_Inventory turns it into cards and pages.
 * m_cards and m_homes run in parallel: a drag moves the cards alone, while a page turn shifts the
 * homes and sends the cards after them. The tabs respond only while m_bReady is set, from GetData
 * until the screen is left.
 */
#include "game/items/shops/ShopScreen.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/info/CHelpMenu.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/popups/PopupSupport.h"
#include "game/items/shops/CConsumableShop.h"
#include "game/items/shops/CEquipmentShop.h"
#include "game/items/shops/CGemShop.h"
#include "game/items/shops/CVIPShop.h"
#include "game/items/shops/GoldShop.h"
#include "game/items/shops/TimeLimitedShop.h"

using namespace engine;

namespace {

struct TabArt {
    const char* button;
    const char* current;
    float x;
};
// Indexed by Tab, so the entries must stay in the enum's order. The limitations entry has no
// current picture, which addTabs checks before drawing.
const TabArt kTabArt[] = {
    {"tag_Recharge.png", "tag_Recharge_click.png", 70}, {"tag_Gift.png", "tag_Gift_click.png", 202},
    {"tag_Chest.png", "tag_Chest_click.png", 334},      {"tag_Item.png", "tag_Item_click.png", 466},
    {"tag_Gem.png", "tag_Gem_click.png", 598},          {"tag_limitations.png", nullptr, 730},
};

}  // namespace

Layer* ShopScreen::makeShop(Tab tab) {
    switch (tab) {
    case kRecharge: return GoldShop::create();
    case kGift: return CVIPShop::create();
    case kChest: return CEquipmentShop::create();
    case kItem: return CConsumableShop::create();
    case kGem: return CGemShop::create();
    case kLimitations: return TimeLimitedShop::create();
    }
    return nullptr;
}

ShopScreen::~ShopScreen() {
    for (Node* card : m_cards) card->release();
}

bool ShopScreen::init() {
    if (!Layer::init()) return false;
    // The look comes first because initialize_Resource, initialize_UI and the tip below all read
    // m_look, and the grid must stand before a card can get its home. Both hooks are pure virtual
    // here, so the constructor could not call them.
    m_look = look();
    m_grid = PagedGrid(cardLayout());
    // The request waits for the scheduler, so init has finished before a card is added.
    scheduleOnce(schedule_selector(ShopScreen::GetData), 0.0f);
    m_pLoading = gemscreen::addLabel(this, "Loading...", 20, Point(480, 360), 50);

    initialize_Resource();
    initialize_UI();
    makePopUp();

    const float valueX[3] = {268, 458, 650};
    for (int n = 0; n < 3; ++n) {
        m_values[n] =
            LabelTTF::create("", "Arial-BoldMT", 20, Size(200, 24), TextHAlignment::RIGHT, TextVAlignment::CENTER);
        if (!m_values[n]) continue;
        m_values[n]->setPosition(Point(valueX[n], 116));
        addChild(m_values[n], 18);
    }
    // Starts from the present balance, so that a frameStep comparing with it, as GoldShop's does,
    // redraws only after a change.
    m_iShownIngots = g_iYuanBao;
    m_iShownCoins = g_iDaoBi;
    showValue(0, g_iDaoBi);
    showValue(1, g_iShengWang);
    showValue(2, g_iYuanBao);

    if (m_look.tip) {
        m_pTip = gemscreen::addArt(this, "TiShi_GouMai.png", Point(480, 320), 30);
        if (m_pTip) m_pTip->setOpacity(0);
    }
    setTouchEnabled(true);
    schedule(schedule_selector(ShopScreen::step));
    return true;
}

void ShopScreen::initialize_Resource() {
    gemscreen::addArt(this, "ShangCheng_bj.jpg", Point(0, 0), 0, true, 2.0f);
    gemscreen::addArt(this, m_look.overlay, Point(0, 0), 18, true, 2.0f);
    if (m_look.priceBoard) gemscreen::addArt(this, "ShangCheng_BiaoJia.png", Point(480, 117), 18);
    if (m_look.highlight)
        m_pHighlight = gemscreen::addArt(this, m_look.highlight, m_look.highlightAt, m_look.highlightZ, true);
    // The marker must exist before setLastPage runs, which lays dots only when it finds one.
    if (m_look.pageMarker) m_pPageMarker = gemscreen::addArt(this, "FanYe.png", Point(466, 164), 20);
}

void ShopScreen::initialize_UI() {
    gemscreen::addStrip(this, 20);
    addTabs(m_look);
}

void ShopScreen::addTabs(const Look& l) {
    std::vector<TabButton> row = l.tabs;
    // A look without tabs gets the family row: for kRecharge that is five buttons, from the gift
    // tab at x 202 to the limitations tab at 730.
    if (row.empty()) {
        for (int t = kRecharge; t <= kLimitations; ++t)
            if (t != l.own) row.push_back({kTabArt[t].button, kTabArt[t].x, Tab(t)});
    }
    Menu* menu = Menu::create();
    menu->setPosition(Point(0, 0));
    for (const TabButton& tab : row) {
        RubbishBin::getInstance()->addTexturePathToBin(tab.picture);
        SEL_MenuHandler handler = nullptr;
        switch (tab.opens) {
        case kRecharge: handler = menu_selector(ShopScreen::transToGoldShop); break;
        case kGift: handler = menu_selector(ShopScreen::transToGiftShop); break;
        case kChest: handler = menu_selector(ShopScreen::transToEquipmentShopMenu); break;
        case kItem: handler = menu_selector(ShopScreen::transToConsumableShopMenu); break;
        case kGem: handler = menu_selector(ShopScreen::transToGemShopMenu); break;
        case kLimitations: handler = menu_selector(ShopScreen::comingSoon); break;
        }
        MenuItemImage* item = MenuItemImage::create(tab.picture, tab.picture, this, handler);
        if (!item) continue;
        // Anchored at the bottom middle, so tabY is the lower edge and pictures of different
        // heights stand on one line.
        if (!l.centredTabs) item->setAnchorPoint(Point(0.5f, 0));
        item->setPosition(Point(tab.x, l.tabY));
        item->setTag(static_cast<int>(tab.opens));
        menu->addChild(item);
    }
    if (l.privilege) {
        RubbishBin::getInstance()->addTexturePathToBin("VIPTeQuan_button.png");
        RubbishBin::getInstance()->addTexturePathToBin("VIPTeQuan_button_click.png");
        if (MenuItemImage* item = MenuItemImage::create("VIPTeQuan_button.png", "VIPTeQuan_button_click.png", this,
                                                        menu_selector(ShopScreen::transToHelpMenu))) {
            item->setPosition(Point(880, 140));
            menu->addChild(item);
        }
    }
    addChild(menu, 20);
    if (l.own != kLimitations && kTabArt[l.own].current) {
        if (Sprite* own = gemscreen::addArt(this, kTabArt[l.own].current, Point(kTabArt[l.own].x, 574), 20))
            own->setAnchorPoint(Point(0.5f, 0));
    }
}

void ShopScreen::showValue(int which, int value) {
    // init skips a label that could not be created, so a slot may be null. The 32 bytes below hold
    // any 32-bit int, at most 11 characters with its sign.
    if (which < 0 || which > 2 || !m_values[which]) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    m_values[which]->setString(text);
}

// --- the list

void ShopScreen::GetData(float /*dt*/) {
    if (m_pLoading) {
        m_pLoading->removeFromParentAndCleanup(true);
        m_pLoading = nullptr;
    }
    // Set before the request goes out, so the player can leave while the list is still on its way
    // or when it fails.
    m_bReady = true;
    const std::string path = listPath();
    // An empty path means a shop without a request, but also one whose path did not fit the buffer
    // in shopcard::path.
    if (path.empty()) {
        buildCards({});
        m_bDataArrived = true;
        return;
    }
    HttpPost::getInstance()->send(path.c_str(), this, httpresponse_selector(ShopScreen::onRequestCompleted), "td");
}

// A failed envelope or an unexpected id returns early and leaves the cards, m_reply and
// m_bDataArrived as they were.
void ShopScreen::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    Json::Value root;
    int id = 0;
    if (!HttpPost::readOkEnvelope(HttpPost::getResponseString(response), root, id)) return;
    if (!isListReply(id)) {
        log("http unexpected id: %d", id);
        return;
    }
    // Stored as a member first, because the records handed to buildCards are pointers into it.
    m_reply = root;
    initialize_Inventory();
    m_bDataArrived = true;
}

// Clears first, so a later reply replaces the cards instead of adding to them. The page count
// comes last since it counts the cards made, not the records received.
void ShopScreen::initialize_Inventory() {
    clearCards();
    buildCards(records(JsonField::member(m_reply, "data")));
    setLastPage(lastPageFor(static_cast<int>(m_cards.size())));
}

std::vector<const Json::Value*> ShopScreen::records(const Json::Value* data) {
    std::vector<const Json::Value*> list;
    if (!data || (!data->isArray() && !data->isObject())) {
        log("shop list without records");
        return list;
    }
    const unsigned n = data->size();
    // The cap counts accepted records, so skipped ones use up none of the 400 places.
    for (unsigned k = 0; k < n && list.size() < static_cast<size_t>(kMaxCards); ++k) {
        const Json::Value* record =
            data->isArray() ? &(*data)[k] : JsonField::member(*data, std::to_string(k + 1).c_str());
        if (record && record->isObject()) {
            list.push_back(record);
        } else {
            log("shop record %u missing", k + 1);
        }
    }
    if (n > static_cast<unsigned>(kMaxCards)) log("shop: %u records, %d shown", n, kMaxCards);
    return list;
}

// Rounds up: with nine to a page, 9 cards give 17 / 9 - 1 = 0 and 10 give 18 / 9 - 1 = 1. No cards
// give -1, which setLastPage turns into zero pages.
int ShopScreen::lastPageFor(int n) const {
    const int per = m_grid.perPage();
    return per > 0 ? (n + per - 1) / per - 1 : -1;
}

void ShopScreen::setLastPage(int last) {
    for (Sprite* dot : m_dots) dot->removeFromParentAndCleanup(true);
    m_dots.clear();
    m_iLastPage = last;
    PagedGrid::Layout layout = m_grid.layout();
    layout.pages = last + 1;
    // The grid is rebuilt to take the new page count, so the shown page has to be carried over.
    const int page = m_grid.page();
    m_grid = PagedGrid(layout);
    m_grid.setPage(page);
    if (!m_pPageMarker) return;
    // Dots stand 23 apart from x 466, the same step by which PageDown and PageUp move the marker:
    // page index 2 puts it at 466 + 46 = 512.
    for (int i = 0; i <= last; ++i)
        if (Sprite* dot = gemscreen::addArt(this, "FanYe_Di.png", Point(466 + 23 * static_cast<float>(i), 164), 19))
            m_dots.push_back(dot);
}

void ShopScreen::addCard(Node* card) {
    if (!card) return;
    const Point at = m_grid.home(static_cast<int>(m_cards.size()));
    card->setPosition(at);
    addChild(card, kCardZ);
    // The list's own reference keeps the pointer valid even if the card leaves its parent;
    // removeCard and the destructor release it.
    card->retain();
    m_cards.push_back(card);
    m_homes.push_back(at);
}

void ShopScreen::removeCard(size_t k) {
    if (k >= m_cards.size()) return;
    m_cards[k]->removeFromParentAndCleanup(true);
    m_cards[k]->release();
    m_cards.erase(m_cards.begin() + static_cast<long>(k));
    m_homes.erase(m_homes.begin() + static_cast<long>(k));
    // Indexes behind the removed card drop by one: with card 2 removed, a highlight on 5 becomes 4
    // and one on 2 becomes -1. The remaining cards keep their places until closeUp gives them new
    // homes.
    const int removed = static_cast<int>(k);
    if (m_iHighlighted == removed) m_iHighlighted = -1;
    if (m_iHighlighted > removed) --m_iHighlighted;
    if (m_iSelected == removed) m_iSelected = -1;
    if (m_iSelected > removed) --m_iSelected;
}

void ShopScreen::clearCards() {
    while (!m_cards.empty()) removeCard(m_cards.size() - 1);
    m_iSelected = m_iHighlighted = -1;
}

void ShopScreen::closeUp() {
    for (size_t k = 0; k < m_cards.size(); ++k) {
        m_homes[k] = m_grid.home(static_cast<int>(k));
        // A move still running would pull the card away again from the position set next.
        m_cards[k]->stopAllActions();
        m_cards[k]->setPosition(m_homes[k]);
    }
}

int ShopScreen::cardAt(const Point& point) const {
    for (size_t k = 0; k < m_cards.size(); ++k)
        if (m_cards[k]->boundingBox().containsPoint(point)) return static_cast<int>(k);
    return -1;
}

void ShopScreen::highlight(int k) {
    if (k < 0 || k >= static_cast<int>(m_cards.size())) return;
    m_iSelected = m_iHighlighted = k;
    if (m_pHighlight) {
        m_pHighlight->stopAllActions();
        // Takes the card's present position, which differs from its home during a drag or a slide.
        m_pHighlight->setPosition(m_cards[static_cast<size_t>(k)]->getPosition());
    }
}

void ShopScreen::purchaseDone() {
    showValue(2, g_iYuanBao);
    gemscreen::flash(m_pTip, 0.15f, 0.75f, 0.25f);
    // Without an index the page turns leave the highlight where it is parked below. m_iSelected is
    // kept.
    m_iHighlighted = -1;
    if (m_pHighlight) {
        m_pHighlight->stopAllActions();
        m_pHighlight->setPosition(Point(0, 960));
    }
}

// --- paging

void ShopScreen::PageDown() {
    const float dx = m_grid.apply(PagedGrid::kNextPage);
    for (Point& home : m_homes) home.x += dx;
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() + Point(23, 0));
    for (size_t k = 0; k < m_cards.size(); ++k) PagedGrid::moveHome(m_cards[k], m_homes[k], 0.4f);
    // The index is -1 without a highlight and would become a huge size_t if it were not checked.
    if (m_iHighlighted >= 0 && m_iHighlighted < static_cast<int>(m_cards.size()))
        PagedGrid::moveHome(m_pHighlight, m_homes[static_cast<size_t>(m_iHighlighted)], 0.4f);
}

void ShopScreen::PageUp() {
    const float dx = m_grid.apply(PagedGrid::kPreviousPage);
    for (Point& home : m_homes) home.x += dx;
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() - Point(23, 0));
    for (size_t k = 0; k < m_cards.size(); ++k) PagedGrid::moveHome(m_cards[k], m_homes[k], 0.4f);
    if (m_iHighlighted >= 0 && m_iHighlighted < static_cast<int>(m_cards.size()))
        PagedGrid::moveHome(m_pHighlight, m_homes[static_cast<size_t>(m_iHighlighted)], 0.4f);
}

// A drag never touches m_homes, so sliding back to them undoes it.
void ShopScreen::ScroolBack() {
    for (size_t k = 0; k < m_cards.size(); ++k) PagedGrid::moveHome(m_cards[k], m_homes[k], 0.4f);
    if (m_iHighlighted >= 0 && m_iHighlighted < static_cast<int>(m_cards.size()))
        PagedGrid::moveHome(m_pHighlight, m_homes[static_cast<size_t>(m_iHighlighted)], m_look.highlightBack);
}

// --- touches

void ShopScreen::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_current = m_previous = touches.front()->getLocation();
    m_fDrag = 0;
    m_iState = 0;
    touchBegan();
}

void ShopScreen::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_current = touches.front()->getLocation();
    m_fStep = m_current.x - m_previous.x;
    // Steps up to dragStep do not start a drag, so a slightly shaking finger still ends as a tap.
    // Once m_iState is 2, such steps move the cards too but are not added to m_fDrag.
    if (std::fabs(m_fStep) > m_look.dragStep) {
        m_fDrag += m_fStep;
        m_iState = 2;
    }
    if (m_iState == 2) {
        for (Node* card : m_cards) PagedGrid::moveBy(card, m_fStep);
        PagedGrid::moveBy(m_pHighlight, m_fStep);
    }
    m_previous = m_current;
}

void ShopScreen::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    if (m_iState == 2) {
        // The sum of the drag decides the turn, not the last step, so a drag that comes back can
        // end without one.
        switch (m_grid.turnFor(m_fDrag)) {
        case PagedGrid::kNextPage: PageDown(); break;
        case PagedGrid::kPreviousPage: PageUp(); break;
        default: ScroolBack(); break;
        }
    } else {
        tap(touches.front()->getLocation());
    }
    // Idle again, so that the purchase feedback is not held up by a drag.
    m_iState = 0;
}

void ShopScreen::step(float /*dt*/) { frameStep(); }

// --- switching

void ShopScreen::openTab(Tab tab) {
    if (!m_bReady) return;
    RubbishBin::getInstance()->clearBin();
    // From here on further tab presses are ignored, so one screen does not build two successors.
    m_bReady = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Scene* next = Scene::create();
    if (Layer* layer = makeShop(tab)) next->addChild(layer);
    Director::getInstance()->replaceScene(next);
}

void ShopScreen::transToHelpMenu(Ref* /*sender*/) {
    if (!m_bReady) return;
    RubbishBin::getInstance()->clearBin();
    m_bReady = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Scene* next = Scene::create();
    if (CHelpMenu* help = CHelpMenu::create()) {
        next->addChild(help);
        help->updateHelp(4);
    }
    Director::getInstance()->replaceScene(next);
}

// The screen stays, so m_bReady is left set and the tabs go on working.
void ShopScreen::comingSoon(Ref* /*sender*/) {
    if (!m_bReady) return;
    itempopup::showMessage("敬请期待");
}
