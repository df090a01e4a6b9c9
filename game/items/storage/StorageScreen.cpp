/*
 * Runs the common life of a storage bag screen: init() places the fixed pictures and schedules
 * GetData(), which sends the list request, and the reply handler passes the data to the bag's
 * buildCards() and then turns touches on. Cards are kept with a parallel list of homes, their rest
 * points. Dragging moves the pictures away from those homes, and releasing either shifts the homes
 * by a page or leaves them alone, after which settle() brings the pictures back to them. A touch
 * that never became a drag goes to the bag's tap().
 */
#include "game/items/storage/StorageScreen.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/gems/GemScreenParts.h"

using namespace engine;

void showStorage(Layer* layer) {
    Scene* next = Scene::create();
    if (layer) next->addChild(layer);
    Director::getInstance()->replaceScene(next);
}

StorageScreen::~StorageScreen() {
    // Gives back the reference addCard() took for each card; the node tree's own reference is
    // separate.
    for (Node* card : m_cards) card->release();
}

bool StorageScreen::init() {
    if (!Layer::init()) return false;
    // The grid needs the bag's own layout before addCard() asks it for homes. Calling the virtual
    // hooks works here because init() runs after construction, not inside the constructor.
    m_grid = PagedGrid(cardLayout());
    const Look l = look();
    // A delay of zero still puts the request after init() has returned, so the screen and its
    // "Loading..." label are complete first.
    scheduleOnce(schedule_selector(StorageScreen::GetData), 0.0f);
    m_pLoading = gemscreen::addLabel(this, "Loading...", 20, Point(480, 360), kPopUpZ);

    gemscreen::addArt(this, "CangKu_bj.jpg", Point(0, 0), 0, true, 2.0f);
    gemscreen::addArt(this, "CangKu_DaDong.png", Point(0, 0), l.overlay, true, 2.0f);
    gemscreen::addArt(this, l.ownTab, Point(l.ownTabX, 601), 20);
    m_pHighlight = gemscreen::addArt(this, "DaoJuKuang_click.png", Point(0, 960), 3, !l.centred);
    m_pPageMarker = gemscreen::addArt(this, "FanYe.png", Point(456, 209), 20);
    for (int k = 0; k < kPages; ++k) {
        // Frames stand one page width apart: centred bags get x 94, 882 and 1670, the others 478,
        // 1266 and 2054.
        const Point at = l.centred ? Point(94 + kPageWidth * static_cast<float>(k), 243)
                                   : Point(478 + kPageWidth * static_cast<float>(k), 382);
        if (Sprite* frame = gemscreen::addArt(this, "Kuang_Di.png", at, 2, l.centred)) {
            // Frame and home are pushed together, so a missing picture leaves no gap and both
            // lists keep the same index.
            m_frames.push_back(frame);
            m_frameHomes.push_back(at);
        }
    }

    gemscreen::addStrip(this, l.strip);
    gemscreen::addButton(this, l.tabs[0], l.tabs[0], this, menu_selector(StorageScreen::tab0), Point(l.tabX[0], 604),
                         20);
    gemscreen::addButton(this, l.tabs[1], l.tabs[1], this, menu_selector(StorageScreen::tab1), Point(l.tabX[1], 604),
                         20);
    makePopUp();

    const char* captions[3] = {"刀币", "声威", "元宝"};
    const float captionX[3] = {250, 442, 632};
    const float valueX[3] = {360, 550, 740};
    for (int n = 0; n < 3; ++n) {
        gemscreen::addLabel(this, captions[n], 20, Point(captionX[n], 136), 41);
        m_values[n] = gemscreen::addLabel(this, "", 20, Point(valueX[n], 136), 40);
        // Anchored at the right edge, so longer numbers grow to the left and stay clear of the
        // next caption.
        if (m_values[n]) m_values[n]->setAnchorPoint(Point(1, 0.5f));
    }
    // The labels must exist by now, because showValues() skips null entries and they would stay
    // blank.
    showValues();
    schedule(schedule_selector(StorageScreen::step));
    return true;
}

void StorageScreen::showValues() {
    const int values[3] = {g_iDaoBi, g_iShengWang, g_iYuanBao};
    for (int n = 0; n < 3; ++n) {
        if (!m_values[n]) continue;
        char text[32];
        std::snprintf(text, sizeof text, "%d", values[n]);
        m_values[n]->setString(text);
    }
}

