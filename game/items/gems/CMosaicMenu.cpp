/*
 * Runs the screen on which gems are set into the three sockets of a piece and taken out again.
 * GetData asks for the pieces, onPieces then asks for the gem stacks, and onGems selects the first
 * piece and turns touches on. Gems picked from the stacks are staged locally in m_staged and reach
 * the server when Mosaic_Item sends them; a removal is confirmed in a dialog and sent by
 * doConfirm. Both requests travel with an Inlay record that returns with the reply, and m_bBusy
 * holds selection and staging still until then.
 */
#include "game/items/gems/CMosaicMenu.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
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
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/equipment/CEquipmentInfomation.h"
#include "game/items/gems/CCombineMenu.h"
#include "game/items/gems/CEnchantMenu.h"
#include "game/items/gems/GemScreenParts.h"
#include "game/items/model/ItemArt.h"
#include "game/items/model/ItemDatabase.h"
#include "game/items/model/ItemKinds.h"
#include "game/items/model/ItemString.h"
#include "game/items/model/widgets/CGem.h"
#include "game/items/model/widgets/CGemItem.h"
#include "game/items/model/widgets/CItemLabel.h"
#include "game/items/popups/CGemInformation.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"

using namespace engine;

namespace {

// Draw order: page frames at 2, the highlight at 9, pieces at 10, the base art at 11, stacks at
// 12, then sockets, staged gems and flashes at 17 to 19. The panels at 50 cover them all.
constexpr int kPieceZ = 10;
constexpr int kStackZ = 12;
constexpr int kReturnedZ = 11;
constexpr int kPanelZ = 50;
// Used both by the grid layout and for the page frames, so pieces and frames slide by the same
// distance.
constexpr float kPageWidth = 464.0f;
const Point kOffScreen(0, 720);

// Columns stand at x 598, 691, 784 and 877. Four rows on each of four pages make 64 places.
PagedGrid inventoryGrid() {
    PagedGrid::Layout layout;
    layout.first = Point(598, 510);
    layout.columnStep = 93;
    layout.rowStep = 99.2f;
    layout.columns = 4;
    layout.rows = 4;
    layout.pageWidth = kPageWidth;
    layout.pages = 4;
    layout.threshold = 40;
    layout.duration = 0.25f;
    return PagedGrid(layout);
}

// Lays stacks out five to a row, going down. With firstY 471, stack 7 is in column 2 of row 1: x =
// 56 + 172 = 228, y = 471 - 86 = 385.
Point stackPoint(int i, float firstY) {
    return Point(56.0f + 86.0f * static_cast<float>(i % 5), firstY - 86.0f * static_cast<float>(i / 5));
}

// The box is 78 wide and the sockets are 86 apart, so neighbouring boxes leave a gap of 8 (211 to
// 289, then 297 to 375) and one point never hits two sockets.
Rect socketBox(int s) {
    const Point& at = CMosaicMenu::kSocketPoints[s];
    return Rect(at.x - 39, at.y - 39, 78, 78);
}

}  // namespace

const Point CMosaicMenu::kSocketPoints[3] = {Point(250, 230), Point(336, 230), Point(422, 230)};

// Position of piece i while the first page is showing, whatever page a live screen is on.
Point CMosaicMenu::pieceHome(int i) { return inventoryGrid().home(i, 0); }

// A kind that is not listed, 0 included, falls back to the default frame.
std::string CMosaicMenu::socketPicture(int kind) {
    switch (kind) {
    case 16: return "BaoShiKuangHong.png";
    case 17: return "BaoShiKuangLv.png";
    case 18: return "BaoShiKuangHuang.png";
    case 19: return "BaoShiKuangZi.png";
    case 20: return "BaoShiKuangLan.png";
    case 30: return "BaoShiKuangQing.png";
    case 31: return "BaoShiKuangCheng.png";
    default: return "WuBaoShiKuang.png";
    }
}

CMosaicMenu* CMosaicMenu::create() { return createWithInit<CMosaicMenu>(); }

Scene* CMosaicMenu::scene() {
    Scene* scene = Scene::create();
    if (CEnchantMenu* layer = CEnchantMenu::create()) scene->addChild(layer);
    return scene;
}

// Gives back the one reference held on each piece and on each staged gem. The stacks are not
// released here, because m_stacks holds plain pointers to children of this layer.
CMosaicMenu::~CMosaicMenu() {
    for (CItemLabel* piece : m_pieces) piece->release();
    for (CGem*& gem : m_staged) {
        if (gem) gem->release();
        gem = nullptr;
    }
    itemdb::close(&m_db);
}

