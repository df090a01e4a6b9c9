/*
 * Runs the screen on which heroes put on and take off equipment. Data arrives in a chain: init
 * schedules GetData, which requests the heroes; onHeroList then requests the bag, and onBag
 * enables touches. A tap selects a hero, bag piece or worn piece and opens a pop-up, whose button
 * posts a notification back here. The handler sends a request, and local data changes when
 * onEquipped receives the reply. Bag pieces are addressed by their index in m_bag, which also
 * fixes their grid place, so any insertion or removal must be followed by a new layout and a check
 * of stored indices.
 */
#include "game/items/equipment/CEquipmentMenu.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/MoveTo.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/Touch.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/heroes/CHero.h"
#include "game/castle/heroes/CHero_Training.h"
#include "game/castle/heroes/CPK_HeroUpgrade.h"
#include "game/castle/heroes/Hero_ExpUpView.h"
#include "game/castle/hub/BasicUILayout.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/equipment/CEquipmentInfomation.h"
#include "game/items/equipment/CHeroInfomation.h"
#include "game/items/model/ItemArt.h"
#include "game/items/model/ItemDatabase.h"
#include "game/items/model/ItemString.h"
#include "game/items/model/widgets/CItem.h"
#include "game/items/popups/PopupSupport.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"

using namespace engine;

