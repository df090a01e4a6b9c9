/*
 * Builds the arena's formation screen and keeps it in step with the server. The layer draws its
 * fixed parts first, then asks for the player's data; the reply fills the field cells and the
 * bench with cards. From then on touches move cards between m_bench and m_fields, and each
 * finished move is shown locally and sent out without waiting for an answer. Changing the
 * formation deals the seated heroes out again over the new active cells. The field must be
 * initialized for the current m_iTactics before heroes are seated, because seating depends on the
 * active flags and on labels and frames that initialization resets.
 */
#include "game/castle/arena/CTacticsMenu.h"

#include <cstdlib>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/arena/CPKSelectMenu.h"
#include "game/castle/arena/FightRound_Structure.h"
#include "game/castle/heroes/CHero.h"
#include "game/castle/hub/BasicUILayout.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

// One formation's static data: toggle pictures, toggle position and the two description texts. The
// normal picture serves as both the resting and the pressed image of the toggle's off state, and
// the chosen picture does the same for the on state.
struct Tactics {
    const char* name;
    const char* normal;
    const char* chosen;
    Point toggle;
    const char* chosenText;
    const char* text;
};

// Row r belongs to tag kFirstTactics + r, so the order here must match the rows of
// kTacticsFieldMasks. Row 2, for example, holds the texts of tag 7166 and its cells come from mask
// row 2.
const Tactics kTactics[CTacticsMenu::kTacticsCount] = {
    {"长蛇阵",
     "ChangSheZhen.png",
     "ChangSheZhen_click.png",
     {790, 508},
     "增加上场武将的普通伤害",
     "增加上场武将的普通伤害能力"},
    {"偃月阵", "YanYueZhen.png", "YanYueZhen_click.png", {882, 508}, "增加上场武将的暴击", "增加上场武将的暴击能力"},
    {"锥形阵", "ChuXingZhen.png", "ChuXingZhen_click.png", {790, 414}, "增加上场武将的闪避", "增加上场武将的闪避能力"},
    {"七星阵", "QiXingZhen.png", "QiXingZhen_click.png", {882, 414}, "增加上场武将的反击", "增加上场武将的反击能力"},
    {"雁行阵", "YanXingZhen.png", "YanXingZhen_click.png", {790, 318}, "增加上场武将的防御", "增加上场武将的防御能力"},
};

// Hero id and kind of a "heros" or "list" entry ("id,kind").
struct Entry {
    // An id of 0 stands for no hero; initialize_TacticsHeroList leaves such a place empty.
    int id = 0;
    int kind = 0;
};
// A missing key leaves the text empty and an entry with fewer numbers leaves the rest at 0, so
// callers get an Entry in either case and test its id where an empty place matters.
Entry entryOf(const Json::Value& object, const std::string& key) {
    Entry entry;
    std::string text;
    if (const Json::Value* value = JsonField::member(object, key.c_str())) JsonField::read(*value, text);
    const std::vector<int> values = readArenaInts(text, 2);
    if (!values.empty()) entry.id = values[0];
    if (values.size() > 1) entry.kind = values[1];
    return entry;
}

}  // namespace

// A 1 marks a cell that can hold a hero, indexed by cell 0 to 8. Each row has exactly five ones,
// which is what lets the server's positions 1 to 5 and the five "heros" entries map onto cells in
// order; a new row must keep that count. The extern declaration in the header gives this const
// array external linkage.
const int kTacticsFieldMasks[5][9] = {
    {1, 0, 0, 1, 1, 0, 0, 1, 1},  // 7164
    {0, 1, 1, 1, 0, 1, 1, 0, 0},  // 7165
    {0, 1, 0, 1, 0, 1, 1, 0, 1},  // 7166
    {1, 0, 1, 0, 1, 0, 1, 0, 1},  // 7167
    {1, 0, 1, 1, 0, 1, 0, 1, 0},  // 7168
};

Scene* CTacticsMenu::scene() {
    Scene* scene = Scene::create();
    if (CTacticsMenu* layer = CTacticsMenu::create()) scene->addChild(layer);
    return scene;
}

CTacticsMenu* CTacticsMenu::create() { return createWithInit<CTacticsMenu>(); }

const char* CTacticsMenu::tacticsName(int tag) { return kTactics[tacticsRow(tag)].name; }
const char* CTacticsMenu::tacticsChosenText(int tag) { return kTactics[tacticsRow(tag)].chosenText; }
const char* CTacticsMenu::tacticsText(int tag) { return kTactics[tacticsRow(tag)].text; }