bool CMosaicMenu::init() {
    if (!Layer::init()) return false;
    m_grid = inventoryGrid();
    gemscreen::addArt(this, "XiangQian_bj.jpg", Point(0, 0), 0, true, 2.0f);
    gemscreen::addArt(this, "DaoJu_DiZuo.png", Point(0, 0), 11, true, 2.0f);
    gemscreen::addArt(this, "XiangQian_DaDong.png", Point(0, 0), 15, true, 2.0f);
    m_pPageMarker = gemscreen::addArt(this, "FanYe.png", Point(699, 134), 20);
    m_pHighlight = gemscreen::addArt(this, "DaoJuKuang_click.png", kOffScreen, 9);
    m_pSocketMark = gemscreen::addArt(this, "texiao.png", kOffScreen, 17);
    if (m_pSocketMark) m_pSocketMark->setVisible(false);
    for (int s = 0; s < 3; ++s) {
        m_flashes[s] = gemscreen::addArt(this, "texiao.png", kSocketPoints[s], 19);
        if (m_flashes[s]) m_flashes[s]->setOpacity(0);
    }
    gemscreen::addStrip(this, 20);
    m_pInlayButton = gemscreen::addButton(this, "XiangQian_button.png", "XiangQian_button_click.png", this,
                                          menu_selector(CMosaicMenu::Mosaic_Item), Point(270, 146), 18);
    m_pCombineTab = gemscreen::addButton(this, "tag_HeCheng_tag.png", "tag_HeCheng_tag.png", this,
                                         menu_selector(CMosaicMenu::transToCombineMenu), Point(202, 606), 18);
    // The first request is sent from the scheduler, once init has returned, and not from inside
    // init.
    scheduleOnce(schedule_selector(CMosaicMenu::GetData), 0.0f);
    m_pLoading = gemscreen::addLabel(this, "Loading...", 20, Point(480, 360), kPanelZ);

    m_pEquipPanel = CEquipmentInfomation::create();
    m_pGemPanel = CGemInformation::create();
    if (!m_pEquipPanel || !m_pGemPanel) return false;
    m_pEquipPanel->createInfomation(-1);
    m_pGemPanel->createInfomation(CGemInformation::kModeNoButton);
    m_pEquipPanel->clean();
    m_pGemPanel->clean();
    addChild(m_pEquipPanel, kPanelZ);
    addChild(m_pGemPanel, kPanelZ);
    return true;
}

// --- requests and replies

void CMosaicMenu::GetData(float /*dt*/) {
    if (m_pLoading) {
        m_pLoading->removeFromParentAndCleanup(true);
        m_pLoading = nullptr;
    }
    m_bReady = true;
    // The database stays open until the destructor; newStack and stageFrom look up gem rows in it.
    if (!m_db) itemdb::open(&m_db);
    // The server's own spelling of this request.
    HttpPost::getInstance()->send(gemscreen::path("/?ct=info&ac=equipment&usersn=%s&=1").c_str(), this,
                                  httpresponse_selector(CMosaicMenu::onRequestCompleted), "td");
}

// Single entry for the replies to all four requests. It recovers the Inlay that was sent, checks
// the envelope, and then goes by the reply id.
void CMosaicMenu::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    Inlay request;
    // Taken before the envelope is checked, because a failed reply also has to be recognised as
    // ours to unlock the screen.
    const bool known = m_pending.take(response, request);
    Json::Value root;
    int code = 0;
    int id = 0;
    const bool read = HttpPost::readEnvelope(HttpPost::getResponseString(response), root, code, id);
    if (!read || code != 200) {
        if (read) HttpPost::processError(id, code);
        // A refused or lost inlay or removal leaves the screen usable.
        if (known) {
            m_bBusy = false;
            m_bReady = true;
            m_iRemoving = -1;
        }
        return;
    }
    switch (id) {
    case kPiecesReply:
        if (const Json::Value* data = HttpPost::dataOrLog(root, id)) onPieces(*data);
        break;
    case kGemsReply:
        if (const Json::Value* data = HttpPost::dataOrLog(root, id)) onGems(*data);
        break;
    case kInlayReply:
        // The sign of socket tells the two requests apart: negative for an inlay, 1 to 3 for a
        // removal. A reply whose record does not fit its id changes nothing.
        if (known && request.socket < 0) {
            onInlaid(request);
        } else {
            log("CMosaicMenu: inlay reply for no request of this screen");
        }
        break;
    case kRemoveReply:
        if (known && request.socket >= 1) {
            onRemoved(root, request);
        } else {
            log("CMosaicMenu: removal reply for no request of this screen");
        }
        break;
    default: log("http unexpected id: %d", id); break;
    }
}