namespace {

constexpr int kLabelZ = 20;
constexpr int kArtZ = 10;
// The hero highlight is added at 7, between the frame at 6 and the icon at 8, so it covers the
// frame but not the portrait.
constexpr int kHeroIconZ = 8;
constexpr int kHeroFrameZ = 6;
// Pieces enter at 8 when the bag loads or at 12 when they come from a slot, and drop to kBagLaidZ,
// just above the page frames, once a layout or page move has run.
constexpr int kBagPieceZ = 8;
constexpr int kBagLaidZ = 3;
constexpr int kSlotPieceZ = 12;
constexpr int kPageFrameZ = 2;
// Pieces and frames glide to a new page a little slower than they snap back;
// the highlight always takes the page-turn time.
constexpr float kPageTurnSeconds = 0.25f;
constexpr float kSnapBackSeconds = 0.2f;
// Highlights with nothing to mark are parked here instead of being hidden or removed.
const Point kOffScreen(0, 960);
// Shared by both pop-ups and equal to the centre of slot 1.
const Point kPopUpPosition(216, 262);
const Color3B kWhite(255, 255, 255);
const Color3B kCaptionColor(0, 216, 255);

struct StatLabelPlace {
    const char* caption;
    Point captionAt;
    Point valueAt;
};

// Indexed by stat label. The order must stay the same as in the values array of setHeroStats:
// health, attack, defence, hit, critical, counter, dodge.
const StatLabelPlace kStatPlaces[CEquipmentMenu::kLabelCount] = {
    {"气血", Point(468, 496), Point(504, 496)}, {"攻击", Point(468, 466), Point(504, 466)},
    {"防御", Point(468, 436), Point(504, 436)}, {"命中", Point(468, 406), Point(504, 406)},
    {"暴击", Point(608, 496), Point(646, 496)}, {"反击", Point(608, 466), Point(646, 466)},
    {"闪避", Point(608, 436), Point(646, 436)},
};
const StatLabelPlace kDerivedPlaces[3] = {
    {"攻击强度", Point(794, 496), Point(860, 496)},
    {"攻击范围", Point(794, 466), Point(860, 466)},
    {"攻击频率", Point(794, 436), Point(860, 436)},
};

// The stat label that shows a gem stat.
int labelOfStat(int stat) {
    switch (stat) {
    case itemkinds::kAttack: return CEquipmentMenu::kAttack;
    case itemkinds::kDefence: return CEquipmentMenu::kDefence;
    case itemkinds::kCounter: return CEquipmentMenu::kCounter;
    case itemkinds::kHit: return CEquipmentMenu::kHit;
    case itemkinds::kHealth: return CEquipmentMenu::kHealth;
    case itemkinds::kDodge: return CEquipmentMenu::kDodge;
    case itemkinds::kCritical: return CEquipmentMenu::kCritical;
    // getStatLabel turns -1 into null, and setStatLabel then does nothing, so a stat without a
    // label is skipped.
    default: return -1;
    }
}

// Icons stand 86 apart from x = 130, so hero 2 starts at x = 302. This is the resting place before
// any drag of the strip.
Point heroIconPosition(int i) { return Point(130.0f + 86.0f * static_cast<float>(i), 512.0f); }

// Returns false both for a missing key and for a value that JsonField cannot read as a string, so
// callers handle the two alike.
bool stringMember(const Json::Value& object, const char* key, std::string& out) {
    const Json::Value* value = JsonField::member(object, key);
    return value && JsonField::read(*value, out);
}

// Returns null when the picture cannot be made, so the caller has to test the result before using
// it. With corner set, the position means the lower left corner instead of the centre.
Sprite* addArt(Node* parent, const char* name, const Point& at, int z, bool corner = false) {
    Sprite* sprite = itemart::sprite(name);
    if (!sprite) return nullptr;
    if (corner) sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

// --- making

CEquipmentMenu* CEquipmentMenu::create() { return createWithInit<CEquipmentMenu>(); }

Scene* CEquipmentMenu::scene() {
    Scene* scene = Scene::create();
    // If the layer cannot be made, the caller still gets a scene, an empty one.
    if (CEquipmentMenu* layer = create()) scene->addChild(layer);
    return scene;
}

CEquipmentMenu::~CEquipmentMenu() {
    // Both subscriptions made in init end here, or the notification centre would go on calling a
    // destroyed screen.
    NotificationCenter::getInstance()->removeObserver(this, CEquipmentInfomation::kEquipNotification);
    NotificationCenter::getInstance()->removeObserver(this, CEquipmentInfomation::kUnequipNotification);
    // The screen holds one reference of its own to each bag piece, worn piece and hero, apart from
    // the one their parent node holds.
    for (CItem* piece : m_bag) piece->release();
    for (CItem*& piece : m_slotItems) {
        if (piece) piece->release();
        piece = nullptr;
    }
    for (CHeroInfomation* hero : m_heroes) hero->release();
    itemdb::close(&m_db);
}

// Fails if either pop-up cannot be made. The touch code relies on this and uses both pointers
// without testing them.
bool CEquipmentMenu::init() {
    if (!Layer::init()) return false;
    m_iSelectedHero = -1;

    m_pEquipPopUp = CEquipmentInfomation::create();
    m_pUnequipPopUp = CEquipmentInfomation::create();
    if (!m_pEquipPopUp || !m_pUnequipPopUp) return false;
    m_pEquipPopUp->createInfomation(CEquipmentInfomation::kModeEquip);
    m_pUnequipPopUp->createInfomation(CEquipmentInfomation::kModeUnequip);
    for (CEquipmentInfomation* popUp : {m_pEquipPopUp, m_pUnequipPopUp}) {
        // Hides the pop-up until the first tap fills it.
        popUp->clean();
        addChild(popUp, kPopUpZ);
        popUp->setPosition(kPopUpPosition);
    }

    buildView();

    NotificationCenter* centre = NotificationCenter::getInstance();
    // Both handlers are told apart by name alone: each of the two pop-ups has a different mode and
    // so posts a different notification.
    centre->addObserver(this, callfuncO_selector(CEquipmentMenu::onEquipItem),
                        CEquipmentInfomation::kEquipNotification);
    centre->addObserver(this, callfuncO_selector(CEquipmentMenu::onUnEquipItem),
                        CEquipmentInfomation::kUnequipNotification);
    m_iPage = 0;
    m_pLoading = LabelTTF::create("Loading...", "Arial-BoldMT", 20);
    m_pLoading->setPosition(Point(480, 360));
    addChild(m_pLoading, kPopUpZ);
    // A delay of 0 puts GetData on the scheduler, so it runs after init has returned and the
    // screen has been assembled.
    scheduleOnce(schedule_selector(CEquipmentMenu::GetData), 0.0f);
    return true;
}

void CEquipmentMenu::buildView() {
    if (Sprite* back = addArt(this, "JiangLingZhuangBei_bj.jpg", Point(0, 0), 0, true))
        back->setScale(back->getScale() * 2.0f);
    if (Sprite* overlay = addArt(this, "JiangLingZhuangBei_DaDong.png", Point(0, 0), kArtZ, true))
        overlay->setScale(overlay->getScale() * 2.0f);
    // Stays one node for the life of the screen; placeHeroHighlight moves it to the selected hero.
    m_pHeroHighlight = addArt(this, "DaoJuKuang_click.png", kOffScreen, 7);
    m_pBagHighlight = addArt(this, "DaoJuKuang_click.png", kOffScreen, 3);
    addArt(this, "JianTou_Left.png", Point(58, 511), kArtZ);
    addArt(this, "JianTou_Right.png", Point(376, 511), kArtZ);
    m_pPageMarker = addArt(this, "FanYe.png", Point(628, 144), kArtZ);

    // The caption is fixed, while the value label starts empty and is right-aligned in its box, so
    // numbers of different length end at the same x.
    for (int i = 0; i < kLabelCount; ++i) {
        LabelTTF* caption = LabelTTF::create(kStatPlaces[i].caption, "Arial-BoldMT", 20);
        caption->setColor(kCaptionColor);
        caption->setPosition(kStatPlaces[i].captionAt);
        addChild(caption, kLabelZ);
        m_statLabels[i] = LabelTTF::create("", "Arial-BoldMT", 20, Size(116, 24), TextHAlignment::RIGHT);
        m_statLabels[i]->setPosition(kStatPlaces[i].valueAt);
        addChild(m_statLabels[i], kLabelZ);
    }
    for (int i = 0; i < 3; ++i) {
        LabelTTF* caption = LabelTTF::create(kDerivedPlaces[i].caption, "Arial-BoldMT", 20);
        caption->setColor(kCaptionColor);
        caption->setPosition(kDerivedPlaces[i].captionAt);
        addChild(caption, kLabelZ);
        m_derivedLabels[i] = LabelTTF::create("", "Arial-BoldMT", 20, Size(116, 24), TextHAlignment::RIGHT);
        m_derivedLabels[i]->setPosition(kDerivedPlaces[i].valueAt);
        addChild(m_derivedLabels[i], kLabelZ);
    }
    m_pName = LabelTTF::create("", "Arial-BoldMT", 20);
    m_pName->setPosition(Point(180, 440));
    addChild(m_pName, kLabelZ);
    m_pType = LabelTTF::create("", "Arial-BoldMT", 20);
    m_pType->setPosition(Point(220, 400));
    addChild(m_pType, kLabelZ);
    m_pLevel = LabelTTF::create("", "Arial-BoldMT", 20);
    m_pLevel->setPosition(Point(260, 440));
    addChild(m_pLevel, kLabelZ);

    m_pLevelTip = addArt(this, "TiShi_DengJi.png", Point(480, 320), kArtZ);
    if (m_pLevelTip) m_pLevelTip->setOpacity(0);

    // Tabs reach the screen through a callback that captures this. Upgrade and experience leave
    // through the delayed transtMenu, training switches at once.
    m_pTabRow = HeroTabRow::create(HeroTabRow::kEquipment, "tag_Equipment_click.png", Point(70, 602),
                                   HeroTabRow::tabsForLevel(g_iPlayerLevel), [this](HeroTabRow::Tab tab) {
                                       // These tags must match the ones doDelay compares when it
                                       // picks the next layer.
                                       if (tab == HeroTabRow::kUpgrade) transtMenu(101);
                                       if (tab == HeroTabRow::kExperience) transtMenu(102);
                                       if (tab == HeroTabRow::kTraining) transToTrainingMenu();
                                   });
    if (m_pTabRow) addChild(m_pTabRow, kLabelZ);

    m_pStrip = BasicUILayout::create();
    if (m_pStrip) {
        m_pStrip->setPosition(Point(0, 0));
        addChild(m_pStrip, kLabelZ);
        m_pStrip->unlockingGameMenu(g_iPlayerLevel);
    }
}

// --- requests and replies

void CEquipmentMenu::GetData(float /*dt*/) {
    if (m_pLoading) {
        m_pLoading->removeFromParentAndCleanup(true);
        // The label dies with its removal from the parent, so the pointer is cleared to keep a
        // second call from touching it.
        m_pLoading = nullptr;
    }
    if (!m_db) itemdb::open(&m_db);
    // Without a connection the chain stops here: no heroes are requested and onBag, which enables
    // touches, is not reached.
    if (g_bConnectSuccesfull) request_HeroInfo();
}

void CEquipmentMenu::request_HeroInfo() {
    const std::string path = itempopup::requestPath("/?ct=info&ac=hero&usersn=%s", 0);
    HttpPost::getInstance()->send(path.c_str(), this, httpresponse_selector(CEquipmentMenu::onRequestCompleted), "td");
}

void CEquipmentMenu::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    EquipRequest request;
    // The hero and bag requests go straight to HttpPost and are not entered in m_pending, so known
    // matters for equip replies alone.
    const bool known = m_pending.take(response, request);
    // Once doDelay has removed the children, a late reply must not build new ones.
    if (m_bLeaving) return;
    Json::Value root;
    int id = 0;
    if (!HttpPost::readOkEnvelope(HttpPost::getResponseString(response), root, id)) return;
    const Json::Value* data = HttpPost::dataObject(root);
    switch (id) {
    case kHeroListReply:
        if (data) onHeroList(*data);
        break;
    case kBagReply:
        if (data) onBag(*data);
        break;
    case kEquipReply:
        // Without the stored request there is no telling which hero, slot and piece the reply is
        // about.
        if (!known) {
            log("CEquipmentMenu: equip reply for no request of this screen");
            break;
        }
        onEquipped(root, request);
        break;
    default: log("http unexpected id: %d", id); break;
    }
}

// Replaces the whole hero list, selects the first hero and asks for the bag. All that hangs on the
// old list goes first: icons, frames, selection and the worn pieces on display.
void CEquipmentMenu::onHeroList(const Json::Value& data) {
    for (CHeroInfomation* hero : m_heroes) {
        // The icon is a child of this screen but is reached through the hero, so it is detached
        // before the hero is released.
        if (hero->m_pHero->m_pIcon) hero->m_pHero->m_pIcon->removeFromParentAndCleanup(true);
        hero->release();
    }
    m_heroes.clear();
    for (Sprite* frame : m_heroFrames) frame->removeFromParentAndCleanup(true);
    m_heroFrames.clear();
    m_iSelectedHero = -1;
    // These show the slots of the hero selected until now and would be stale once the list is
    // replaced.
    for (CItem*& piece : m_slotItems) {
        if (!piece) continue;
        piece->removeFromParentAndCleanup(true);
        piece->release();
        piece = nullptr;
    }
    m_iTouchedSlot = -1;

    // The reply numbers the slots from 1, while the code counts from 0: key "1" fills slot 0.
    static const char* const kSlotKeys[itemkinds::kSlotCount] = {"1", "2", "3", "4", "5"};
    const unsigned count = data.size();
    for (unsigned k = 1; k <= count; ++k) {
        const Json::Value* entry = JsonField::member(data, std::to_string(k).c_str());
        std::string record;
        // An entry without a record is skipped, so an index in m_heroes need not be k - 1. With
        // entry 2 of 3 unusable, entry 3 becomes hero 1.
        if (!entry || !stringMember(*entry, "info", record)) continue;
        CHeroInfomation* hero = CHeroInfomation::create();
        // Keeps the hero beyond the current frame; the matching release is in the destructor or at
        // the next hero list.
        hero->retain();
        // A short record is logged, but the hero is still listed.
        if (!hero->ADDHero(record)) log("CEquipmentMenu: short hero record \"%s\"", record.c_str());
        if (const Json::Value* equipment = JsonField::member(*entry, "equipment")) {
            for (int s = 0; s < itemkinds::kSlotCount; ++s) {
                std::string text;
                if (!stringMember(*equipment, kSlotKeys[s], text)) continue;
                ItemFields fields;
                ItemString::parse(text, ItemString::Form::Slot, fields);
                // An id of 0 or less stands for an empty slot, so nothing is set.
                if (fields.id <= 0) continue;
                RubbishBin::getInstance()->addTexturePathToBin(fields.picture);
                hero->setSlot(s, fields);
            }
        }
        m_heroes.push_back(hero);
        addHeroIcon(static_cast<int>(m_heroes.size()) - 1);
    }
    if (!m_heroes.empty()) {
        m_iSelectedHero = 0;
        placeHeroHighlight();
        updateHero(0);
    }
    // Sent when the heroes are in place, and also when the list came out empty, since onBag is
    // what makes the screen respond.
    const std::string path = itempopup::requestPath("/?ct=info&ac=equipment&usersn=%s&id=%d", 1);
    HttpPost::getInstance()->send(path.c_str(), this, httpresponse_selector(CEquipmentMenu::onRequestCompleted), "td");
}

void CEquipmentMenu::addHeroIcon(int i) {
    CHeroInfomation* hero = m_heroes[static_cast<size_t>(i)];
    const Point at = heroIconPosition(i);
    if (hero->m_pHero->m_pIcon) {
        hero->m_pHero->m_pIcon->setPosition(at);
        addChild(hero->m_pHero->m_pIcon, kHeroIconZ);
    }
    Sprite* frame = itemart::sprite("DaoJuKuang.png");
    // An empty sprite stands in for a missing picture, so that m_heroFrames keeps one entry per
    // hero and index i means the same hero in both lists.
    if (!frame) frame = Sprite::create();
    frame->setPosition(at);
    addChild(frame, kHeroFrameZ);
    m_heroFrames.push_back(frame);
}

// Gives the place of bag index j as seen from page 0. Index 7 is column 2 and row 1, hence x = 517
// + 168 = 685 plus the shift of its page, and y = 308 - 94 = 214. Callers subtract the current
// page's shift.
Point CEquipmentMenu::bagHome(int j) {
    const int page = j / kPageSize;
    const int row = (j / 5) % 2;
    return Point(517.0f + 84.0f * static_cast<float>(j % 5) + kPageWidth * static_cast<float>(page),
                 308.0f - 94.0f * static_cast<float>(row));
}

// Used both to place worn pieces and to hit-test taps, so the two cannot disagree. A number
// outside the slots yields (0, 0).
Point CEquipmentMenu::slotCentre(int n) {
    static const Point kCentres[itemkinds::kSlotCount] = {Point(125, 343), Point(216, 262), Point(306, 181),
                                                          Point(125, 181), Point(306, 343)};
    return n >= 0 && n < itemkinds::kSlotCount ? kCentres[n] : Point(0, 0);
}

// Rebuilds the bag from the reply. The old pieces go first, along with the selected and touched
// indices that pointed at them.
void CEquipmentMenu::onBag(const Json::Value& data) {
    for (CItem* piece : m_bag) {
        piece->removeFromParentAndCleanup(true);
        piece->release();
    }
    m_bag.clear();
    m_iSelectedBag = -1;
    m_iTouchedBag = -1;
    for (Sprite* frame : m_pageFrames) frame->removeFromParentAndCleanup(true);
    m_pageFrames.clear();
    for (int k = 0; k <= kLastPage; ++k) {
        Sprite* frame = itemart::sprite("JiangLingZhuangBei_Kuang.png");
        // An empty sprite keeps the index in m_pageFrames equal to the page number, which
        // moveBagHome counts on.
        if (!frame) frame = Sprite::create();
        frame->setPosition(Point(686.0f + kPageWidth * static_cast<float>(k), 262.0f));
        addChild(frame, kPageFrameZ);
        m_pageFrames.push_back(frame);
    }

    int sum = 0;
    const Json::Value* sumValue = JsonField::member(data, "sum");
    if (!sumValue || !HttpPost::readNumber(*sumValue, sum)) log("CEquipmentMenu: bag reply without a count");
    // The count comes from the reply; it is capped so that the grid does not run past the pages
    // there are.
    if (sum > kBagCapacity) {
        log("CEquipmentMenu: bag of %d pieces, %d shown", sum, kBagCapacity);
        sum = kBagCapacity;
    }
    for (int k = 1; k <= sum; ++k) {
        std::string text;
        if (!stringMember(data, std::to_string(k).c_str(), text)) continue;
        ItemFields fields;
        if (!ItemString::parse(text, ItemString::Form::Bag, fields))
            log("CEquipmentMenu: short item \"%s\"", text.c_str());
        RubbishBin::getInstance()->addTexturePathToBin(fields.picture);
        CItem* piece = CItem::create(fields);
        // The index is taken from the bag and not from k, so a skipped entry leaves no hole in the
        // grid.
        const int j = static_cast<int>(m_bag.size());
        // m_home is where the piece belongs on screen for the current page, so the pages already
        // turned are subtracted.
        piece->m_home = bagHome(j) - Point(kPageWidth * static_cast<float>(m_iPage), 0);
        piece->setPosition(piece->m_home);
        addChild(piece, kBagPieceZ);
        m_bag.push_back(piece);
    }
    runTutorialPrompts();
    // From here on the tabs respond too; transtMenu and transToTrainingMenu return early until
    // this is set.
    m_bDataArrived = true;
    setTouchEnabled(true);
}

// Shows at most one guide. The branches are tried in order, and the first pending step shuts out
// the later ones even if the player's level keeps its guide from showing.
void CEquipmentMenu::runTutorialPrompts() {
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    std::map<int, int>& flags = tutorial->m_mapTutorial;
    auto flag = [&](int k) {
        // Looked up with find, because operator[] would insert an entry for each flag merely asked
        // about. A missing flag reads as 0.
        auto found = flags.find(k);
        return found == flags.end() ? 0 : found->second;
    };
    auto guide = [&](int n) {
        DDGameGuide* layer = DDGameGuide::getIntance();
        layer->setPosition(Point(0, 0));
        addChild(layer, DDGameGuide::kZOrder);
        layer->showDialogBox(n);
    };
    // Changes the flag in memory and then has the tutorial store it, so both must go through here
    // together.
    auto setDone = [&](int k) {
        flags[k] = DDGameTutorial::kFlagDone;
        tutorial->updateTutorialDB(k);
    };
    const int pending = DDGameTutorial::kFlagPending;
    if (flag(DDGameTutorial::kHeroUpgrade) == pending) {
        if (g_iPlayerLevel <= 3) guide(7);
    } else if (flag(DDGameTutorial::kClickJiangling) == pending) {
        if (g_iPlayerLevel <= 3) {
            // The flag stays pending after this guide; the first equip reply that reaches
            // onEquipped marks it done.
            guide(9);
        } else {
            setDone(DDGameTutorial::kClickJiangling);
        }
        // Marked done on either path above, whether or not the guide was shown.
        setDone(DDGameTutorial::kSelectItem);
    } else if (flag(DDGameTutorial::kHeroPK) != pending && flag(DDGameTutorial::kHeroTraining) == pending &&
               g_iPlayerLevel > 3) {
        guide(24);
    }
}

// Applies a confirmed change to the local hero and bag, then redraws. It works from the stored
// request, so the player may have picked another hero or piece in the meantime.
void CEquipmentMenu::onEquipped(const Json::Value& root, const EquipRequest& request) {
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    auto found = tutorial->m_mapTutorial.find(DDGameTutorial::kClickJiangling);
    if (found != tutorial->m_mapTutorial.end() && found->second == DDGameTutorial::kFlagPending) {
        found->second = DDGameTutorial::kFlagDone;
        tutorial->updateTutorialDB(DDGameTutorial::kClickJiangling);
    }

    // The hero and slot the request was sent for, whatever is selected now.
    const int heroIndex = heroIndexById(request.heroId);
    if (heroIndex < 0) {
        log("CEquipmentMenu: equip reply for hero %d, who is not listed", request.heroId);
        return;
    }
    CHeroInfomation* hero = m_heroes[static_cast<size_t>(heroIndex)];
    std::string record;
    const Json::Value* data = HttpPost::dataObject(root);
    if (data && stringMember(*data, "info", record)) {
        // The new stats are read from the reply and not computed here. Without a record the old
        // stats stay, but the piece is still moved below.
        CHeroInfomation::readStats(record, *hero->m_pHero);
    } else {
        log("CEquipmentMenu: equip reply without a hero record");
    }

    if (request.unequip) {
        const itemInfo_Structure* worn = hero->slot(request.slot);
        // Moves the piece only if the slot still holds the one the request named, so a repeated
        // reply cannot move a different piece.
        if (worn && worn->id == request.pieceId) {
            // The copy has to be made before clearSlot, since worn points at what the slot holds.
            CItem* copy = CItem::create(*worn);
            appendToBag(copy);
            hero->clearSlot(request.slot);
        }
    } else {
        const int j = bagIndexById(request.pieceId);
        if (j >= 0) {
            // The piece worn until now goes to the end of the bag, which leaves index j valid for
            // the two steps that follow. With 6 pieces and j = 2 it lands at 6, and the removal of
            // 2 then moves it to 5.
            if (const itemInfo_Structure* worn = hero->slot(request.slot)) appendToBag(CItem::create(*worn));
            // Copies the bag piece's data into the slot, so this has to come before removeBagPiece
            // releases it.
            hero->setSlot(request.slot, std::make_unique<itemInfo_Structure>(m_bag[static_cast<size_t>(j)]->toInfo()));
            removeBagPiece(j);
        } else {
            log("CEquipmentMenu: equipped piece %d is no longer in the bag", request.pieceId);
        }
        // The selected index would now name another piece, so the selection is dropped and its
        // highlight parked.
        m_iSelectedBag = -1;
        if (m_pBagHighlight) m_pBagHighlight->setPosition(kOffScreen);
    }
    sortInventory();
    // Redraws the hero on display, who may not be the one the request changed. This also rebuilds
    // the worn pieces from the slots.
    if (m_iSelectedHero >= 0) updateHero(m_iSelectedHero);
}

int CEquipmentMenu::heroIndexById(int heroId) const {
    for (size_t i = 0; i < m_heroes.size(); ++i) {
        if (m_heroes[i]->m_pHero->m_iHeroID == heroId) return static_cast<int>(i);
    }
    return -1;
}

// Looks a piece up by id because its index may have moved between request and reply; -1 means it
// is gone.
int CEquipmentMenu::bagIndexById(int pieceId) const {
    for (size_t j = 0; j < m_bag.size(); ++j) {
        if (m_bag[j]->m_id == pieceId) return static_cast<int>(j);
    }
    return -1;
}

// Takes over the caller's reference to the piece. No position is set here, so sortInventory must
// follow before the piece is in its grid place.
void CEquipmentMenu::appendToBag(CItem* piece) {
    RubbishBin::getInstance()->addTexturePathToBin(piece->m_icon);
    addChild(piece, kSlotPieceZ);
    m_bag.push_back(piece);
}

// Needs a valid index. The piece is detached and released before its entry is erased.
void CEquipmentMenu::removeBagPiece(int j) {
    CItem* piece = m_bag[static_cast<size_t>(j)];
    piece->removeFromParentAndCleanup(true);
    piece->release();
    m_bag.erase(m_bag.begin() + j);
    // Keeps the touched index on the same piece: with 4 touched and 2 removed it becomes 3. The
    // selected index is not adjusted here; onEquipped resets it.
    if (m_iTouchedBag == j) m_iTouchedBag = -1;
    if (m_iTouchedBag > j) --m_iTouchedBag;
}

// Keeps the order of m_bag and just lays the pieces out again by index, closing the gap of a
// removed one. They jump to their places without animation.
void CEquipmentMenu::sortInventory() {
    for (size_t j = 0; j < m_bag.size(); ++j) {
        CItem* piece = m_bag[j];
        piece->m_home = bagHome(static_cast<int>(j)) - Point(kPageWidth * static_cast<float>(m_iPage), 0);
        piece->setPosition(piece->m_home);
        reorderChild(piece, kBagLaidZ);
    }
}

// --- the hero panel

LabelTTF* CEquipmentMenu::getStatLabel(int label) const {
    return label >= 0 && label < kLabelCount ? m_statLabels[label] : nullptr;
}

LabelTTF* CEquipmentMenu::getDerivedLabel(int n) const { return n >= 0 && n < 3 ? m_derivedLabels[n] : nullptr; }

// With difference set, 12 shows as a green "+12", -5 as a red "-5" and 0 in white. Without it the
// plain number is shown in white, which also wipes the colours of an earlier comparison.
void CEquipmentMenu::setStatLabel(int label, int value, bool difference) {
    LabelTTF* text = getStatLabel(label);
    if (!text) return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, difference && value > 0 ? "+%d" : "%d", value);
    text->setString(buffer);
    if (!difference) {
        text->setColor(kWhite);
    } else if (value > 0) {
        text->setColor(Color3B(10, 240, 10));
    } else if (value < 0) {
        text->setColor(Color3B(240, 10, 10));
    } else {
        text->setColor(kWhite);
    }
}