// Two columns, filled left to right and then downwards, 98 units per row. Slot 0 is (76, 512),
// slot 1 is (164, 512), slot 2 is (76, 414) and slot 7 is (164, 218). These are the unscrolled
// places.
Point CTacticsMenu::benchSlot(size_t k) {
    return Point(k % 2 == 0 ? 76.0f : 164.0f, 512.0f - 98.0f * static_cast<float>(k / 2));
}

// Cards are held by raw pointers and are not children of the layer, so they have to be released
// here. This body runs before the base class is destroyed, while the icons can still be taken off
// the layer.
CTacticsMenu::~CTacticsMenu() { clearCards(); }

bool CTacticsMenu::init() {
    if (!Layer::init()) return false;
    m_pLoading = LabelTTF::create("Loading...", "Arial-BoldMT", 20);
    m_pLoading->setPosition(Point(480, 360));
    addChild(m_pLoading, kLoadingZ);
    // The request goes out from a scheduled call with zero delay rather than from init itself, so
    // the labels and toggles that the reply handler writes to are already in place.
    scheduleOnce(schedule_selector(CTacticsMenu::GetData), 0);

    RubbishBin* bin = RubbishBin::getInstance();
    const float scale = ScreenLayout::isSmallWindowInPixels() ? 1.0f : 2.0f;
    const std::pair<const char*, int> pictures[] = {{"JingJi_ZhenFa_bj.jpg", 0}, {"JingJi_ZhenFa_DaDong.png", kCellZ}};
    for (const auto& picture : pictures) {
        bin->addTexturePathToBin(picture.first);
        if (Sprite* sprite = Sprite::create(picture.first)) {
            sprite->setAnchorPoint(Point(0, 0));
            sprite->setPosition(Point(0, 0));
            sprite->setScale(scale);
            addChild(sprite, picture.second);
        }
    }
    // Both labels start empty; showTexts fills them once the formation is known from the reply.
    m_pNameLabel = LabelTTF::create("", "Arial-BoldMT", 24, Size(100, 28), TextHAlignment::LEFT);
    m_pNameLabel->setPosition(Point(340, 536));
    addChild(m_pNameLabel, kLabelZ);
    m_pTextLabel =
        LabelTTF::create("", "Arial-BoldMT", 20, Size(250, 60), TextHAlignment::LEFT, TextVAlignment::CENTER);
    m_pTextLabel->setPosition(Point(560, 536));
    addChild(m_pTextLabel, kLabelZ);
    initialize_UI();
    setTouchEnabled(true);
    return true;
}

void CTacticsMenu::initialize_UI() {
    if (BasicUILayout* strip = BasicUILayout::create()) {
        strip->setPosition(Point(0, 0));
        addChild(strip, kStripZ);
        strip->unlockingGameMenu(g_iPlayerLevel);
    }
    RubbishBin* bin = RubbishBin::getInstance();
    bin->addTexturePathToBin("Start_button.png");
    bin->addTexturePathToBin("Start_button_click.png");
    if (MenuItemImage* start = MenuItemImage::create("Start_button.png", "Start_button_click.png", this,
                                                     menu_selector(CTacticsMenu::transToPK))) {
        start->setPosition(Point(838, 142));
        ScreenLayout::halveOnSmallWindowInPixels({start});
        Menu* menu = Menu::createWithItem(start);
        menu->setPosition(Point(0, 0));
        addChild(menu, kMenuZ);
    }
    Menu* toggles = Menu::create();
    toggles->setPosition(Point(0, 0));
    // A toggle's tag carries its formation, which is how SelectTactics learns what was tapped. A
    // toggle that could not be made leaves a null in m_toggles, so code using that array has to
    // test its entries.
    for (int row = 0; row < kTacticsCount; ++row) {
        const Tactics& tactics = kTactics[row];
        bin->addTexturePathToBin(tactics.normal);
        bin->addTexturePathToBin(tactics.chosen);
        MenuItemToggle* toggle = MenuItemToggle::createWithTarget(
            this, menu_selector(CTacticsMenu::SelectTactics), MenuItemImage::create(tactics.normal, tactics.normal),
            MenuItemImage::create(tactics.chosen, tactics.chosen));
        if (!toggle) continue;
        toggle->setTag(kFirstTactics + row);
        toggle->setPosition(tactics.toggle);
        ScreenLayout::halveOnSmallWindowInPixels({toggle});
        toggles->addChild(toggle);
        m_toggles[row] = toggle;
    }
    addChild(toggles, kMenuZ);
}