// Rebuilds the inventory from the reply, then asks for the gems. The gem request waits until here
// because onGems selects a piece and fills the socket pictures made below.
void CMosaicMenu::onPieces(const Json::Value& data) {
    // The socket window is built once; a later list reply reuses its sprites and replaces only the
    // pieces.
    if (!m_bWindowBuilt) {
        m_bWindowBuilt = true;
        m_pIcon = gemscreen::addArt(this, "DaoJuKuang.png", Point(140, 246), 16);
        m_pName = gemscreen::addLabel(this, "", 20, Point(310, 290), 16, Size(200, 24), true);
        for (int s = 0; s < 3; ++s) {
            m_socketPictures[s] = gemscreen::addArt(this, "WuBaoShiKuang.png", kSocketPoints[s], 17);
            m_fillMarks[s] = gemscreen::addArt(this, "DaoJuKuang_click.png", kSocketPoints[s], 16);
            if (m_fillMarks[s]) m_fillMarks[s]->setVisible(false);
        }
    }
    for (CItemLabel* piece : m_pieces) {
        piece->removeFromParentAndCleanup(true);
        piece->release();
    }
    m_pieces.clear();
    // The old index would point into the list just emptied.
    m_iSelected = -1;
    int sum = 0;
    if (!gemscreen::numberMember(data, "sum", sum)) log("CMosaicMenu: pieces without a count");
    const int capacity = m_grid.perPage() * m_grid.layout().pages;
    // Pieces past the last page would have no place to stand. With 64 places, a count of 70 shows
    // the first 64.
    if (sum > capacity) {
        log("CMosaicMenu: %d pieces, %d shown", sum, capacity);
        sum = capacity;
    }
    for (int k = 1; k <= sum; ++k) {
        std::string text;
        // A count beyond the members sent reads nothing that is not there.
        if (!gemscreen::textAt(data, k, text)) continue;
        ItemFields f;
        // A short item is only logged; the piece is still created from whatever fields were read.
        if (!ItemString::parse(text, ItemString::Form::Inventory, f))
            log("CMosaicMenu: short item \"%s\"", text.c_str());
        RubbishBin::getInstance()->addTexturePathToBin(f.picture);
        if (!f.owner.empty()) RubbishBin::getInstance()->addTexturePathToBin("XiaoHeiDi.png");
        CItemLabel* piece =
            CItemLabel::Create(f.id, f.level, 1, f.picture, f.name, f.owner, f.type, f.quality, f.extra, f.price,
                               f.stat1, f.stat2, f.sockets[0].kind, f.sockets[0].quality, f.sockets[1].kind,
                               f.sockets[1].quality, f.sockets[2].kind, f.sockets[2].quality);
        // The place comes from the number of pieces kept so far and not from k, so a skipped
        // member leaves no hole in the grid.
        piece->m_home = m_grid.home(static_cast<int>(m_pieces.size()));
        piece->setPosition(piece->m_home);
        addChild(piece, kPieceZ);
        m_pieces.push_back(piece);
    }
    // One frame per page, side by side: centres at x 736, 1200, 1664 and 2128.
    if (m_pageFrames.empty()) {
        for (int k = 0; k < m_grid.layout().pages; ++k) {
            if (Sprite* frame = gemscreen::addArt(this, "QiangHua_Kuang.png",
                                                  Point(736 + kPageWidth * static_cast<float>(k), 362), 2))
                m_pageFrames.push_back(frame);
        }
    }
    HttpPost::getInstance()->send(gemscreen::path("/?ct=info&ac=bs&usersn=%s").c_str(), this,
                                  httpresponse_selector(CMosaicMenu::onRequestCompleted), "td");
}

// Null for an unknown kind or quality. Qualities count from 1 and the vector from 0, so quality 3
// is entry 2.
Texture2D* CMosaicMenu::gemTexture(int kind, int quality) const {
    auto found = m_gemTextures.find(kind);
    if (found == m_gemTextures.end() || !itemkinds::isGemQuality(quality)) return nullptr;
    return found->second[static_cast<size_t>(quality - 1)];
}

Texture2D* CMosaicMenu::socketTexture(int kind) const {
    // Kinds that are no gem kind share the entry under 0, which onGems stores first.
    auto found = m_socketTextures.find(itemkinds::gemKind(kind) ? kind : 0);
    return found == m_socketTextures.end() ? nullptr : found->second;
}

