/*
 * Runs the screen where a player picks a piece from a paged grid and pays coins to try to raise
 * its level. GetData asks the server for the list, onRequestCompleted sorts the replies by id, and
 * onList builds the pieces and selects the first. A tap on the button goes through upgrade and
 * doUpgradeSchedule to the server, and onAttempt applies the outcome. m_bIdle is false from an
 * accepted tap until the outcome has been shown or the attempt has fallen through, which keeps
 * attempts from overlapping. Touch handlers either drag the grid or change m_iSelected, which
 * updateItem reads to fill the left panel.
 */
#include "game/items/gems/CEnchantMenu.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Touch.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/model/ItemDatabase.h"
#include "game/items/model/ItemKinds.h"
#include "game/items/model/ItemString.h"
#include "game/items/model/widgets/CItemLabel.h"
#include "game/items/popups/PopupSupport.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"

using namespace engine;

namespace {

constexpr int kZ = 15;
constexpr int kPieceZ = 8;
constexpr float kPageWidth = 464.0f;
const Color3B kHeading(0, 216, 255);
const Color3B kCaption(86, 197, 254);
const Color3B kYellow(255, 255, 0);
const Color3B kGreen(10, 240, 10);
const Color3B kWhite(255, 255, 255);

// The first column is at x 598 and the fourth at 598 + 3 * 93 = 877, inside the 530 to 940 band
// that the touch handlers accept. Change the columns and that band together.
PagedGrid inventoryGrid() {
    PagedGrid::Layout layout;
    layout.first = Point(598, 510);
    layout.columnStep = 93;
    layout.rowStep = 99;
    layout.columns = 4;
    layout.rows = 4;
    layout.pageWidth = kPageWidth;
    layout.pages = 4;
    layout.threshold = 20;
    layout.duration = 0.25f;
    return PagedGrid(layout);
}

// The format must take exactly one int. A null label is skipped, and text beyond 63 bytes is cut
// by snprintf.
void setNumber(LabelTTF* label, const char* format, int value) {
    if (!label) return;
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

}  // namespace

// Gives the cell as it lies on page 0, using a new grid, so pages turned on a live screen have no
// effect on it.
Point CEnchantMenu::pieceHome(int i) { return inventoryGrid().home(i, 0); }

CEnchantMenu* CEnchantMenu::create() { return createWithInit<CEnchantMenu>(); }

// The scene is returned even when the layer can't be created; it is then empty.
Scene* CEnchantMenu::scene() {
    Scene* scene = Scene::create();
    if (CEnchantMenu* layer = create()) scene->addChild(layer);
    return scene;
}

CEnchantMenu::~CEnchantMenu() {
    // The menu holds its own reference to each listed piece, apart from its place as a child, and
    // gives it up here.
    for (CItemLabel* piece : m_pieces) piece->release();
    itemdb::close(&m_db);
}

bool CEnchantMenu::init() {
    if (!Layer::init()) return false;
    m_grid = inventoryGrid();
    // Scheduling the request instead of sending it here lets init finish building the labels and
    // sprites that the reply will fill.
    scheduleOnce(schedule_selector(CEnchantMenu::GetData), 0.0f);
    m_pLoading = gemscreen::addLabel(this, "Loading...", 20, Point(480, 360), 50);
    gemscreen::addArt(this, "QiangHua_bj.jpg", Point(0, 0), 0, true, 2.0f);
    gemscreen::addArt(this, "QiangHua_DaDong.png", Point(0, 0), kZ, true, 2.0f);
    gemscreen::addArt(this, "tag_QiangHua.png", Point(70, 606), 16);
    m_pPageMarker = gemscreen::addArt(this, "FanYe.png", Point(707, 131), 20);
    // Parked at y 1920, far above the grid, until onList or a tap moves it onto a piece.
    m_pHighlight = gemscreen::addArt(this, "DaoJuKuang_click.png", Point(0, 1920), 8);
    m_pIcon = gemscreen::addArt(this, "DaoJuKuang.png", Point(262, 492), kZ);
    m_pFlash = gemscreen::addArt(this, "texiao.png", Point(262, 492), 17);
    m_pName = gemscreen::addLabel(this, "", 24, Point(264, 424), kZ);
    if (LabelTTF* now = gemscreen::addLabel(this, "当前属性", 20, Point(164, 364), kZ)) now->setColor(kHeading);
    if (LabelTTF* next = gemscreen::addLabel(this, "升级属性", 20, Point(350, 364), kZ)) next->setColor(kHeading);
    m_pLevel = gemscreen::addLabel(this, "", 20, Point(172, 334), kZ, Size(80, 24), true);
    m_pNextLevel = gemscreen::addLabel(this, "", 20, Point(416, 334), kZ, Size(160, 24), true);
    // Captions 0 and 1 belong to the current values, 2 and 3 to the values after an upgrade.
    // updateItem fills them in this order.
    const Point captionPoints[4] = {Point(160, 304), Point(160, 278), Point(344, 304), Point(344, 278)};
    for (int n = 0; n < 4; ++n) {
        m_captions[n] = gemscreen::addLabel(this, "", 20, captionPoints[n], kZ, Size(80, 24));
        if (m_captions[n]) m_captions[n]->setColor(kCaption);
    }
    m_pStat1 = gemscreen::addLabel(this, "", 20, Point(230, 304), kZ);
    m_pStat2 = gemscreen::addLabel(this, "", 20, Point(230, 278), kZ);
    m_pNext1 = gemscreen::addLabel(this, "", 20, Point(414, 304), kZ);
    m_pNext2 = gemscreen::addLabel(this, "", 20, Point(414, 278), kZ);
    gemscreen::addLabel(this, "费用:", 20, Point(116, 226), kZ);
    m_pCost = gemscreen::addLabel(this, "", 20, Point(220, 226), kZ, Size(120, 24));
    if (m_pCost) m_pCost->setColor(kYellow);
    gemscreen::addLabel(this, "成功率:", 20, Point(116, 190), kZ);
    m_pRate = gemscreen::addLabel(this, "", 20, Point(200, 190), kZ);
    if (m_pRate) m_pRate->setColor(kYellow);
    gemscreen::addLabel(this, "当前:", 20, Point(340, 226), kZ);
    m_pCoins = gemscreen::addLabel(this, "", 20, Point(420, 226), kZ);
    showCoins();
    m_pCoinTip = gemscreen::addArt(this, "TiShi_DaoBi.png", Point(480, 330), 17);
    m_pSuccessTip = gemscreen::addArt(this, "QiabfHuaChengGong.png", Point(480, 330), 17);
    m_pFailureTip = gemscreen::addArt(this, "QiangHuaShiBai.png", Point(480, 330), 17);
    // The flash and the tips stay in the scene at zero opacity and are shown through
    // gemscreen::flash when needed.
    for (Sprite* tip : {m_pFlash, m_pCoinTip, m_pSuccessTip, m_pFailureTip})
        if (tip) tip->setOpacity(0);
    m_pButton = gemscreen::addButton(this, "QiangHua_button.png", "QiangHua_button_click.png", this,
                                     menu_selector(CEnchantMenu::upgrade), Point(263, 146), kZ);
    gemscreen::addStrip(this, 100);
    setTouchEnabled(true);
    return true;
}

void CEnchantMenu::showCoins() { setNumber(m_pCoins, "%d刀币", g_iDaoBi); }

// --- requests and replies

void CEnchantMenu::GetData(float /*dt*/) {
    // The pointer is cleared after removal so that a second run does not touch a label that is
    // gone.
    if (m_pLoading) {
        m_pLoading->removeFromParentAndCleanup(true);
        m_pLoading = nullptr;
    }
    m_bReady = true;
    // Opened once and kept; the destructor closes it.
    if (!m_db) itemdb::open(&m_db);
    // Sent directly and not through m_pending, so the list reply carries no attempt and a failed
    // one does not touch m_bIdle.
    HttpPost::getInstance()->send(gemscreen::path("/?ct=info&ac=strengthen&usersn=%s").c_str(), this,
                                  httpresponse_selector(CEnchantMenu::onRequestCompleted), "td");
}

void CEnchantMenu::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    Attempt attempt;
    // Matched before the body is read, so that even an unreadable reply can be tied to its attempt
    // and free the button.
    const bool known = m_pending.take(response, attempt);
    Json::Value root;
    int code = 0;
    int id = 0;
    const bool read = HttpPost::readEnvelope(HttpPost::getResponseString(response), root, code, id);
    // Codes 200, 201 and 405 go on to the handlers below. Other codes are reported through
    // processError, but an unreadable reply has no dependable id or code to report.
    if (!read || (code != 200 && code != 201 && code != 405)) {
        if (read) HttpPost::processError(id, code);
        // An attempt refused this way or left unanswered: the button works again.
        if (known) m_bIdle = true;
        return;
    }
    switch (id) {
    case kListReply:
        if (const Json::Value* data = HttpPost::dataOrLog(root, id)) onList(*data);
        break;
    case kStrengthenReply:
        if (known) {
            onAttempt(code, root, attempt);
        } else {
            // Without the stored attempt there is no piece id or cost to apply, so the reply is
            // dropped.
            log("CEnchantMenu: strengthen reply for no request of this screen");
        }
        break;
    default: log("http unexpected id: %d", id); break;
    }
}