// Writes a hero's own values over whatever comparison the labels showed, and works out the three
// derived figures from them.
void CEquipmentMenu::setHeroStats(const CHeroInfomation& hero) {
    const CHero& c = *hero.m_pHero;
    // Must follow the label order, since index i picks both the value and its label.
    const int values[kLabelCount] = {c.m_iHealth,   c.m_iAttack,  c.m_iDefence, c.m_iHit,
                                     c.m_iCritical, c.m_iCounter, c.m_iDodge};
    for (int i = 0; i < kLabelCount; ++i) {
        m_shownStats[i] = values[i];
        setStatLabel(i, values[i], false);
    }
    // An attack of 1000 gives 800.
    m_derived[0] = static_cast<float>(c.m_iAttack) * 0.8f;
    // Health 3000 plus defence 136 makes 3136; divided by 31360 that is 0.1, and with 0.24 added
    // and scaled by 100 it shows as 34.0%.
    m_derived[1] = (static_cast<float>(c.m_iHealth + c.m_iDefence) / 31360.0f + 0.24f) * 100.0f;
    // Dodge plus hit of 1800 gives 0.1, then 0.2 with the base added, shown as 20.0%.
    m_derived[2] =
        static_cast<float>((static_cast<double>(static_cast<float>(c.m_iDodge + c.m_iHit) / 18000.0f) + 0.1) * 100.0);
    char text[64];
    // The cast drops the fraction: an attack of 99 gives 79.2 and shows as "+79".
    std::snprintf(text, sizeof text, "+%d", static_cast<int>(m_derived[0]));
    m_derivedLabels[0]->setString(text);
    std::snprintf(text, sizeof text, "+%.1f%%", m_derived[1]);
    m_derivedLabels[1]->setString(text);
    std::snprintf(text, sizeof text, "+%.1f%%", m_derived[2]);
    m_derivedLabels[2]->setString(text);
}