// Loads the textures on the first call, rebuilds the stacks, selects the first piece and opens the
// screen to touches.
void CMosaicMenu::onGems(const Json::Value& data) {
    if (m_gemTextures.empty()) {
        m_socketTextures[0] = itemart::texture(socketPicture(0));
        for (int k = 0; k < itemkinds::kGemKindCount; ++k) {
            const int kind = itemkinds::gemKindAt(k).kind;
            m_socketTextures[kind] = itemart::texture(socketPicture(kind));
            std::vector<Texture2D*>& textures = m_gemTextures[kind];
            // Pushed in rising quality, without gaps even where a texture is null, because
            // gemTexture finds its entry by quality - 1.
            for (int q = itemkinds::kMinGemQuality; q <= itemkinds::kMaxGemQuality; ++q)
                textures.push_back(itemart::texture(itemkinds::gemPicture(kind, q)));
        }
        m_pFrameTexture = itemart::texture("DaoJuKuang.png");
    }
    for (CGemItem* stack : m_stacks) stack->removeFromParentAndCleanup(true);
    m_stacks.clear();
    if (const Json::Value* gems = JsonField::member(data, "1")) {
        const int members = static_cast<int>(gems->isObject() ? gems->size() : 0);
        for (int k = 1; k <= members; ++k) {
            std::string text;
            GemStack stack;
            if (!gemscreen::textAt(*gems, k, text)) continue;
            // An empty stack is left out as well, since stageFrom takes a gem from any listed
            // stack without looking at its count.
            if (!GemStack::parse(text, stack) || stack.count <= 0) {
                log("CMosaicMenu: gem stack \"%s\" left out", text.c_str());
                continue;
            }
            newStack(stack.id, stack.kind, stack.quality, stack.count, kStackZ);
        }
    }
    // Runs after the stacks are in place, because selecting a piece returns staged gems to them
    // and lays them out again.
    if (!m_pieces.empty()) selectPiece(0);
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    auto found = tutorial->m_mapTutorial.find(DDGameTutorial::kGemMune);
    if (found != tutorial->m_mapTutorial.end() && found->second == DDGameTutorial::kFlagPending) {
        if (g_iPlayerLevel == 2) {
            DDGameGuide* guide = DDGameGuide::getIntance();
            guide->setPosition(Point(0, 0));
            addChild(guide, DDGameGuide::kZOrder);
            guide->showDialogBox(18);
        }
        found->second = DDGameTutorial::kFlagDone;
        tutorial->updateTutorialDB(DDGameTutorial::kGemMune);
    }
    m_bDataArrived = true;
    // Touches start only now, when pieces, stacks and socket pictures exist.
    setTouchEnabled(true);
}

// Adds a stack at the end of the list. Its height is taken from the first stack and not from the
// fixed 471, so a list that has been scrolled stays aligned.
CGemItem* CMosaicMenu::newStack(int id, int kind, int quality, int count, int z) {
    const itemdb::GemRow row = itemdb::gem(m_db, kind, quality);
    CGemItem* item = CGemItem::create(row.icon, id, row.name, kind, quality, row.bonus, count, true);
    const float firstY = m_stacks.empty() ? 471.0f : m_stacks.front()->getPositionY();
    item->setPosition(stackPoint(static_cast<int>(m_stacks.size()), firstY));
    addChild(item, z);
    m_stacks.push_back(item);
    return item;
}

// Closes the gaps after a change while keeping the scroll offset, which is stored nowhere but in
// the y of the first stack. A single stack goes back to the starting place, as there is nothing
// left to scroll.
void CMosaicMenu::sort_Gem() {
    if (m_stacks.empty()) return;
    if (m_stacks.size() == 1) {
        m_stacks.front()->setPosition(Point(56, 471));
        return;
    }
    const float firstY = m_stacks.front()->getPositionY();
    for (size_t i = 0; i < m_stacks.size(); ++i) m_stacks[i]->setPosition(stackPoint(static_cast<int>(i), firstY));
}

// Puts one gem back. A stack of the same kind and quality grows by one, so 4 becomes 5; without
// such a stack a new one of 1 is made, and only then are id and z used.
void CMosaicMenu::returnGem(int id, int kind, int quality, int z) {
    for (CGemItem* stack : m_stacks) {
        if (stack->m_kind != kind || stack->m_quality != quality) continue;
        stack->m_count += 1;
        stack->updateGemSumLabel();
        return;
    }
    newStack(id, kind, quality, 1, z);
    sort_Gem();
}

// Empties a staging place and drops its reference. toGrid is true when the gem goes back to the
// player's stacks, false when the piece has taken it.
void CMosaicMenu::clearStaged(int s, bool toGrid) {
    CGem* gem = m_staged[s];
    if (!gem) return;
    // The place is emptied first, but the gem itself must live until its id, kind and quality have
    // been passed on; hence release comes last.
    m_staged[s] = nullptr;
    if (toGrid) returnGem(gem->m_id, gem->m_kind, gem->m_quality, kReturnedZ);
    if (gem->m_pSprite) gem->m_pSprite->removeFromParentAndCleanup(true);
    gem->release();
}