// Null for an unknown tag, and also for a known one whose toggle could not be created.
MenuItemToggle* CTacticsMenu::getToggle(int tag) const {
    return isKnownTactics(tag) ? m_toggles[tag - kFirstTactics] : nullptr;
}

// The loading label goes away when the request is sent, not when the reply arrives. The pointer is
// cleared so that a further call does not touch a removed node.
void CTacticsMenu::GetData(float /*dt*/) {
    if (m_pLoading) {
        m_pLoading->removeFromParent();
        m_pLoading = nullptr;
    }
    const std::string path = "/?ct=info&ac=zf&usersn=" + HttpPost::encodeQueryValue(g_szUserID);
    HttpPost::getInstance()->send(path.c_str(), this, httpresponse_selector(CTacticsMenu::onRequestCompleted), "td");
}

// Handles the replies to both the data request and the formation change. Only the data reply
// rebuilds the screen: it sets the formation first, then drops the old cards, resets the field,
// seats the heroes and fills the bench, each step relying on the one before.
void CTacticsMenu::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    const char* text = HttpPost::getResponseString(response);
    if (!text) return;
    int id = 0;
    if (!HttpPost::readOkEnvelope(text, m_reply, id)) return;
    // The formation change was already applied in SelectTactics when the request was sent, so its
    // reply needs no further work.
    if (id == kTacticsReplyId) return;
    if (id != kDataReplyId) {
        log("http unexpected id: %d", id);
        return;
    }
    // An empty object stands in when the reply has no data, so the lookups below find nothing and
    // the screen is drawn with the default formation, an empty field and an empty bench. It is
    // static because data may refer to it.
    static const Json::Value kNone(Json::objectValue);
    const Json::Value* found = HttpPost::dataOrLog(m_reply, id);
    const Json::Value& data = found ? *found : kNone;
    // This count decides in transToPK whether a fight may start. Without the field the former
    // value stays.
    if (const Json::Value* pk = JsonField::member(data, "pknum")) JsonField::read(*pk, g_iPKRemain);
    std::string tactics;
    if (const Json::Value* value = JsonField::member(data, "tatics")) JsonField::read(*value, tactics);
    // The tag is read as text and converted here; empty or non-numeric text gives 0, which is not
    // a known formation and so ends in the logged fallback to 7164.
    const int tag = std::atoi(tactics.c_str());
    if (!isKnownTactics(tag)) log("CTacticsMenu: unknown formation \"%s\", %d taken", tactics.c_str(), kDefaultTactics);
    m_iTactics = isKnownTactics(tag) ? tag : kDefaultTactics;

    clearCards();
    initialize_TacticsField();
    const Json::Value* heros = JsonField::member(data, "heros");
    initialize_TacticsHeroList(heros ? *heros : kNone);
    const Json::Value* list = JsonField::member(data, "list");
    initialize_HeroList(list ? *list : kNone);
    setToggles();
    showTexts(false);

    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    // Tutorial step 16 takes precedence over step 17 when both are set to 1; 0 means that no guide
    // is shown.
    const int dialog = !tutorial                          ? 0
                       : tutorial->m_mapTutorial[16] == 1 ? 20
                       : tutorial->m_mapTutorial[17] == 1 ? 23
                                                          : 0;
    if (dialog != 0) {
        if (DDGameGuide* guide = DDGameGuide::getIntance()) {
            guide->setPosition(Point(0, 0));
            addChild(guide, DDGameGuide::kZOrder);
            guide->showDialogBox(dialog);
        }
    }
}