// Shows hero i in the panel; an index outside the list is ignored. The worn pieces are thrown away
// and made anew from the hero's slots, so pointers taken from m_slotItems do not survive this
// call.
void CEquipmentMenu::updateHero(int i) {
    if (i < 0 || i >= static_cast<int>(m_heroes.size())) return;
    const CHeroInfomation& hero = *m_heroes[static_cast<size_t>(i)];
    setHeroStats(hero);
    m_pName->setString(hero.m_pHero->m_sName);
    m_pType->setString(hero.m_pHero->m_sType);
    char level[32];
    std::snprintf(level, sizeof level, "LV %d", hero.m_pHero->m_iLevel);
    m_pLevel->setString(level);

    for (int s = 0; s < itemkinds::kSlotCount; ++s) {
        if (m_slotItems[s]) {
            m_slotItems[s]->removeFromParentAndCleanup(true);
            m_slotItems[s]->release();
            m_slotItems[s] = nullptr;
        }
        const itemInfo_Structure* worn = hero.slot(s);
        if (!worn) continue;
        CItem* piece = CItem::create(*worn);
        piece->m_home = slotCentre(s);
        piece->setPosition(piece->m_home);
        addChild(piece, kSlotPieceZ);
        m_slotItems[s] = piece;
    }
    // A touched slot that is empty for this hero is forgotten, as there is nothing left to take
    // off.
    if (m_iTouchedSlot >= 0 && !m_slotItems[m_iTouchedSlot]) m_iTouchedSlot = -1;
}