// Draws one socket from its kind and quality. Kind 16 with quality 3 shows the gem and the fill
// mark; kind 16 with quality 0 shows the empty frame of that kind; kind 0 shows the default frame.
void CMosaicMenu::showSocket(int s, int kind, int quality) {
    Sprite* picture = m_socketPictures[s];
    const bool filled = itemkinds::gemKind(kind) && quality > 0;
    if (picture) {
        Texture2D* texture = filled ? gemTexture(kind, quality) : socketTexture(kind);
        if (texture) picture->setTexture(texture);
    }
    if (m_fillMarks[s]) m_fillMarks[s]->setVisible(filled);
}

// An index outside the list is ignored and the old selection stays.
void CMosaicMenu::selectPiece(int i) {
    if (i < 0 || i >= static_cast<int>(m_pieces.size())) return;
    m_iSelected = i;
    if (m_pHighlight) m_pHighlight->setPosition(m_pieces[static_cast<size_t>(i)]->getPosition());
    updateItem();
}

void CMosaicMenu::updateItem() {
    // Staged gems were chosen for the sockets of the piece shown before, so they return to the
    // stacks before the new piece is drawn. This happens even when no piece is selected.
    for (int s = 0; s < 3; ++s) clearStaged(s, true);
    if (m_iSelected < 0 || m_iSelected >= static_cast<int>(m_pieces.size())) return;
    const CItemLabel& piece = *m_pieces[static_cast<size_t>(m_iSelected)];
    if (m_pIcon && piece.m_pIcon && piece.m_pIcon->getTexture()) m_pIcon->setTexture(piece.m_pIcon->getTexture());
    if (m_pName) {
        m_pName->setString(piece.m_name);
        Color3B colour;
        if (itemkinds::qualityColor(piece.m_quality, colour)) m_pName->setColor(colour);
    }
    for (int s = 0; s < 3; ++s) showSocket(s, piece.m_socketKind[s], piece.m_socketQuality[s]);
    sort_Gem();
}

// Gives -1 when the piece is no longer in the list, which callers must test before indexing.
int CMosaicMenu::pieceIndexById(long id) const {
    for (size_t i = 0; i < m_pieces.size(); ++i)
        if (m_pieces[i]->m_id == id) return static_cast<int>(i);
    return -1;
}

// --- staging and inlaying

void CMosaicMenu::stageFrom(int index) {
    // Moves one gem from the stack at index onto the selected piece, on screen only; the server
    // hears of it in send_MosaicRequest. When no socket accepts the gem, nothing changes.
    if (m_iSelected < 0 || index < 0 || index >= static_cast<int>(m_stacks.size())) return;
    const CItemLabel& piece = *m_pieces[static_cast<size_t>(m_iSelected)];
    CGemItem* stack = m_stacks[static_cast<size_t>(index)];
    for (int s = 0; s < 3; ++s) {
        // Sockets are tried from left to right; the first of the gem's own kind with nothing
        // staged on it takes it. For kinds 16, 17, 16 a second gem of kind 16 lands on the third
        // socket.
        if (piece.m_socketKind[s] != stack->m_kind || m_staged[s]) continue;
        const itemdb::GemRow row = itemdb::gem(m_db, stack->m_kind, stack->m_quality);
        CGem* gem = new CGem();
        gem->Create(row.icon, stack->m_id, row.name, stack->m_kind, stack->m_quality, row.bonus);
        if (gem->m_pSprite) {
            gem->m_pSprite->setPosition(kSocketPoints[s]);
            addChild(gem->m_pSprite, 18);
        }
        // The reference from new now belongs to m_staged and is dropped by clearStaged or the
        // destructor.
        m_staged[s] = gem;
        stack->m_count -= 1;
        stack->updateGemSumLabel();
        // A used-up stack must leave both the layer and the list, since the list keeps no
        // reference of its own. The stack pointer is not touched after this.
        if (stack->m_count <= 0) {
            stack->removeFromParentAndCleanup(true);
            m_stacks.erase(m_stacks.begin() + index);
            sort_Gem();
        }
        return;
    }
}