// Sets each cell's geometry and active flag for m_iTactics and creates its nodes on the first call
// only. Frames are hidden and names cleared each time, so heroes must be seated after this call.
// The hero pointers are left alone: callers empty the cells beforehand with clearCards or unseat.
void CTacticsMenu::initialize_TacticsField() {
    RubbishBin* bin = RubbishBin::getInstance();
    bin->addTexturePathToBin("DaoJuKuang.png");
    bin->addTexturePathToBin("WuJiangXuanZe_Di.png");
    for (int i = 0; i < kCells; ++i) {
        TaticField_Structure& cell = m_fields[i];
        cell.center = TaticField_Structure::cellCenter(i);
        // The touch square is centred on the cell, so half its side is taken off in both
        // directions.
        const float half = TaticField_Structure::kTouchSize / 2;
        cell.touch = Rect(cell.center.x - half, cell.center.y - half, TaticField_Structure::kTouchSize,
                          TaticField_Structure::kTouchSize);
        cell.active = isActiveCell(m_iTactics, i) ? 1 : 0;
        // Later calls reuse the nodes; creating them again would stack second copies on the layer.
        if (!m_bFieldBuilt) {
            cell.frame = Sprite::create("DaoJuKuang.png");
            cell.base = Sprite::create("WuJiangXuanZe_Di.png");
            cell.name = LabelTTF::create("", "Arial-BoldMT", 20);
            if (cell.frame) {
                cell.frame->setPosition(Point(cell.center.x, cell.center.y + 10));
                ScreenLayout::halveOnSmallWindowInPixels({cell.frame});
                addChild(cell.frame, kCellZ);
            }
            if (cell.base) {
                cell.base->setPosition(cell.center);
                ScreenLayout::halveOnSmallWindowInPixels({cell.base});
                addChild(cell.base, kCellZ);
            }
            cell.name->setPosition(Point(cell.center.x, cell.center.y - 42));
            addChild(cell.name, kCellNameZ);
        }
        if (cell.frame) cell.frame->setVisible(false);
        // Only the base shows which cells are usable in this formation. The frame appears with a
        // hero, in seat.
        if (cell.base) cell.base->setVisible(cell.active != 0);
        cell.name->setString("");
    }
    m_bFieldBuilt = true;
}

// The card comes back with the reference from new, which the caller must place in a cell or on the
// bench so that dropCard can release it later. Only its icon is ever added to the layer.
CHero* CTacticsMenu::makeCard(int id, int kind) {
    auto* card = new CHero();
    card->Create(id, kind, 0, "", 0, 0, 0, 0, 0, 0, 0, 0.0f);
    return card;
}

// Takes the icon off the layer before the release, since the card may no longer exist afterwards.
// Whoever calls this must also clear or drop the pointer held in m_fields or m_bench.
void CTacticsMenu::dropCard(CHero* card) {
    if (!card) return;
    if (card->m_pIcon) card->m_pIcon->removeFromParent();
    card->release();
}

// Overwrites the cell's hero pointer without releasing a former card, so an occupied cell needs
// its card taken out first. The place, 10 above the cell centre to match the frame, is also stored
// in m_slotPosition, where putBack returns a card after a failed drop.
void CTacticsMenu::seat(int cell, CHero* card) {
    TaticField_Structure& field = m_fields[cell];
    field.hero = card;
    const Point home(field.center.x, field.center.y + 10);
    card->setPosition(home);
    card->m_slotPosition = home;
    if (card->m_pIcon) {
        // A new card's icon has no parent yet, while one dragged from the bench or another cell is
        // already on this layer and only needs its drawing order changed.
        if (card->m_pIcon->getParent() != this) {
            addChild(card->m_pIcon, kFieldIconZ);
        } else {
            reorderChild(card->m_pIcon, kFieldIconZ);
        }
    }
    if (field.name) field.name->setString(card->m_sName);
    if (field.frame) field.frame->setVisible(true);
}

// Empties the cell but does not release the card; the caller must keep the pointer and seat, bench
// or drop it.
void CTacticsMenu::unseat(int cell) {
    TaticField_Structure& field = m_fields[cell];
    field.hero = nullptr;
    if (field.name) field.name->setString("");
    if (field.frame) field.frame->setVisible(false);
}

// Appends the card without giving it a slot; callers lay the bench out afterwards. Pass newFrame
// as false only when a frame has become free, since m_benchFrames is matched to m_bench by index.
void CTacticsMenu::toBench(CHero* card, bool newFrame) {
    m_bench.push_back(card);
    if (card->m_pIcon) {
        if (card->m_pIcon->getParent() != this) {
            addChild(card->m_pIcon, kBenchIconZ);
        } else {
            reorderChild(card->m_pIcon, kBenchIconZ);
        }
    }
    if (newFrame) {
        Sprite* frame = Sprite::create("DaoJuKuang.png");
        if (frame) {
            ScreenLayout::halveOnSmallWindowInPixels({frame});
            addChild(frame, kBenchFrameZ);
        }
        // A frame that failed to load is stored as null, which keeps the indices of frames and
        // cards aligned.
        m_benchFrames.push_back(frame);
    }
}