// Computes what each stat would gain or lose if piece replaced worn; a null worn counts as zero.
// With a first stat of 50 against 30, and gems on that same stat worth 10 against 4, the result is
// 20 + 6 = 26.
void CEquipmentMenu::statDifferences(const CItem& piece, const CItem* worn, sqlite3* db,
                                     int out[itemkinds::kStatCount]) {
    for (int i = 0; i < itemkinds::kStatCount; ++i) out[i] = 0;
    if (const itemkinds::ItemType* type = itemkinds::itemType(piece.m_type)) {
        // The worn value is booked under the stat of the new piece's type, so both pieces should
        // be of a type that shares these stats. Adding also keeps the sum right if both stats are
        // the same.
        out[type->firstStat] += piece.m_stat1 - (worn ? worn->m_stat1 : 0);
        out[type->secondStat] += piece.m_stat2 - (worn ? worn->m_stat2 : 0);
    }
    // Run with 1 for the new piece and -1 for the worn one, so equal gems in both cancel out.
    auto gems = [&](const CItem& item, int sign) {
        for (int n = 0; n < 3; ++n) {
            const itemkinds::GemKind* gem = itemkinds::gemKind(item.socketKind(n));
            // Sockets of an unknown kind, and sockets without a gem, add nothing.
            if (!gem || item.socketQuality(n) <= 0) continue;
            out[gem->stat] += sign * itemdb::gem(db, gem->kind, item.socketQuality(n)).bonus;
        }
    };
    gems(piece, 1);
    if (worn) gems(*worn, -1);
}