// Handles the end of a touch around the sockets: returning a staged gem, marking a socket, or
// asking to remove a gem already set. A stack touched at the start is staged last.
void CMosaicMenu::update_MosaicWindow(const Point& point) {
    for (int s = 0; s < 3; ++s) {
        if (!socketBox(s).containsPoint(point)) continue;
        // A tap on the marked socket takes its staged gem back. The mark stays, so another stack
        // can be tapped straight away.
        if (m_staged[s] && m_iSelectedSocket == s) {
            clearStaged(s, true);
            continue;
        }
        // With no socket marked, the tap only sets the mark; a further tap acts on it.
        if (m_iSelectedSocket < 0) {
            m_iSelectedSocket = s;
            if (m_pSocketMark) {
                m_pSocketMark->setPosition(kSocketPoints[s]);
                m_pSocketMark->setVisible(true);
            }
            continue;
        }
        const int previous = m_iSelectedSocket;
        m_iSelectedSocket = -1;
        if (m_pSocketMark) {
            m_pSocketMark->setVisible(false);
            m_pSocketMark->setPosition(Point(0, 720));
        }
        if (m_iSelected < 0) continue;
        const CItemLabel& piece = *m_pieces[static_cast<size_t>(m_iSelected)];
        // Kind and quality must both be above 0: a socket with a kind but quality 0 is empty, and
        // there is nothing to remove.
        if (piece.m_socketKind[previous] > 0 && piece.m_socketQuality[previous] > 0) {
            // Kept counting from 1, as the server's "which" expects: index 1 is stored as 2.
            // doConfirm reads it once the player agrees.
            m_iRemoving = previous + 1;
            myPopUpMenu* box = myPopUpMenu::getInstance();
            box->popUpMenu(this, 2, myPopUpMenu::kKindRemoveGem);
            box->setWarningString("是否确定移除宝石");
        }
    }
    // Comes after the loop because the loop may just have set the mark: a touch that starts on a
    // stack and ends on a socket then marks and stages in one go.
    if (m_iSelectedSocket >= 0 && m_iTouchedStack >= 0) stageFrom(m_iTouchedStack);
}

// m_bReady is cleared first, so a second press cannot send the same gems twice. Every way out that
// sends nothing has to set it again, or the button would stay dead.
void CMosaicMenu::Mosaic_Item(Ref* /*sender*/) {
    if (!m_bReady) return;
    m_bReady = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    if (!m_staged[0] && !m_staged[1] && !m_staged[2]) {
        m_bReady = true;
        return;
    }
    send_MosaicRequest();
}

void CMosaicMenu::send_MosaicRequest() {
    if (m_iSelected < 0 || m_iSelected >= static_cast<int>(m_pieces.size())) {
        m_bReady = true;
        return;
    }
    // The record copies kind and quality per socket, so onInlaid can update the piece from what
    // was sent and not from what is staged by then.
    Inlay request;
    request.pieceId = m_pieces[static_cast<size_t>(m_iSelected)]->m_id;
    // One gem id per socket, with 0 where nothing is staged. A gem with id 812 on the middle
    // socket alone sends 0, 812, 0.
    long bids[3] = {0, 0, 0};
    for (int s = 0; s < 3; ++s) {
        if (!m_staged[s]) continue;
        bids[s] = m_staged[s]->m_id;
        request.kind[s] = m_staged[s]->m_kind;
        request.quality[s] = m_staged[s]->m_quality;
    }
    const std::string path = gemscreen::path("/?ct=edit&ac=zb_bs&usersn=%s&zid=%ld&bid1=%ld&bid2=%ld&bid3=%ld",
                                             request.pieceId, bids[0], bids[1], bids[2]);
    // On success m_bReady stays false until the reply; if the request could not be sent, no reply
    // will come to restore it.
    if (m_pending.send(path, this, httpresponse_selector(CMosaicMenu::onRequestCompleted), "td", request)) {
        m_bBusy = true;
    } else {
        m_bReady = true;
    }
}

// Writes the accepted gems into the piece, redraws it if it is the one shown, and plays the
// flashes.
void CMosaicMenu::onInlaid(const Inlay& request) {
    m_bBusy = false;
    // The piece the gems were sent for, wherever the selection is now.
    const int index = pieceIndexById(request.pieceId);
    CItemLabel* piece = index >= 0 ? m_pieces[static_cast<size_t>(index)] : nullptr;
    const bool shown = index >= 0 && index == m_iSelected;
    bool any = false;
    for (int s = 0; s < 3; ++s) {
        // Kind is set only for the sockets that were part of the request; the others keep their
        // state.
        if (request.kind[s] <= 0) continue;
        any = true;
        if (piece) {
            piece->m_socketKind[s] = request.kind[s];
            piece->m_socketQuality[s] = request.quality[s];
        }
        if (shown) {
            showSocket(s, request.kind[s], request.quality[s]);
            // The gem now sits in the piece, so it is dropped without going back to a stack.
            // Returning it would show it twice.
            clearStaged(s, false);
        }
        if (m_flashes[s]) {
            // Stopping an earlier flash also drops its callback; the new sequence brings its own,
            // which makes the screen ready again after 0.2 + 0.2 = 0.4 seconds.
            m_flashes[s]->stopAllActions();
            m_flashes[s]->runAction(Sequence::create(FadeIn::create(0.2f), FadeOut::create(0.2f),
                                                     CallFunc::create([this] { m_bReady = true; })));
        }
    }
    if (any) DDPlayMusic::getIntance()->playMenuMusic(5);
    // With nothing inlaid no flash runs, so the button has to be released here.
    if (!any || !m_flashes[0]) m_bReady = true;
    m_iSelectedSocket = -1;
    if (m_pSocketMark) m_pSocketMark->setVisible(false);
}