// The entries "1" to "5" go to the active cells in cell order. An entry without a hero still uses
// up its cell: in formation 7164 the active cells are 0, 3, 4, 7 and 8, so an empty entry "2"
// leaves cell 3 vacant and entry "3" still lands on cell 4.
void CTacticsMenu::initialize_TacticsHeroList(const Json::Value& heros) {
    std::vector<Entry> entries;
    for (int k = 1; k <= kTacticsCount; ++k) entries.push_back(entryOf(heros, std::to_string(k)));
    size_t next = 0;
    for (int c = 0; c < kCells; ++c) {
        if (!m_fields[c].active) continue;
        const Entry entry = next < entries.size() ? entries[next] : Entry();
        ++next;
        if (entry.id > 0) seat(c, makeCard(entry.id, entry.kind));
    }
}

void CTacticsMenu::initialize_HeroList(const Json::Value& list) {
    // Entries are looked up by the keys "1" to the object's size, so anything other than an object
    // gives an empty bench.
    const unsigned int count = list.isObject() ? list.size() : 0;
    for (unsigned int k = 1; k <= count; ++k) {
        const Entry entry = entryOf(list, std::to_string(k));
        toBench(makeCard(entry.id, entry.kind), true);
    }
    for (size_t k = 0; k < m_bench.size(); ++k) {
        const Point slot = benchSlot(k);
        m_bench[k]->setPosition(slot);
        m_bench[k]->m_slotPosition = slot;
        if (m_benchFrames[k]) m_benchFrames[k]->setPosition(slot);
    }
}

// Releases the cards of field and bench and empties both lists, but keeps the cells' own nodes.
// Cell names and frames are not reset here; initialize_TacticsField does that next in the reply
// handler.
void CTacticsMenu::clearCards() {
    for (TaticField_Structure& field : m_fields) {
        dropCard(field.hero);
        field.hero = nullptr;
    }
    for (CHero* card : m_bench) dropCard(card);
    m_bench.clear();
    for (Sprite* frame : m_benchFrames)
        if (frame) frame->removeFromParent();
    m_benchFrames.clear();
}

void CTacticsMenu::setToggles() {
    for (int row = 0; row < kTacticsCount; ++row)
        if (m_toggles[row]) m_toggles[row]->setSelectedIndex(kFirstTactics + row == m_iTactics ? 1 : 0);
}

void CTacticsMenu::showTexts(bool chosen) {
    m_pNameLabel->setString(tacticsName(m_iTactics));
    m_pTextLabel->setString(chosen ? tacticsChosenText(m_iTactics) : tacticsText(m_iTactics));
}

// Switches formation at once and tells the server. Heroes keep their place number, not their cell,
// and are rebuilt as new cards from the old ones' id and kind.
void CTacticsMenu::SelectTactics(Ref* sender) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const Node* item = dynamic_cast<Node*>(sender);
    const int tag = item ? item->getTag() : 0;
    if (!isKnownTactics(tag) || tag == m_iTactics) {
        // Sets the pictures back to the formation in use, so tapping the current one does not
        // leave it looking switched off.
        setToggles();
        return;
    }
    const std::string path =
        "/?ct=edit&ac=zf&usersn=" + HttpPost::encodeQueryValue(g_szUserID) + "&id=" + std::to_string(tag);
    HttpPost::getInstance()->send(path.c_str(), this, httpresponse_selector(CTacticsMenu::onRequestCompleted), "td");
    const int oldTag = m_iTactics;
    m_iTactics = tag;
    setToggles();
    showTexts(true);

    // The heroes keep their places by number: the k-th place of the old
    // formation to the k-th of the new one.
    std::vector<bool> occupied;
    std::vector<CHero*> cards;
    // The old layout has to be read before initialize_TacticsField overwrites the active flags.
    // occupied gets one entry per old place, cards only the heroes found, both in cell order; with
    // heroes on cells 0 and 4 of 7164, occupied is {1, 0, 1, 0, 0} and cards holds two.
    for (int c = 0; c < kCells; ++c) {
        if (m_fields[c].active) occupied.push_back(m_fields[c].hero != nullptr);
        if (m_fields[c].hero) cards.push_back(m_fields[c].hero);
        unseat(c);
    }
    initialize_TacticsField();
    const std::vector<int> seats = reseat(oldTag, tag, occupied);
    for (int c = 0; c < kCells; ++c) {
        if (seats[c] < 0) continue;
        // seats holds indices into cards, not into occupied, so empty places are not counted.
        const CHero* old = cards[static_cast<size_t>(seats[c])];
        seat(c, makeCard(old->m_iHeroID, old->m_iKind));
    }
    // Released only now, because the new cards are made from the old ones' values.
    for (CHero* card : cards) dropCard(card);
}