// Replaces the whole list, so it can run again on a screen that already has pieces. The selection
// is an index into the old list and has to be reset with it.
void CEnchantMenu::onList(const Json::Value& data) {
    for (CItemLabel* piece : m_pieces) {
        piece->removeFromParentAndCleanup(true);
        piece->release();
    }
    m_pieces.clear();
    m_iSelected = -1;
    int sum = 0;
    if (!gemscreen::numberMember(data, "sum", sum)) log("CEnchantMenu: list without a count");
    // Four pages of 4 by 4 cells hold 64 pieces, so a count of 70 is logged and cut to 64.
    const int capacity = m_grid.perPage() * m_grid.layout().pages;
    if (sum > capacity) {
        log("CEnchantMenu: %d pieces, %d shown", sum, capacity);
        sum = capacity;
    }
    RubbishBin::getInstance()->addTexturePathToBin("XiaoHeiDi.png");
    // Records are numbered from 1. An unreadable one is skipped, and the cell comes from the size
    // of m_pieces, not from k, so no gap appears: if record 2 is missing, record 3 takes the
    // second cell.
    for (int k = 1; k <= sum; ++k) {
        std::string text;
        if (!gemscreen::textAt(data, k, text)) continue;
        const std::vector<std::string> f =
            ItemString::splitFields(ItemString::cutAtCharBoundary(text, ItemString::kMaxBagBytes));
        // The highest field used is number 12, hence 13 fields. A short record is still shown,
        // with its missing fields read as empty text.
        if (f.size() < 13) log("CEnchantMenu: short record \"%s\"", text.c_str());
        auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
        auto number = [&](size_t i) { return ItemString::toInt(field(i)); };
        const std::string picture = "icon_item" + field(1) + ".png";
        RubbishBin::getInstance()->addTexturePathToBin(picture);
        CItemLabel* piece = CItemLabel::Create(number(0), number(4), number(5), picture, field(2), field(3), number(12),
                                               number(11), 0, 0, number(7), number(8), 0, 0, 0, 0, 0, 0);
        // onAttempt calls this with fields 2, 0 and 3 of its own reply, in the same argument
        // order. The two replies number their fields differently, so don't copy indexes from one
        // to the other.
        piece->setUpgradeValue(number(9), number(6), number(10));
        piece->m_home = m_grid.home(static_cast<int>(m_pieces.size()));
        piece->setPosition(piece->m_home);
        addChild(piece, kPieceZ);
        m_pieces.push_back(piece);
    }
    // Frames are built with the first list and kept for later ones. On page 0 their x positions
    // are 736, 1200, 1664 and 2128, one page width apart.
    if (m_pageFrames.empty()) {
        for (int k = 0; k < m_grid.layout().pages; ++k) {
            if (Sprite* frame =
                    gemscreen::addArt(this, "QiangHua_Kuang.png",
                                      Point(736 + kPageWidth * static_cast<float>(k - m_grid.page()), 362), 2))
                m_pageFrames.push_back(frame);
        }
    }
    // With an empty list m_iSelected stays -1, which makes upgrade and updateItem return at once.
    if (!m_pieces.empty()) {
        m_iSelected = 0;
        if (m_pHighlight) m_pHighlight->setPosition(m_pieces.front()->getPosition());
        updateItem();
    }
    showCoins();
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    auto found = tutorial->m_mapTutorial.find(DDGameTutorial::kItemUpgrade);
    if (found != tutorial->m_mapTutorial.end() && found->second == DDGameTutorial::kFlagPending) {
        DDGameGuide* guide = DDGameGuide::getIntance();
        guide->setPosition(Point(0, 0));
        addChild(guide, DDGameGuide::kZOrder);
        guide->showDialogBox(10);
        // Marked done in the map as soon as the guide opens, so a later list does not open it
        // again.
        found->second = DDGameTutorial::kFlagDone;
        tutorial->updateTutorialDB(DDGameTutorial::kItemUpgrade);
    }
    m_bDataArrived = true;
}