// Sends the removal that update_MosaicWindow prepared in m_iRemoving. A socket outside 1 to 3 or a
// lost selection cancels it without a request.
void CMosaicMenu::doConfirm() {
    if (m_iRemoving < 1 || m_iRemoving > 3 || m_iSelected < 0 || m_iSelected >= static_cast<int>(m_pieces.size())) {
        m_iRemoving = -1;
        return;
    }
    Inlay request;
    request.pieceId = m_pieces[static_cast<size_t>(m_iSelected)]->m_id;
    request.socket = m_iRemoving;
    const std::string path =
        gemscreen::path("/?ct=edit&ac=zb_unbs&usersn=%s&zid=%ld&which=%ld", request.pieceId, request.socket);
    log("%s", path.c_str());
    if (m_pending.send(path, this, httpresponse_selector(CMosaicMenu::onRequestCompleted), "td", request))
        m_bBusy = true;
}

// The reply names the gem that came out. It goes back to the stacks, and the socket of the piece
// it was asked for is emptied.
void CMosaicMenu::onRemoved(const Json::Value& root, const Inlay& request) {
    m_bBusy = false;
    const Json::Value* data = HttpPost::dataOrLog(root, kRemoveReply);
    int stackId = 0;
    int kind = 0;
    int quality = 0;
    // All three numbers must be present and name a known kind and quality before a stack is
    // touched. Otherwise only the gem is skipped; the socket is still emptied below.
    if (data && gemscreen::numberMember(*data, "id", stackId) && gemscreen::numberMember(*data, "typeid", kind) &&
        gemscreen::numberMember(*data, "stonelv", quality) && itemkinds::gemKind(kind) &&
        itemkinds::isGemQuality(quality)) {
        for (CGemItem* stack : m_stacks) {
            if (stack->m_kind != kind || stack->m_quality != quality) continue;
            stack->m_count += 1;
            stack->updateGemSumLabel();
            // Kind doubles as a flag here: 0 says the gem has joined an existing stack and no new
            // one is needed.
            kind = 0;
            break;
        }
        if (kind) {
            newStack(stackId, kind, quality, 1, kStackZ);
            sort_Gem();
        }
    } else {
        log("CMosaicMenu: removal reply names no gem");
    }
    // The request counts sockets from 1, the arrays from 0; socket 2 is entry 1.
    const int s = request.socket - 1;
    const int index = pieceIndexById(request.pieceId);
    if (index >= 0) {
        CItemLabel* piece = m_pieces[static_cast<size_t>(index)];
        // Only the quality is cleared. The kind belongs to the socket and stays, so the empty
        // frame shows which gems fit.
        piece->m_socketQuality[s] = 0;
        if (index == m_iSelected) showSocket(s, piece->m_socketKind[s], 0);
    }
    m_iRemoving = -1;
    m_iSelectedSocket = -1;
    if (m_pSocketMark) m_pSocketMark->setVisible(false);
}

// --- paging

void CMosaicMenu::PageDown() {
    // The homes are shifted first, because ScroolBack moves each piece to its m_home. The marker
    // steps 23 to the right per page, and PageUp takes the same 23 back.
    const float dx = m_grid.apply(PagedGrid::kNextPage);
    for (CItemLabel* piece : m_pieces) piece->m_home.x += dx;
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() + Point(23, 0));
    ScroolBack();
}

void CMosaicMenu::PageUp() {
    const float dx = m_grid.apply(PagedGrid::kPreviousPage);
    for (CItemLabel* piece : m_pieces) piece->m_home.x += dx;
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() - Point(23, 0));
    ScroolBack();
}

// Slides pieces, frames and highlight to where the current page wants them. It finishes a page
// turn and also undoes a drag that was too short to turn the page.
void CMosaicMenu::ScroolBack() {
    const float duration = m_grid.layout().duration;
    for (CItemLabel* piece : m_pieces) PagedGrid::moveHome(piece, piece->m_home, duration);
    // Frame places are computed from the page number and not stored: on page 1, frame 1 stands at
    // 736 and frame 0 at 736 - 464 = 272.
    for (size_t k = 0; k < m_pageFrames.size(); ++k)
        PagedGrid::moveHome(m_pageFrames[k],
                            Point(736 + kPageWidth * (static_cast<float>(k) - static_cast<float>(m_grid.page())), 362),
                            duration);
    if (m_pHighlight && m_iSelected >= 0 && m_iSelected < static_cast<int>(m_pieces.size()))
        PagedGrid::moveHome(m_pHighlight, m_pieces[static_cast<size_t>(m_iSelected)]->m_home, duration);
}

// --- touches