// Replaces the hero's stats in the labels with the differences for the touched bag piece, until
// updateHero writes the plain values again. The derived figures are left as they are.
void CEquipmentMenu::compareDifference() {
    if (m_iTouchedBag < 0 || m_iTouchedBag >= static_cast<int>(m_bag.size())) return;
    const CItem& piece = *m_bag[static_cast<size_t>(m_iTouchedBag)];
    const int slot = itemkinds::slotOfType(piece.m_type);
    // A type that fits no slot, or an empty slot, compares against nothing, so the full values of
    // the piece appear as gains.
    const CItem* worn = slot >= 0 ? m_slotItems[slot] : nullptr;
    int differences[itemkinds::kStatCount];
    statDifferences(piece, worn, m_db, differences);
    for (int stat = 0; stat < itemkinds::kStatCount; ++stat) setStatLabel(labelOfStat(stat), differences[stat], true);
}

// --- equip and unequip

void CEquipmentMenu::onEquipItem(Ref* /*object*/) {
    // Closed first, so the pop-up goes away on the early returns as well.
    if (m_pEquipPopUp) m_pEquipPopUp->clean();
    if (m_iSelectedHero < 0 || m_iSelectedHero >= static_cast<int>(m_heroes.size())) {
        log("CEquipmentMenu: no hero selected, nothing equipped");
        return;
    }
    if (m_iSelectedBag < 0 || m_iSelectedBag >= static_cast<int>(m_bag.size())) return;
    const CItem& piece = *m_bag[static_cast<size_t>(m_iSelectedBag)];
    const int slot = itemkinds::slotOfType(piece.m_type);
    // The slot follows from the type of the piece, not from where the player tapped.
    if (slot < 0) {
        log("CEquipmentMenu: piece %d of type %d fits no slot", piece.m_id, piece.m_type);
        return;
    }
    const CHeroInfomation& hero = *m_heroes[static_cast<size_t>(m_iSelectedHero)];
    char path[HttpPost::kPathBufferSize];
    // Encoded because the user id becomes part of a query string.
    const std::string user = HttpPost::encodeQueryValue(g_szUserID);
    // The request names the piece being replaced; an empty slot is sent as an old id of 0.
    if (const itemInfo_Structure* worn = hero.slot(slot)) {
        std::snprintf(path, sizeof path, "/?ct=edit&ac=zb&usersn=%s&id=%d&oldid=%d&newid=%d", user.c_str(),
                      hero.m_pHero->m_iHeroID, worn->id, piece.m_id);
    } else {
        std::snprintf(path, sizeof path, "/?ct=edit&ac=zb&usersn=%s&id=%d&oldid=0&newid=%d", user.c_str(),
                      hero.m_pHero->m_iHeroID, piece.m_id);
    }
    // Hero, slot and piece are fixed now, as the selection can change before the reply. Bag and
    // slot stay untouched until onEquipped.
    EquipRequest request;
    request.heroId = hero.m_pHero->m_iHeroID;
    request.slot = slot;
    request.pieceId = piece.m_id;
    m_pending.send(path, this, httpresponse_selector(CEquipmentMenu::onRequestCompleted), "td", request);
}

void CEquipmentMenu::onUnEquipItem(Ref* /*object*/) {
    if (m_pUnequipPopUp) m_pUnequipPopUp->clean();
    if (m_iSelectedHero < 0 || m_iSelectedHero >= static_cast<int>(m_heroes.size())) return;
    // The test for a negative index has to come first, as it guards the array access after it.
    if (m_iTouchedSlot < 0 || !m_slotItems[m_iTouchedSlot]) return;
    CItem* piece = m_slotItems[m_iTouchedSlot];
    // Taking a piece off makes the bag one longer, so a full bag is refused before anything is
    // sent. Putting one on needs no such test: the bag stays the same size or shrinks.
    if (static_cast<int>(m_bag.size()) >= kBagCapacity) {
        itempopup::showMessage("背包已满，请先清理背包");
        piece->setPosition(piece->m_home);
        return;
    }
    const CHeroInfomation& hero = *m_heroes[static_cast<size_t>(m_iSelectedHero)];
    char path[HttpPost::kPathBufferSize];
    // A new id of 0 asks for the slot to be emptied.
    std::snprintf(path, sizeof path, "/?ct=edit&ac=zb&usersn=%s&id=%d&oldid=%d&newid=0",
                  HttpPost::encodeQueryValue(g_szUserID).c_str(), hero.m_pHero->m_iHeroID, piece->m_id);
    EquipRequest request;
    request.unequip = true;
    request.heroId = hero.m_pHero->m_iHeroID;
    request.slot = m_iTouchedSlot;
    request.pieceId = piece->m_id;
    m_pending.send(path, this, httpresponse_selector(CEquipmentMenu::onRequestCompleted), "del", request);
}