// Must be called after the selection or the selected piece's values change. Without a valid
// selection the panel keeps what it showed before.
void CEnchantMenu::updateItem() {
    if (m_iSelected < 0 || m_iSelected >= static_cast<int>(m_pieces.size())) return;
    const CItemLabel& piece = *m_pieces[static_cast<size_t>(m_iSelected)];
    if (m_pIcon && piece.m_pIcon && piece.m_pIcon->getTexture()) m_pIcon->setTexture(piece.m_pIcon->getTexture());
    if (m_pName) {
        m_pName->setString(piece.m_name);
        Color3B colour;
        if (itemkinds::qualityColor(piece.m_quality, colour)) m_pName->setColor(colour);
    }
    // An unknown type leaves the captions of the previously shown piece in place.
    if (const itemkinds::ItemType* type = itemkinds::itemType(piece.m_type)) {
        const char* names[4] = {type->stat1, type->stat2, type->stat1, type->stat2};
        for (int n = 0; n < 4; ++n)
            if (m_captions[n]) m_captions[n]->setString(names[n]);
    }
    setNumber(m_pLevel, "%d星", piece.m_level);
    setNumber(m_pStat1, "%d", piece.m_stat1);
    setNumber(m_pStat2, "%d", piece.m_stat2);
    // An upgrade changes the first stat alone, so the second shows the same number in both
    // columns.
    setNumber(m_pNext2, "%d", piece.m_stat2);
    // m_third serves as the level cap here. With a cap of 5, a piece at level 4 shows level 5 as
    // its next, while one at level 5 takes the other branch and shows cost and rate as 0.
    if (piece.m_level < piece.m_third) {
        setNumber(m_pNextLevel, "%d星", piece.m_level + 1);
        // Both branches set this position and the colour below, because the labels are shared:
        // otherwise a piece viewed after a capped one would inherit its layout.
        if (m_pNextLevel) m_pNextLevel->setPosition(Point(416, 334));
        setNumber(m_pNext1, "%d", piece.m_nextStat1);
        if (m_pNext1) m_pNext1->setColor(kGreen);
        setNumber(m_pCost, "%d 刀币", piece.m_cost);
        setNumber(m_pRate, "%d%%", piece.m_rate);
    } else {
        if (m_pNextLevel) {
            m_pNextLevel->setString("已是最高等级");
            m_pNextLevel->setPosition(Point(376, 334));
        }
        setNumber(m_pNext1, "%d", piece.m_stat1);
        if (m_pNext1) m_pNext1->setColor(kWhite);
        setNumber(m_pCost, "%d 刀币", 0);
        setNumber(m_pRate, "%d%%", 0);
    }
}