// Lays the bench out again after a move. A bench of more than eight cards keeps its scrolled
// height, taken from the first icon: with that at 561, slot 2 goes to 463. At eight or fewer,
// where scrolling is off, the cards return to the fixed slots.
void CTacticsMenu::sort_AvailableHero_Vector() {
    if (m_bench.empty()) return;
    const float top = m_bench.front()->m_pIcon ? m_bench.front()->m_pIcon->getPosition().y : benchSlot(0).y;
    for (size_t k = 0; k < m_bench.size(); ++k) {
        Point point = benchSlot(k);
        if (m_bench.size() > kScrollCards) point.y = top - 98.0f * static_cast<float>(k / 2);
        m_bench[k]->setPosition(point);
        m_bench[k]->m_slotPosition = point;
        if (m_bench[k]->m_pIcon) reorderChild(m_bench[k]->m_pIcon, kBenchIconZ);
        if (k < m_benchFrames.size() && m_benchFrames[k]) {
            m_benchFrames[k]->setPosition(point);
            reorderChild(m_benchFrames[k], kBenchFrameZ);
        }
    }
}

// Opens the opponent list only if fights remain and at least one cell holds a hero; otherwise it
// shows a message and stays on this screen.
void CTacticsMenu::transToPK(Ref* /*sender*/) {
    if (g_iPKRemain < 1) {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        box->popUpMenu(nullptr, 1, myPopUpMenu::kKindMessage);
        box->setWarningString("今天竞技次数已用完。");
        return;
    }
    bool anyHero = false;
    for (const TaticField_Structure& field : m_fields) anyHero = anyHero || field.hero;
    if (!anyHero) {
        DDWarningMenu::showOn(this, "请选择上场武将", kWarningZ);
        return;
    }
    RubbishBin::getInstance()->clearBin();
    Director::getInstance()->replaceScene(CPKSelectMenu::scene());
    DDPlayMusic::getIntance()->playMenuMusic(4);
}

// Positions are the server's 1 to 5, and 0 means the bench: taking a benched hero to cell 4 of
// formation 7164 sends old=0 and new=3. No callback is given, so the reply does not come back to
// this layer.
void CTacticsMenu::sendMove(const CHero* card, int oldPosition, int newPosition) {
    const std::string path = "/?ct=edit&ac=zf_hero&usersn=" + HttpPost::encodeQueryValue(g_szUserID) +
                             "&id=" + std::to_string(card->m_iHeroID) + "&old=" + std::to_string(oldPosition) +
                             "&new=" + std::to_string(newPosition);
    HttpPost::getInstance()->send(path.c_str());
}

// Looks at inactive cells as well, so a caller must still check the active flag before seating a
// hero. The result is -1 beside the field.
int CTacticsMenu::cellAt(const Point& point) const {
    for (int c = 0; c < kCells; ++c)
        if (m_fields[c].touch.containsPoint(point)) return c;
    return -1;
}

// Notes which card lies under the finger but does not start a drag yet; that needs a hold, judged
// in ccTouchesMoved. At most one of m_iBench and m_iSource is set, with the bench tested first.
void CTacticsMenu::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_current = m_previous = touches.front()->getLocation();
    m_iMode = kModeIdle;
    m_fScroll = 0;
    m_iBench = -1;
    m_iSource = -1;
    m_iTarget = -1;
    m_touchStartMs = Clock::now() * 1000.0;
    for (size_t k = 0; k < m_bench.size(); ++k) {
        if (m_bench[k]->m_pIcon && m_bench[k]->m_pIcon->boundingBox().containsPoint(m_current)) {
            m_iBench = static_cast<int>(k);
            return;
        }
    }
    for (int c = 0; c < kCells; ++c) {
        CHero* hero = m_fields[c].hero;
        if (hero && hero->m_pIcon && hero->m_pIcon->boundingBox().containsPoint(m_current)) {
            m_iSource = c;
            reorderChild(hero->m_pIcon, kDragZ);
            return;
        }
    }
}