// --- pop-ups

void CEquipmentMenu::showPopUp(CEquipmentInfomation* popUp, const CItem& piece) {
    if (!popUp) return;
    // A piece without an icon passes a null texture. The ingot price is 0 because neither pop-up
    // of this screen is in buy mode.
    popUp->updateInfomation(piece.m_pIcon ? piece.m_pIcon->getTexture() : nullptr, piece.m_name, piece.m_type,
                            piece.m_quality, piece.m_extra, piece.m_stat1, piece.m_stat2, piece.m_price, piece.m_level,
                            piece.m_socketKind[0], piece.m_socketQuality[0], piece.m_socketKind[1],
                            piece.m_socketQuality[1], piece.m_socketKind[2], piece.m_socketQuality[2], piece.m_id, 0);
}

// --- touches

void CEquipmentMenu::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // The last tap opened a pop-up, so the next touch closes it before it starts a new gesture.
    if (m_bTapHitPiece) {
        m_pEquipPopUp->clean();
        m_pUnequipPopUp->clean();
        m_bTapHitPiece = false;
    }
    m_touchStart = touches.front()->getLocation();
    m_lastPoint = m_touchStart;
    // Each gesture starts from zero; a leftover sum or state would turn the next tap into a drag.
    m_fStepX = m_fStepY = 0.0f;
    m_fDragSum = 0.0f;
    m_iDragState = kNoDrag;
    m_touchStartMillis = Clock::timeOfDayMillis();
}

// Decides what is being dragged and moves it along. Touches inside the bag area count as a drag
// when one event moves more than 10 sideways.
void CEquipmentMenu::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    m_fStepX = point.x - m_lastPoint.x;
    m_fStepY = point.y - m_lastPoint.y;
    // Updated on each event, so slow steps do not add up: two steps of 8 stay below the limit and
    // leave the bag still.
    m_lastPoint = point;
    if (point.x > 480 && point.x < 960 && std::fabs(m_fStepX) > 10.0f) {
        m_iDragState = kDragBag;
        // The sum of the counted steps is what endBagDrag uses to decide on a page turn.
        m_fDragSum += m_fStepX;
        for (CItem* piece : m_bag) piece->setPosition(piece->getPosition() + Point(m_fStepX, 0));
        for (Sprite* frame : m_pageFrames) frame->setPosition(frame->getPosition() + Point(m_fStepX, 0));
        if (m_pBagHighlight) m_pBagHighlight->setPosition(m_pBagHighlight->getPosition() + Point(m_fStepX, 0));
    } else if (point.x > 40 && point.x < 400 && point.y > 450 && point.y < 550) {
        // The last step over 10 sets the direction. Once it is set, smaller steps move the strip
        // as well.
        if (m_fStepX > 10.0f) m_iDragState = kDragHeroesRight;
        if (m_fStepX < -10.0f) m_iDragState = kDragHeroesLeft;
        if (m_iDragState == kDragHeroesLeft || m_iDragState == kDragHeroesRight) moveHeroStrip(m_fStepX);
    }
}

void CEquipmentMenu::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    // A touch that never became a drag is a tap at the point where it was lifted.
    switch (m_iDragState) {
    case kDragBag: endBagDrag(); break;
    case kDragHeroesLeft:
    case kDragHeroesRight: endHeroDrag(); break;
    default: tapAt(point); break;
    }
    m_iDragState = kNoDrag;
}

// Tries heroes, then bag pieces, then worn pieces, and stops at the first hit.
void CEquipmentMenu::tapAt(const Point& point) {
    if (point.x > 40 && point.x < 400) {
        for (size_t i = 0; i < m_heroes.size(); ++i) {
            Sprite* icon = m_heroes[i]->m_pHero->m_pIcon;
            // The icon's present box is tested, so a tap finds the right hero after the strip has
            // been dragged.
            if (!icon || !icon->boundingBox().containsPoint(point)) continue;
            m_iSelectedHero = static_cast<int>(i);
            updateHero(m_iSelectedHero);
            placeHeroHighlight();
            return;
        }
    }
    // Limits taps to the visible window of the bag, since pieces on other pages are also children
    // of the screen, lying to its sides.
    if (point.x > 450 && point.x < 920) {
        for (size_t j = 0; j < m_bag.size(); ++j) {
            CItem* piece = m_bag[j];
            if (!piece->boundingBox().containsPoint(point)) continue;
            // The touched index drives the stat comparison, the selected one the equip request and
            // the highlight.
            m_iTouchedBag = m_iSelectedBag = static_cast<int>(j);
            if (m_pBagHighlight) m_pBagHighlight->setPosition(piece->getPosition());
            showPopUp(m_pEquipPopUp, *piece);
            compareDifference();
            m_bTapHitPiece = true;
            return;
        }
    }
    m_pEquipPopUp->clean();
    for (int s = 0; s < itemkinds::kSlotCount; ++s) {
        CItem* piece = m_slotItems[s];
        if (!piece) continue;
        const Point centre = slotCentre(s);
        // A square of 50 around the slot centre counts as a hit. For slot 0 at (125, 343) that is
        // x from 100 to 150 and y from 318 to 368.
        if (!Rect(centre.x - 25, centre.y - 25, 50, 50).containsPoint(point)) continue;
        m_iTouchedSlot = s;
        showPopUp(m_pUnequipPopUp, *piece);
        reorderChild(piece, kSlotPieceZ);
        m_bTapHitPiece = true;
        return;
    }
}

void CEquipmentMenu::endBagDrag() {
    // Three steps of -12 sum to -36 and turn to the next page, unless the last one is showing. A
    // shorter drag, or one past either end, slides back.
    if (m_fDragSum < -20.0f && m_iPage <= kLastPage - 1) {
        PageDown();
    } else if (m_fDragSum > 20.0f && m_iPage >= 1) {
        PageUp();
    } else {
        ScroolBack();
    }
}