// Gives -1 when the piece is not in the current list, as can happen if a new list arrived while an
// attempt was under way.
int CEnchantMenu::pieceIndexById(long id) const {
    for (size_t i = 0; i < m_pieces.size(); ++i)
        if (m_pieces[i]->m_id == id) return static_cast<int>(i);
    return -1;
}

// --- strengthening

void CEnchantMenu::upgrade(Ref* /*sender*/) {
    // A tap is ignored without a valid selection, before GetData has made the screen ready, or
    // while an earlier attempt is still being settled.
    if (m_iSelected < 0 || m_iSelected >= static_cast<int>(m_pieces.size()) || !m_bReady || !m_bIdle) return;
    m_bReady = m_bIdle = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const CItemLabel& piece = *m_pieces[static_cast<size_t>(m_iSelected)];
    // Checked locally before anything is sent. Both early exits have to set the two flags back, or
    // the button would stay dead.
    if (g_iDaoBi < piece.m_cost) {
        gemscreen::flash(m_pCoinTip, 0.25f, 0.0f, 0.25f);
        m_bReady = m_bIdle = true;
        return;
    }
    if (piece.m_level >= piece.m_third) {
        m_bReady = m_bIdle = true;
        return;
    }
    // Copied now because the selection or the list may change before the scheduled send runs and
    // before the reply comes.
    m_next.pieceId = piece.m_id;
    m_next.cost = piece.m_cost;
    m_next.nextStat1 = piece.m_nextStat1;
    scheduleOnce(schedule_selector(CEnchantMenu::doUpgradeSchedule), 0.0f);
    // m_bIdle stays false on purpose: from here on it alone blocks another tap.
    m_bReady = true;
}