void CTacticsMenu::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_current = touches.front()->getLocation();
    m_fStep = m_current.y - m_previous.y;
    // Measures the vertical step since the previous event, not the distance from where the touch
    // began.
    const bool still = m_fStep < kDragStill && m_fStep > -kDragStill;
    // A drag starts only from idle, after more than 100 ms, on a nearly still move and with a card
    // under the finger. On a bench of more than eight, a move that does not qualify sets a scroll
    // mode below, so that touch can no longer become a drag.
    if (m_iMode == kModeIdle && still && Clock::now() * 1000.0 - m_touchStartMs > kDragDelayMs &&
        (m_iBench >= 0 || m_iSource >= 0)) {
        m_iMode = kModeDrag;
        if (m_iBench >= 0 && m_bench[static_cast<size_t>(m_iBench)]->m_pIcon)
            reorderChild(m_bench[static_cast<size_t>(m_iBench)]->m_pIcon, kDragZ);
    }
    if (m_iMode == kModeDrag) {
        // Drag mode is entered only with one of the two indices set, so without a bench index
        // m_iSource names the cell. The card merely follows the finger; the lists change in
        // endDrag.
        CHero* card = m_iBench >= 0 ? m_bench[static_cast<size_t>(m_iBench)] : m_fields[m_iSource].hero;
        if (card) card->setPosition(m_current);
        m_iTarget = cellAt(m_current);
    } else if (m_bench.size() > kScrollCards) {
        m_iMode = m_fStep > 0 ? kModeScrollUp : kModeScrollDown;
        const Sprite* last = m_bench.back()->m_pIcon;
        const Sprite* first = m_bench.front()->m_pIcon;
        // Scrolling up ends once the last card is above 80, scrolling down once the first is below
        // 256.
        const bool stop =
            m_iMode == kModeScrollUp ? last && last->getPosition().y > 80 : first && first->getPosition().y < 256;
        if (!stop && m_current.x > 70 && m_current.x < 160) {
            m_fScroll += m_fStep;
            for (size_t k = 0; k < m_bench.size(); ++k) {
                CHero* card = m_bench[k];
                // m_slotPosition moves along with the card, so a later putBack returns it to its
                // scrolled place.
                const Point point(card->m_slotPosition.x, card->m_slotPosition.y + m_fStep);
                card->setPosition(point);
                card->m_slotPosition = point;
                if (k < m_benchFrames.size() && m_benchFrames[k])
                    m_benchFrames[k]->setPosition(
                        Point(m_benchFrames[k]->getPosition().x, m_benchFrames[k]->getPosition().y + m_fStep));
            }
        }
    }
    m_previous = m_current;
}

// Returns the dragged card to its stored place and drawing order. Nothing else needs undoing, as
// m_bench and m_fields do not change during a drag.
void CTacticsMenu::putBack() {
    CHero* card = m_iBench >= 0    ? m_bench[static_cast<size_t>(m_iBench)]
                  : m_iSource >= 0 ? m_fields[m_iSource].hero
                                   : nullptr;
    if (card) {
        card->setPosition(card->m_slotPosition);
        if (card->m_pIcon) reorderChild(card->m_pIcon, m_iBench >= 0 ? kBenchIconZ : kFieldIconZ);
    }
}

void CTacticsMenu::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty() || m_iMode != kModeDrag) return;
    endDrag(touches.front()->getLocation());
    m_iMode = kModeIdle;
}

void CTacticsMenu::ccTouchesCancelled(const std::vector<Touch*>& touches) {
    // A drag the system takes away goes back where it came from.
    if (m_iMode == kModeDrag) putBack();
    m_iMode = kModeIdle;
}