// The page number and the homes must change together: each home stays bagHome(j) minus the shift
// of the current page.
void CEquipmentMenu::PageDown() {
    ++m_iPage;
    for (CItem* piece : m_bag) piece->m_home = piece->m_home - Point(kPageWidth, 0);
    // The page marker moves 23 to the right per page, and PageUp takes the same step back.
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() + Point(23, 0));
    moveBagHome(kPageTurnSeconds);
}

void CEquipmentMenu::PageUp() {
    --m_iPage;
    for (CItem* piece : m_bag) piece->m_home = piece->m_home + Point(kPageWidth, 0);
    if (m_pPageMarker) m_pPageMarker->setPosition(m_pPageMarker->getPosition() - Point(23, 0));
    moveBagHome(kPageTurnSeconds);
}

// The homes were not changed by the drag, so moving everything home undoes it.
void CEquipmentMenu::ScroolBack() { moveBagHome(kSnapBackSeconds); }

void CEquipmentMenu::moveBagHome(float seconds) {
    for (CItem* piece : m_bag) {
        // A move still running from an earlier page turn would pull the piece towards its old
        // home, so it is stopped first.
        piece->stopAllActions();
        piece->runAction(MoveTo::create(seconds, piece->m_home));
        reorderChild(piece, kBagLaidZ);
    }
    for (size_t k = 0; k < m_pageFrames.size(); ++k) {
        // Frame positions are derived from the page number, so m_iPage must be updated before this
        // call. On page 1, frame 1 lands at x = 686 and frame 0 one page width to its left.
        const Point at(686.0f + kPageWidth * (static_cast<float>(k) - static_cast<float>(m_iPage)), 262.0f);
        m_pageFrames[k]->stopAllActions();
        m_pageFrames[k]->runAction(MoveTo::create(seconds, at));
    }
    // The highlight glides to the home of the selected piece rather than to its present position,
    // which is still changing.
    if (m_pBagHighlight && m_iSelectedBag >= 0 && m_iSelectedBag < static_cast<int>(m_bag.size())) {
        m_pBagHighlight->stopAllActions();
        m_pBagHighlight->runAction(
            MoveTo::create(kPageTurnSeconds, m_bag[static_cast<size_t>(m_iSelectedBag)]->m_home));
    }
}

// Shifts icons and frames by the same amount so they stay aligned; a hero without an icon still
// has its frame moved.
void CEquipmentMenu::moveHeroStrip(float dx) {
    for (size_t i = 0; i < m_heroes.size(); ++i) {
        if (Sprite* icon = m_heroes[i]->m_pHero->m_pIcon) icon->setPosition(icon->getPosition() + Point(dx, 0));
        if (i < m_heroFrames.size()) m_heroFrames[i]->setPosition(m_heroFrames[i]->getPosition() + Point(dx, 0));
    }
    placeHeroHighlight();
}

// Pulls the strip back when it was dragged beyond an end, and otherwise leaves it where the finger
// let go.
void CEquipmentMenu::endHeroDrag() {
    if (m_heroes.empty()) return;
    const int count = static_cast<int>(m_heroes.size());
    auto iconX = [&](int i) {
        Sprite* icon = m_heroes[static_cast<size_t>(i)]->m_pHero->m_pIcon;
        // A hero without an icon is judged by its resting place.
        return icon ? icon->getPositionX() : heroIconPosition(i).x;
    };
    float first = 0.0f;
    if (m_iDragState == kDragHeroesLeft && iconX(count - 1) < 304.0f) {
        // Puts the last icon at x = 304. With 5 heroes the first one goes to 304 - 344 = -40.
        first = 304.0f - 86.0f * static_cast<float>(count - 1);
    } else if (m_iDragState == kDragHeroesRight && iconX(0) > 130.0f) {
        first = 130.0f;
    } else {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Point at(first + 86.0f * static_cast<float>(i), 512.0f);
        if (Sprite* icon = m_heroes[static_cast<size_t>(i)]->m_pHero->m_pIcon) icon->setPosition(at);
        if (i < static_cast<int>(m_heroFrames.size())) m_heroFrames[static_cast<size_t>(i)]->setPosition(at);
    }
    placeHeroHighlight();
}

// Copies the icon's present position, so it has to be called again after each move of the strip.
// Without a valid selection or an icon the highlight stays where it is.
void CEquipmentMenu::placeHeroHighlight() {
    if (!m_pHeroHighlight || m_iSelectedHero < 0 || m_iSelectedHero >= static_cast<int>(m_heroes.size())) return;
    if (Sprite* icon = m_heroes[static_cast<size_t>(m_iSelectedHero)]->m_pHero->m_pIcon)
        m_pHeroHighlight->setPosition(icon->getPosition());
}

// --- tabs

void CEquipmentMenu::transtMenu(int tag) {
    // Tabs do nothing until the bag has arrived.
    if (!m_bDataArrived) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // Touches go off at once, so the half second before the change cannot start another action on
    // this screen.
    setTouchEnabled(false);
    m_iPendingTag = tag;
    scheduleOnce(schedule_selector(CEquipmentMenu::doDelay), 0.5f);
}

void CEquipmentMenu::doDelay(float /*dt*/) {
    // Kept alive until the end of the frame: it leaves its parent here.
    retain();
    // Set before anything is torn down; onRequestCompleted checks it and drops replies that come
    // in later.
    m_bLeaving = true;
    NotificationCenter::getInstance()->removeAllObservers(this);
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
    // Cleared after the children are gone, so their sprites no longer use the textures collected
    // in the bin.
    RubbishBin::getInstance()->clearBin();
    Scene* next = Scene::create();
    Layer* layer = nullptr;
    if (m_iPendingTag == 101) layer = CPK_HeroUpgrade::create();
    if (m_iPendingTag == 102) layer = Hero_ExpUpView::create();
    // A tag other than 101 or 102, or a layer that could not be made, leads to an empty scene.
    if (layer) next->addChild(layer);
    Director::getInstance()->replaceScene(next);
    // Balances the retain at the top and lets the object last until this function has returned.
    autorelease();
}

// Switches scenes immediately, without the delay and teardown that transtMenu goes through.
void CEquipmentMenu::transToTrainingMenu() {
    if (!m_bDataArrived) return;
    RubbishBin::getInstance()->clearBin();
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Scene* next = Scene::create();
    if (CHero_Training* layer = CHero_Training::create()) next->addChild(layer);
    Director::getInstance()->replaceScene(next);
}