void CEnchantMenu::doUpgradeSchedule(float /*dt*/) {
    const std::string path = gemscreen::path("/?ct=edit&ac=strengthen&usersn=%s&id=%ld", m_next.pieceId);
    // If the send fails there will be no reply to free the button, so it is freed here.
    if (!m_pending.send(path, this, httpresponse_selector(CEnchantMenu::onRequestCompleted), "td", m_next))
        m_bIdle = true;
}

// Receives codes 200, 201 and 405. The piece is found by id, not by the current selection, since
// the player may have tapped another piece in the meantime.
void CEnchantMenu::onAttempt(int code, const Json::Value& root, const Attempt& attempt) {
    const int index = pieceIndexById(attempt.pieceId);
    if (code == 200) {
        DDPlayMusic::getIntance()->playMenuMusic(5);
        // The cost is the one stored at the tap, not the piece's present cost. It is widened
        // before being negated, so the negation can't overflow an int. With 500 coins and a cost
        // of 120, 380 remain.
        itempopup::addClamped(g_iDaoBi, -static_cast<long long>(attempt.cost));
        std::string text;
        const Json::Value* data = JsonField::member(root, "data");
        if (!data || !JsonField::read(*data, text)) log("CEnchantMenu: strengthen reply without values");
        const std::vector<std::string> f = ItemString::splitFields(text);
        // Fields past the end of the reply count as 0.
        auto number = [&](size_t i) { return i < f.size() ? ItemString::toInt(f[i]) : 0; };
        if (index >= 0) {
            CItemLabel* piece = m_pieces[static_cast<size_t>(index)];
            piece->m_level += 1;
            // The new first stat was known when the attempt was sent; the reply supplies just the
            // values for the step after this one. It must be set before setUpgradeValue replaces
            // those values.
            piece->m_stat1 = attempt.nextStat1;
            piece->setUpgradeValue(number(2), number(0), number(3));
            piece->updateLevel();
        } else {
            log("CEnchantMenu: strengthened piece %ld is not listed", attempt.pieceId);
        }
        gemscreen::flash(m_pFlash, 0.25f, 0.75f, 0.25f);
        // The button is freed by this callback and not at once, so a new attempt can't start while
        // the tip is still showing.
        gemscreen::flash(m_pSuccessTip, 0.25f, 0.5f, 0.25f, [this] { m_bIdle = true; });
        updateItem();
        showCoins();
        return;
    }
    // Reached with 201 and 405, which show the same tip; here too the button waits for the
    // callback.
    gemscreen::flash(m_pFailureTip, 0.25f, 0.75f, 0.25f, [this] { m_bIdle = true; });
    // A 201 failure still costs the coins, while 405 leaves them untouched.
    if (code == 201) {
        itempopup::addClamped(g_iDaoBi, -static_cast<long long>(attempt.cost));
        showCoins();
    }
}