// --- the list

void StorageScreen::GetData(float /*dt*/) {
    // The pointer is cleared with the removal, since the label may be destroyed once its parent
    // lets go of it.
    if (m_pLoading) {
        m_pLoading->removeFromParentAndCleanup(true);
        m_pLoading = nullptr;
    }
    // Tabs work from here on, so the player can leave the screen before the list reply arrives.
    m_bReady = true;
    HttpPost::getInstance()->send(gemscreen::path(listPath()).c_str(), this,
                                  httpresponse_selector(StorageScreen::onRequestCompleted), "td");
}

void StorageScreen::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    Json::Value root;
    int id = 0;
    // A reply that fails here or carries another id leaves touches off and hasData() false.
    if (!HttpPost::readOkEnvelope(HttpPost::getResponseString(response), root, id)) return;
    if (id != listReply()) {
        log("http unexpected id: %d", id);
        return;
    }
    // Missing data only skips the cards: the list still counts as arrived and touches are enabled
    // on an empty screen.
    if (const Json::Value* data = HttpPost::dataOrLog(root, id)) buildCards(*data);
    m_bDataArrived = true;
    setTouchEnabled(true);
}

// Capacity is 3 * 24 = 72, so a count of 80 is logged and cut to 72, while 72 or less comes back
// unchanged.
int StorageScreen::capped(int count) const {
    const int capacity = kPages * kPerPage;
    if (count <= capacity) return count;
    log("storage: %d cards, %d shown", count, capacity);
    return capacity;
}

void StorageScreen::addCard(Node* card, int z) {
    if (!card) return;
    // The size before the push is the new card's index, so the first card takes cell 0. Cards and
    // homes must grow together to keep sharing indices.
    const Point at = m_grid.home(static_cast<int>(m_cards.size()));
    card->setPosition(at);
    addChild(card, z);
    card->retain();
    m_cards.push_back(card);
    m_homes.push_back(at);
}

void StorageScreen::removeCard(size_t k) {
    if (k >= m_cards.size()) return;
    // The list's reference is given up last, so the card is still alive while it leaves its
    // parent.
    m_cards[k]->removeFromParentAndCleanup(true);
    m_cards[k]->release();
    m_cards.erase(m_cards.begin() + static_cast<long>(k));
    // Later cards keep their own homes, so the removed card's cell stays empty until layOut()
    // assigns cells again.
    m_homes.erase(m_homes.begin() + static_cast<long>(k));
    // Indices behind the removed card move down by one: with card 2 gone, a highlight on 5 becomes
    // 4, and one on 2 becomes -1.
    if (m_iHighlighted == static_cast<int>(k)) m_iHighlighted = -1;
    if (m_iHighlighted > static_cast<int>(k)) --m_iHighlighted;
    if (m_iSelected == static_cast<int>(k)) m_iSelected = -1;
    if (m_iSelected > static_cast<int>(k)) --m_iSelected;
}

void StorageScreen::layOut(const Point& first, float rowStep) {
    PagedGrid::Layout layout = cardLayout();
    layout.first = first;
    layout.rowStep = rowStep;
    // A temporary grid supplies the new homes on the page now shown; m_grid keeps its layout, so a
    // later addCard() still uses the original cells.
    PagedGrid laid(layout);
    laid.setPage(m_grid.page());
    for (size_t k = 0; k < m_cards.size(); ++k) {
        m_homes[k] = laid.home(static_cast<int>(k));
        // A slide still running from settle() would otherwise carry the card away from its new
        // cell.
        m_cards[k]->stopAllActions();
        m_cards[k]->setPosition(m_homes[k]);
    }
}

int StorageScreen::cardAt(const Point& point) const {
    // Where cards overlap, the one with the lowest index wins.
    for (size_t k = 0; k < m_cards.size(); ++k)
        if (m_cards[k]->boundingBox().containsPoint(point)) return static_cast<int>(k);
    return -1;
}

void StorageScreen::highlight(int k) {
    // The index is stored even when it is out of range, so -1 clears both marks while the
    // highlight picture stays where it was.
    m_iSelected = m_iHighlighted = k;
    if (m_pHighlight && k >= 0 && k < static_cast<int>(m_cards.size())) {
        m_pHighlight->stopAllActions();
        m_pHighlight->setPosition(m_cards[static_cast<size_t>(k)]->getPosition());
    }
}

// --- paging