// Settles a drop by where the card came from and what lies under the finger. A displaced hero goes
// to the bench and does not trade places, and only the dragged hero's move is sent.
void CTacticsMenu::endDrag(const Point& point) {
    // The cell under the finger where it is lifted; a drop beside every cell
    // has none.
    m_iTarget = cellAt(point);
    const int target = m_iTarget;
    const int source = m_iSource;
    const bool targetActive = target >= 0 && m_fields[target].active;
    auto inside = [&](int cell) { return cell >= 0 && m_fields[cell].touch.containsPoint(point); };

    if (m_iBench >= 0) {
        const size_t index = static_cast<size_t>(m_iBench);
        CHero* card = m_bench[index];
        if (!targetActive) {
            putBack();
            return;
        }
        CHero* former = m_fields[target].hero;
        m_bench.erase(m_bench.begin() + static_cast<long>(index));
        // Keeps one frame per bench card. With five cards, a drop on an occupied cell takes one
        // and adds one, so five frames stay; a drop on an empty cell leaves four cards, and the
        // frame at the old index goes too.
        if (former) {
            unseat(target);
            toBench(former, false);  // it takes the frame the card leaves
        } else if (index < m_benchFrames.size()) {
            if (m_benchFrames[index]) m_benchFrames[index]->removeFromParent();
            m_benchFrames.erase(m_benchFrames.begin() + static_cast<long>(index));
        }
        seat(target, card);
        sendMove(card, 0, positionOf(m_iTactics, target));
        sort_AvailableHero_Vector();
        return;
    }
    // From here on the card came from the field.
    if (source < 0 || !m_fields[source].hero) return;
    CHero* hero = m_fields[source].hero;
    // An empty active cell takes the hero. Its old position is worked out from the source cell,
    // since the formation is the same on both sides of the move.
    if (targetActive && !m_fields[target].hero && inside(target)) {
        unseat(source);
        seat(target, hero);
        sendMove(hero, positionOf(m_iTactics, source), positionOf(m_iTactics, target));
    } else if (target == source || inside(source)) {
        putBack();
        return;
    } else if (target >= 0 && m_fields[target].hero) {
        // Both pointers must be held before the cells are emptied, as unseat clears them. The
        // source cell stays empty, and the displaced hero needs a new frame because no bench card
        // left.
        CHero* former = m_fields[target].hero;
        unseat(source);
        unseat(target);
        seat(target, hero);
        toBench(former, true);
        sendMove(hero, positionOf(m_iTactics, source), positionOf(m_iTactics, target));
    } else {
        // Dropped outside the field or on an inactive cell, the hero goes to the bench, sent as
        // new position 0.
        unseat(source);
        toBench(hero, true);
        sendMove(hero, positionOf(m_iTactics, source), 0);
    }
    sort_AvailableHero_Vector();
}

bool CTacticsMenu::isKnownTactics(int tag) { return tag >= kFirstTactics && tag < kFirstTactics + kTacticsCount; }

// The result is always 0 to 4, so the tables can be indexed with it for whatever tag is passed.
int CTacticsMenu::tacticsRow(int tag) { return (isKnownTactics(tag) ? tag : kDefaultTactics) - kFirstTactics; }

bool CTacticsMenu::isActiveCell(int tag, int cell) {
    return cell >= 0 && cell < kCells && kTacticsFieldMasks[tacticsRow(tag)][cell] == 1;
}

// In formation 7164, whose row begins 1, 0, 0, 1, 1, cell 3 has position 2 and cell 4 has position
// 3, while cell 1 is inactive and gives 0.
int CTacticsMenu::positionOf(int tag, int cell) {
    if (!isActiveCell(tag, cell)) return 0;
    int position = 0;
    for (int c = 0; c <= cell; ++c) position += kTacticsFieldMasks[tacticsRow(tag)][c];
    return position;
}

// The inverse of positionOf: position 4 of formation 7165 is cell 5, after cells 1, 2 and 3. The
// test for a position above 0 keeps 0 from matching an inactive cell.
int CTacticsMenu::cellOfPosition(int tag, int position) {
    for (int c = 0; c < kCells; ++c)
        if (positionOf(tag, c) == position && position > 0) return c;
    return -1;
}

// Walks the new formation's active cells, with k counting places and next counting heroes. From
// {1, 0, 1, 0, 0} to 7165, place 1 is cell 1 and gets hero 0, place 2 is cell 2 and stays -1, and
// place 3 is cell 3 and gets hero 1. The old tag is not needed, because the places are already
// listed in order.
std::vector<int> CTacticsMenu::reseat(int /*oldTag*/, int newTag, const std::vector<bool>& occupiedPlaces) {
    std::vector<int> seats(kCells, -1);
    int next = 0;  // the next card of the taken-off list
    int count = 0;
    for (bool held : occupiedPlaces) count += held ? 1 : 0;
    size_t k = 0;
    for (int c = 0; c < kCells && next < count; ++c) {
        if (!isActiveCell(newTag, c)) continue;
        if (k < occupiedPlaces.size() && occupiedPlaces[k]) seats[c] = next++;
        ++k;
    }
    return seats;
}