// --- paging

void CEnchantMenu::PageDown() {
    // apply turns the grid and returns how far the homes must shift. Homes change at once, but the
    // pieces themselves slide there in ScroolBack, so the shift has to come first.
    const float dx = m_grid.apply(PagedGrid::kNextPage);
    for (CItemLabel* piece : m_pieces) piece->m_home.x += dx;
    // The marker steps 23 units without checking the page, so a call must match a real page turn;
    // ccTouchesEnded calls this when turnFor picks the next page.
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() + Point(23, 0));
    ScroolBack();
}

// Mirrors PageDown, with the marker stepping back by the same 23 units.
void CEnchantMenu::PageUp() {
    const float dx = m_grid.apply(PagedGrid::kPreviousPage);
    for (CItemLabel* piece : m_pieces) piece->m_home.x += dx;
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() - Point(23, 0));
    ScroolBack();
}

// Slides everything to its place for the current page. It finishes a page turn and also undoes a
// drag too short to turn one, since dragging leaves the homes alone.
void CEnchantMenu::ScroolBack() {
    const float duration = m_grid.layout().duration;
    for (CItemLabel* piece : m_pieces) PagedGrid::moveHome(piece, piece->m_home, duration);
    // Frame positions are computed from the page number: on page 1, frame 1 is at 736 and frame 0
    // at 272.
    for (size_t k = 0; k < m_pageFrames.size(); ++k)
        PagedGrid::moveHome(m_pageFrames[k],
                            Point(736 + kPageWidth * (static_cast<float>(k) - static_cast<float>(m_grid.page())), 362),
                            duration);
    // The highlight follows its piece, even when that piece is on a page out of view.
    if (m_pHighlight && m_iSelected >= 0 && m_iSelected < static_cast<int>(m_pieces.size()))
        PagedGrid::moveHome(m_pHighlight, m_pieces[static_cast<size_t>(m_iSelected)]->m_home, duration);
}

// --- touches

void CEnchantMenu::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_lastPoint = touches.front()->getLocation();
    m_fDragSum = 0;
    m_iDragState = 0;
}

void CEnchantMenu::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    // The step and last point are updated before the bounds check, so a finger that leaves the
    // grid and returns does not make it jump by the whole distance.
    m_fStep = point.x - m_lastPoint.x;
    m_lastPoint = point;
    if (m_pieces.empty() || point.x <= 530 || point.x >= 940) return;
    // A drag begins when a single move exceeds 10 units either way; a move of exactly 10 does not
    // count. Slower movement stays a tap. Once begun, the drag lasts until the touch ends.
    if (m_iDragState == 0 && std::fabs(m_fStep) > 10.0f) m_iDragState = 2;
    if (m_iDragState != 2) return;
    m_fDragSum += m_fStep;
    // Moves what is drawn but not m_home, which ScroolBack relies on. Frames and highlight take
    // the same step to stay aligned with the pieces.
    for (CItemLabel* piece : m_pieces) PagedGrid::moveBy(piece, m_fStep);
    for (Sprite* frame : m_pageFrames) PagedGrid::moveBy(frame, m_fStep);
    if (m_iSelected >= 0) PagedGrid::moveBy(m_pHighlight, m_fStep);
}

// A drag ends in a page turn or a slide back and never selects a piece; a tap inside the grid band
// may select one.
void CEnchantMenu::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    if (m_iDragState == 2) {
        switch (m_grid.turnFor(m_fDragSum)) {
        case PagedGrid::kNextPage: PageDown(); break;
        case PagedGrid::kPreviousPage: PageUp(); break;
        default: ScroolBack(); break;
        }
    } else if (point.x > 530 && point.x < 940) {
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            // The first piece that accepts the point wins and the search stops. A tap that hits
            // none keeps the current selection.
            if (!m_pieces[i]->touchItem(point)) continue;
            m_iSelected = static_cast<int>(i);
            if (m_pHighlight) m_pHighlight->setPosition(m_pieces[i]->getPosition());
            updateItem();
            break;
        }
    }
    m_iDragState = 0;
}