void StorageScreen::PageDown() {
    m_grid.apply(PagedGrid::kNextPage);
    for (Point& home : m_homes) home.x -= kPageWidth;
    for (Point& home : m_frameHomes) home.x -= kPageWidth;
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() + Point(23, 0));
    settle(0.4f);
}

void StorageScreen::PageUp() {
    m_grid.apply(PagedGrid::kPreviousPage);
    for (Point& home : m_homes) home.x += kPageWidth;
    for (Point& home : m_frameHomes) home.x += kPageWidth;
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() - Point(23, 0));
    settle(0.4f);
}

// The homes are unchanged, so settling simply undoes the distance dragged.
void StorageScreen::ScroolBack() { settle(look().backTime); }

void StorageScreen::settle(float duration) {
    for (size_t k = 0; k < m_cards.size(); ++k) PagedGrid::moveHome(m_cards[k], m_homes[k], duration);
    for (size_t k = 0; k < m_frames.size(); ++k) PagedGrid::moveHome(m_frames[k], m_frameHomes[k], duration);
    // The highlight returns to its card's home; with no card highlighted it stays where the drag
    // left it.
    if (m_iHighlighted >= 0 && m_iHighlighted < static_cast<int>(m_cards.size()))
        PagedGrid::moveHome(m_pHighlight, m_homes[static_cast<size_t>(m_iHighlighted)], duration);
    settleExtras(duration);
}

// --- touches

void StorageScreen::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_current = m_previous = touches.front()->getLocation();
    m_fDrag = 0;
    m_iState = 0;
    m_iSelected = -1;
    // Bags that are not centred pick no card on touch down and just close the pop-up. Centred bags
    // select the card under the finger, and a miss keeps the old highlight but clears the
    // selection.
    if (!look().centred) {
        hidePopUp();
        return;
    }
    const int k = cardAt(m_current);
    if (k >= 0) {
        m_iSelected = m_iHighlighted = k;
    } else {
        hidePopUp();
    }
}

void StorageScreen::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_current = touches.front()->getLocation();
    m_fStep = m_current.x - m_previous.x;
    const bool inBand = m_current.x > 20 && m_current.x < 940;
    // Steps of 0.1 or less don't start a drag, so a slightly trembling finger still counts as a
    // tap. With m_bEquipmentDrag set, steps outside the band add to the distance although the
    // pictures stand still. Moving from x 100 to 60 adds -40.
    if (std::fabs(m_fStep) > 0.1f && (inBand || m_bEquipmentDrag)) {
        m_fDrag += m_fStep;
        m_iState = 2;
    }
    if (inBand && m_iState == 2) {
        for (Node* card : m_cards) PagedGrid::moveBy(card, m_fStep);
        for (Sprite* frame : m_frames) PagedGrid::moveBy(frame, m_fStep);
        PagedGrid::moveBy(m_pHighlight, m_fStep);
        moveExtras(m_fStep);
    }
    // Updated outside the band too, so the pictures don't jump by the skipped distance when the
    // finger comes back in.
    m_previous = m_current;
}

void StorageScreen::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    if (m_iState == 2) {
        // The summed drag, not the end point, decides between turning a page and snapping back.
        switch (m_grid.turnFor(m_fDrag)) {
        case PagedGrid::kNextPage: PageDown(); break;
        case PagedGrid::kPreviousPage: PageUp(); break;
        default: ScroolBack(); break;
        }
    } else {
        tap(point);
    }
    m_iState = 0;
}

void StorageScreen::step(float /*dt*/) {
    // The bag's per-frame work pauses during a drag.
    if (m_iState == 0) frameStep();
}

void StorageScreen::onTab(int tab) {
    // Clearing the flag makes a second tab press do nothing while the first is switching; presses
    // before GetData() are dropped as well.
    if (!m_bReady) return;
    m_bReady = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    RubbishBin::getInstance()->clearBin();
    switchTo(tab);
}

PagedGrid::Layout StorageScreen::bagLayout(const engine::Point& first) {
    PagedGrid::Layout layout;
    layout.first = first;
    // Eight columns of 98 span 784, just inside the page width of 788, and 8 * 3 matches kPerPage.
    layout.columnStep = 98;
    layout.rowStep = 99;
    layout.columns = 8;
    layout.rows = 3;
    layout.pageWidth = kPageWidth;
    layout.pages = kPages;
    layout.threshold = 20;
    return layout;
}