void CMosaicMenu::ccTouchesBegan(const std::vector<Touch*>& touches) {
    // Starts a gesture: clears what the last one left, then selects a piece on the right side or
    // notes the touched stack on the upper left.
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    m_lastPoint = point;
    m_fStepX = m_fStepY = m_fDragSum = 0;
    m_touchStartMillis = Clock::timeOfDayMillis();
    if (m_pEquipPanel) m_pEquipPanel->clean();
    if (m_pGemPanel) m_pGemPanel->clean();
    m_iDragState = 0;
    m_iTouchedStack = -1;
    // While gems go in or come out, the piece and its staging stay put.
    if (m_bBusy) return;
    if (point.x > 530) {
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            // The selected piece is passed over, because selecting it again would send its staged
            // gems back to the stacks.
            if (static_cast<int>(i) == m_iSelected || !m_pieces[i]->touchItem(point)) continue;
            selectPiece(static_cast<int>(i));
            break;
        }
    } else if (point.y > 345) {
        for (size_t i = 0; i < m_stacks.size(); ++i) {
            if (!m_stacks[i]->boundingBox().containsPoint(point)) continue;
            // Only noted here; the gem is taken when the touch ends, so a sideways drag can still
            // call it off.
            m_iTouchedStack = static_cast<int>(i);
            break;
        }
    }
}

void CMosaicMenu::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    m_fStepX = point.x - m_lastPoint.x;
    m_fStepY = point.y - m_lastPoint.y;
    m_lastPoint = point;
    // The first step of more than 10 decides the gesture: 2 pages the inventory, 3 and 4 scroll
    // the stacks up and down. Later steps cannot switch between paging and scrolling.
    if (m_iDragState == 0) {
        if (point.x > 530 && point.x < 940 && std::fabs(m_fStepX) > 10.0f) {
            m_iDragState = 2;
            m_iTouchedStack = -1;
            // Paging drops the marked socket and the touched stack, so letting go does not stage a
            // gem.
            m_iSelectedSocket = -1;
            if (m_pSocketMark) m_pSocketMark->setVisible(false);
            if (m_pEquipPanel) m_pEquipPanel->clean();
            if (m_pGemPanel) m_pGemPanel->clean();
        } else if (m_fStepY > 10.0f) {
            m_iDragState = 3;
        } else if (m_fStepY < -10.0f) {
            m_iDragState = 4;
        }
    }
    if (m_iDragState == 2) {
        // The sum grows even outside the strip below, where the pieces stop following the finger,
        // so the page decision counts the whole drag.
        m_fDragSum += m_fStepX;
        if (point.x > 540 && point.x < 934) {
            for (CItemLabel* piece : m_pieces) PagedGrid::moveBy(piece, m_fStepX);
            for (Sprite* frame : m_pageFrames) PagedGrid::moveBy(frame, m_fStepX);
            PagedGrid::moveBy(m_pHighlight, m_fStepX);
        }
    } else if ((m_iDragState == 3 || m_iDragState == 4) && !m_stacks.empty()) {
        const float firstY = m_stacks.front()->getPositionY();
        const float lastY = m_stacks.back()->getPositionY();
        bool move = false;
        // Below ten stacks, the list may be pulled down while its last row is above 370 and pushed
        // up again while its first row is below 450.
        if (m_stacks.size() < 10) {
            move = m_fStepY > 0 ? firstY < 450 : lastY > 370;
        } else {
            // Longer lists scroll up until the last row reaches 370. With 12 stacks that row
            // starts at 471 - 172 = 299, so there is room to move. They scroll down while the
            // first row is above 450.
            move = m_fStepY > 0 ? lastY < 370 : firstY > 450;
        }
        if (move)
            for (CGemItem* stack : m_stacks) PagedGrid::moveBy(stack, 0, m_fStepY);
    }
}

void CMosaicMenu::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    if (m_iDragState == 2) {
        // Every outcome ends in ScroolBack, directly or through the page turn, so the pieces never
        // stay where the finger left them.
        switch (m_grid.turnFor(m_fDragSum)) {
        case PagedGrid::kNextPage: PageDown(); break;
        case PagedGrid::kPreviousPage: PageUp(); break;
        default: ScroolBack(); break;
        }
    }
    // While a request is on its way, sockets and staging must stay as they were sent.
    if (!m_bBusy) update_MosaicWindow(point);
    m_iDragState = 0;
}

// --- leaving

void CMosaicMenu::transToCombineMenu(Ref* /*sender*/) {
    // Does nothing until the screen is ready, which also keeps the player here while an inlay is
    // waiting for its reply.
    if (!m_bReady) return;
    RubbishBin::getInstance()->clearBin();
    // Not set again: this screen is being replaced, and a second tap must not start another change
    // of scene.
    m_bReady = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Scene* next = Scene::create();
    if (CCombineMenu* layer = CCombineMenu::create()) next->addChild(layer);
    Director::getInstance()->replaceScene(next);
}
