/*
 * Runs a screen of timed training slots by sending requests and redrawing from the replies. One
 * scheduler step after init, GetData opens the tabs and asks for the training info. The first
 * accepted reply creates the slots, and later ones move them, the pool bar and the speed-up count.
 * Slots speak to the view through notifications that carry their number, which the handlers turn
 * into requests. Replies all arrive in onRequestCompleted, which passes good data to applyTraining
 * and otherwise makes the slots pressable again.
 */
#include "game/castle/heroes/Hero_ExpUpView.h"

#include <cstdio>
#include <cstring>

#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ProgressTimer.h"
#include "game/castle/heroes/CHero_Training.h"
#include "game/castle/heroes/CPK_HeroUpgrade.h"
#include "game/castle/heroes/Hero_AcceleratePopUpMenu.h"
#include "game/castle/heroes/Hero_ExpUpItem.h"
#include "game/castle/hub/BasicUILayout.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/equipment/CEquipmentMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/layout/ScreenLayout.h"
#include "game/ui/widgets/HeroTabRow.h"

using namespace engine;

namespace {

constexpr size_t kPathSize = 512;
// Indexed by slot number minus one, so slot 2 stands at x 380.
const Point kSlotPlaces[Hero_ExpUpItem::kSlotCount] = {Point(100, 260), Point(380, 260), Point(660, 260)};

// Registers the name with the bin before loading, so the clearBin in openTab covers the picture
// too. Returns null when the sprite cannot be made, which is why callers that go on using the
// result test it first.
Sprite* addPicture(Node* parent, const char* name, const Point& at, int z, const Point& anchor = Point(0.5f, 0.5f)) {
    RubbishBin::getInstance()->addTexturePathToBin(name);
    Sprite* sprite = Sprite::create(name);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    ScreenLayout::halveOnSmallWindowInPixels({sprite});
    parent->addChild(sprite, z);
    return sprite;
}

// The anchor is the middle of the left edge, so text grows to the right of the given point and a
// changing number keeps its start.
LabelTTF* addText(Node* parent, const char* text, const Point& at) {
    LabelTTF* label = LabelTTF::create(text, "Arial-BoldMT", 20);
    label->setAnchorPoint(Point(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

// Element i of an array of numbers, when it is one.
bool numberAt(const Json::Value& list, Json::ArrayIndex i, int& out) {
    // The tests run in this order so that the size is asked of arrays alone. For a value that is
    // no array, or an index past its end, out keeps the default the caller put there.
    return list.isArray() && i < list.size() && HttpPost::readNumber(list[i], out);
}

}  // namespace

Hero_ExpUpView* Hero_ExpUpView::create() { return createWithInit<Hero_ExpUpView>(); }

Scene* Hero_ExpUpView::scene() {
    Scene* scene = Scene::create();
    if (Hero_ExpUpView* layer = create()) scene->addChild(layer);
    return scene;
}

// init registered this object for two notifications; both registrations must go before the object
// does.
Hero_ExpUpView::~Hero_ExpUpView() { NotificationCenter::getInstance()->removeAllObservers(this); }

bool Hero_ExpUpView::init() {
    if (!Layer::init()) return false;
    buildView();
    buildTabs();
    m_pLoading = LabelTTF::create("Loading...", "Arial-BoldMT", 20);
    m_pLoading->setPosition(Point(480, 360));
    addChild(m_pLoading, kLoadingZ);
    setTouchEnabled(true);
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(Hero_ExpUpView::onStartTraining), Hero_ExpUpItem::kAskStart);
    centre->addObserver(this, callfuncO_selector(Hero_ExpUpView::onCancleTraining), Hero_ExpUpItem::kAskCancel);
    // Even with no delay this goes through the scheduler, so GetData runs after init has returned
    // and the loading label is already in place.
    scheduleOnce(schedule_selector(Hero_ExpUpView::GetData), 0.0f);
    return true;
}

void Hero_ExpUpView::buildView() {
    // Doubles the scale that addPicture left instead of setting it to 2, so an adjustment for
    // small windows still counts: 0.5 would become 1.
    if (Sprite* back = addPicture(this, "PeiYang_bj.jpg", Point(0, 0), 0, Point(0, 0)))
        back->setScale(back->getScale() * 2.0f);
    addText(this, "使用突飞猛进来加速武将培养", Point(420, 230));
    addText(this, "今日剩余突飞次数", Point(420, 200));
    m_pSpeedUpsLabel = addText(this, "", Point(600, 200));

    RubbishBin::getInstance()->addTexturePathToBin("PeiYang_TuFeiMengJin.png");
    m_pSpeedUpButton = MenuItemImage::create("PeiYang_TuFeiMengJin.png", "PeiYang_TuFeiMengJin.png", this,
                                             menu_selector(Hero_ExpUpView::Accelerate));
    if (m_pSpeedUpButton) {
        m_pSpeedUpButton->setPosition(Point(300, 220));
        ScreenLayout::halveOnSmallWindowInPixels({m_pSpeedUpButton});
        Menu* menu = Menu::createWithItem(m_pSpeedUpButton);
        menu->setPosition(Point(0, 0));
        addChild(menu, kSpeedUpZ);
    }
    if (Sprite* glow = addPicture(this, "PeiYang_TuFeiMengJin_FaGuang.png", Point(300, 220), kGlowZ))
        glow->runAction(RepeatForever::create(Sequence::create(FadeIn::create(1.0f), FadeOut::create(1.0f))));

    addPicture(this, "PeiYang_JngYanChi_Di.png", Point(200, 140), 0, Point(0, 0.5f));
    addPicture(this, "PeiYang_JngYanChi.png", Point(244, 140), 0);
    RubbishBin::getInstance()->addTexturePathToBin("ExpPool.png");
    if (Sprite* fill = Sprite::create("ExpPool.png")) {
        m_pPoolBar = ProgressTimer::create(fill);
        m_pPoolBar->setType(ProgressTimer::Type::Bar);
        // A midpoint on the left edge and a change rate of x only make the bar fill from left to
        // right. It stays at 0 until applyTraining sets a percentage.
        m_pPoolBar->setMidpoint(Point(0, 0.5f));
        m_pPoolBar->setBarChangeRate(Point(1, 0));
        m_pPoolBar->setPercentage(0);
        m_pPoolBar->setAnchorPoint(Point(0, 0.5f));
        m_pPoolBar->setPosition(Point(290, 140));
        ScreenLayout::halveOnSmallWindowInPixels({m_pPoolBar});
        addChild(m_pPoolBar, kPoolZ);
    }
    // The fixed box with centred text keeps the figures in the middle of the bar however many
    // digits they have.
    m_pPoolLabel = LabelTTF::create("", "Arial-BoldMT", 20, Size(180, 24), TextHAlignment::CENTER);
    m_pPoolLabel->setPosition(Point(540, 140));
    addChild(m_pPoolLabel, kPoolZ);

    if (BasicUILayout* strip = BasicUILayout::create()) {
        strip->setPosition(Point(0, 0));
        addChild(strip, kTabZ);
        strip->unlockingGameMenu(g_iPlayerLevel);
    }
}

// Builds a mask with one bit for each tab number. Level 3 gives equipment and upgrade; level 4
// adds training.
unsigned Hero_ExpUpView::tabsFor(int playerLevel) {
    unsigned shown = (1u << HeroTabRow::kEquipment) | (1u << HeroTabRow::kUpgrade);
    if (playerLevel >= 4) shown |= 1u << HeroTabRow::kTraining;
    return shown;
}

void Hero_ExpUpView::buildTabs() {
    m_pTabRow = HeroTabRow::create(HeroTabRow::kExperience, "tag_XiLian.png", Point(334, 606), tabsFor(g_iPlayerLevel),
                                   [this](HeroTabRow::Tab tab) { openTab(tab); });
    if (m_pTabRow) addChild(m_pTabRow, kTabZ);
}

// Works once for each time the tabs are enabled: m_bTab is cleared before the scene is replaced,
// so a second tap does nothing. The tab is checked before that, so a number without a screen here
// changes nothing.
void Hero_ExpUpView::openTab(int tab) {
    if (!m_bTab) return;
    if (tab != HeroTabRow::kEquipment && tab != HeroTabRow::kUpgrade && tab != HeroTabRow::kTraining) return;
    // Emptied before the next screen is made, which registers its own pictures.
    RubbishBin::getInstance()->clearBin();
    m_bTab = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Layer* next = nullptr;
    switch (tab) {
    case HeroTabRow::kEquipment: next = CEquipmentMenu::create(); break;
    case HeroTabRow::kUpgrade: next = CPK_HeroUpgrade::create(); break;
    // The check at the top lets three tabs through, so this branch can only mean training.
    default: next = CHero_Training::create(); break;
    }
    Scene* scene = Scene::create();
    if (next) scene->addChild(next);
    Director::getInstance()->replaceScene(scene);
}

void Hero_ExpUpView::update(float /*dt*/) {}

void Hero_ExpUpView::ccTouchesBegan(const std::vector<Touch*>& /*touches*/) { log("Hero_ExpUpView: touch"); }

// --- requests

void Hero_ExpUpView::send(const char* path) {
    // All requests share one callback, so replies are told apart by code and id, and a failed one
    // by its url.
    HttpPost::getInstance()->send(path, this, httpresponse_selector(Hero_ExpUpView::onRequestCompleted), "td");
}

// onRequestCompleted searches the url for "ac=info&" to recognise this request. Changing that part
// of the path means changing the search too, or the retry limit stops working.
void Hero_ExpUpView::sendInfo() {
    char path[kPathSize];
    std::snprintf(path, sizeof path, "/?ct=bring&ac=info&usersn=%s", HttpPost::encodeQueryValue(g_szUserID).c_str());
    send(path);
}

// The label pointer is cleared after removal, so a further call only sends the request again. Tabs
// open before the reply arrives, so a slow server does not hold the player here.
void Hero_ExpUpView::GetData(float /*dt*/) {
    if (m_pLoading) {
        m_pLoading->removeFromParentAndCleanup(true);
        m_pLoading = nullptr;
    }
    m_bTab = true;
    sendInfo();
}

// Gives 0 both for an object that is no Integer, null included, and for a number outside 1 to 3.
// Callers take 0 as "do nothing".
int Hero_ExpUpView::slotOf(Ref* object) {
    auto* number = dynamic_cast<Integer*>(object);
    const int slot = number ? number->getValue() : 0;
    if (slot < 1 || slot > Hero_ExpUpItem::kSlotCount) {
        log("Hero_ExpUpView: no slot %d", slot);
        return 0;
    }
    return slot;
}

// Only sends the request. The slot changes when the reply brings its new state to applyTraining.
void Hero_ExpUpView::onStartTraining(Ref* object) {
    // A view that has left the screen (kept by a request) leaves the slots of
    // the shown one alone.
    if (!isRunning()) return;
    const int slot = slotOf(object);
    if (!slot) return;
    char path[kPathSize];
    std::snprintf(path, sizeof path, "/?ct=bring&ac=br&usersn=%s&type=%d",
                  HttpPost::encodeQueryValue(g_szUserID).c_str(), slot);
    send(path);
}

void Hero_ExpUpView::onCancleTraining(Ref* object) {
    if (!isRunning()) return;
    const int slot = slotOf(object);
    if (!slot) return;
    char path[kPathSize];
    std::snprintf(path, sizeof path, "/?ct=bring&ac=br&usersn=%s&type=%d&stop=1",
                  HttpPost::encodeQueryValue(g_szUserID).c_str(), slot);
    send(path);
    // Unlike a start, a stop is announced as soon as its request is sent, without waiting for the
    // reply.
    NotificationCenter::getInstance()->postNotification(Hero_ExpUpItem::kGetCancel, Integer::create(slot));
}

Hero_ExpUpItem* Hero_ExpUpView::getSlot(int slot) const {
    return slot >= 1 && slot <= Hero_ExpUpItem::kSlotCount ? m_slots[slot - 1] : nullptr;
}

// Offers the speed-up for the lowest-numbered counting slot, not the one with the least time left:
// with 2 and 3 running, slot 2 is chosen. With none running, nothing opens. The slot number waits
// in m_iAccelerating until doAccelerate takes it.
void Hero_ExpUpView::Accelerate(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // This is the count from the last reply that had one. It starts at 0, so a press before the
    // first reply shows the message as well.
    if (m_iSpeedUps <= 0) {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        box->popUpMenu(nullptr, 1, myPopUpMenu::kKindMessage);
        box->setWarningString("突破次数已用完");
        return;
    }
    for (int k = 1; k <= Hero_ExpUpItem::kSlotCount; ++k) {
        Hero_ExpUpItem* slot = getSlot(k);
        if (!slot || !slot->isCounting() || slot->getRemainingSeconds() <= 0) continue;
        const int seconds = slot->getRemainingSeconds();
        // The slot stops only once the player has confirmed.
        m_iAccelerating = k;
        Hero_AcceleratePopUpMenu::getInstance()->popUpMenu(this, Hero_AcceleratePopUpMenu::costOf(seconds), 0, seconds);
        return;
    }
}

// The request names only the user; the remembered slot serves just to tell the slots which
// countdown ends.
void Hero_ExpUpView::doAccelerate() {
    if (!isRunning()) return;
    char path[kPathSize];
    std::snprintf(path, sizeof path, "/?ct=bring&ac=speed&usersn=%s", HttpPost::encodeQueryValue(g_szUserID).c_str());
    send(path);
    // Copied and cleared before posting, so the number is used for one confirm and observers
    // already find no slot waiting.
    const int slot = m_iAccelerating;
    m_iAccelerating = 0;
    if (slot) NotificationCenter::getInstance()->postNotification(Hero_ExpUpItem::kGetCancel, Integer::create(slot));
}

// --- replies

float Hero_ExpUpView::poolPercent(float pool, int maximum) {
    // Without a maximum there is nothing to divide by. Otherwise 30 of 120 gives 25, and 150 of
    // 120 gives 125, which is cut to 100.
    if (maximum <= 0) return 0.0f;
    const float percent = pool / static_cast<float>(maximum) * 100.0f;
    return percent < 0.0f ? 0.0f : (percent > 100.0f ? 100.0f : percent);
}

void Hero_ExpUpView::restoreSlots() {
    for (Hero_ExpUpItem* slot : m_slots)
        if (slot) slot->restore();
}

// Checks the reply in stages: text, envelope, code, id. Each early return restores the slots
// first, so a pressed button does not stay blocked by a reply that cannot be used.
void Hero_ExpUpView::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    const char* text = HttpPost::getResponseString(response);
    if (!text) {
        // No answer: the pressed slots take presses again.
        restoreSlots();
        return;
    }
    log("%s", text);
    int code = 0;
    int id = 0;
    if (!HttpPost::readEnvelope(text, m_reply, code, id)) {
        restoreSlots();
        return;
    }
    if (code != 200) {
        m_bTab = true;
        restoreSlots();
        // The info request is asked again after any failure, its own a few
        // times in a row at most, so a server that keeps failing it is not
        // asked for ever.
        const HttpRequest* request = response ? response->getHttpRequest() : nullptr;
        // Without a request to look at, the failure counts as one of another kind.
        const bool infoFailed = request && std::strstr(request->getUrl(), "ac=info&") != nullptr;
        if (!infoFailed) {
            // A failed start, stop or speed-up fetches the info afresh, so the slots return to
            // what the server holds, and it gets a full set of retries.
            m_iInfoRetries = 0;
            sendInfo();
        } else if (m_iInfoRetries < kInfoRetries) {
            // With a limit of 3, the first three failures in a row each send again; the fourth
            // only logs, reporting 4.
            ++m_iInfoRetries;
            sendInfo();
        } else {
            log("Hero_ExpUpView: the training info failed %d times, not asked again", m_iInfoRetries + 1);
        }
        HttpPost::processError(id, code);
        return;
    }
    if (id < kFirstReplyId || id > kLastReplyId) {
        log("http unexpected id: %d", id);
        restoreSlots();
        return;
    }
    // Reached only with code 200 and a training id; a 200 with another id leaves the count as it
    // was.
    m_iInfoRetries = 0;
    // Stands in for missing data: a first reply then still creates three locked slots, and a later
    // one just restores them.
    static const Json::Value kNoData(Json::objectValue);
    const Json::Value* data = HttpPost::dataOrLog(m_reply, id);
    applyTraining(data ? *data : kNoData);
}

// Members "1" to "3" are slot arrays of hours, cost, experience and state, "4" is the number of
// speed-ups left, and "5" holds the pool's amount and maximum. A missing "4" or "5" leaves the
// stored values in place.
void Hero_ExpUpView::applyTraining(const Json::Value& data) {
    static const Json::Value kNone;
    for (int k = 1; k <= Hero_ExpUpItem::kSlotCount; ++k) {
        const Json::Value* found = JsonField::member(data, std::to_string(k).c_str());
        const Json::Value& values = found && found->isArray() ? *found : kNone;
        // A reference to the array element, so the assignment below stores the new slot in
        // m_slots.
        Hero_ExpUpItem*& slot = m_slots[k - 1];
        if (!slot) {
            // A slot the reply does not describe stays locked.
            int hours = 0;
            int cost = 0;
            int exp = 0;
            int state = Hero_ExpUpItem::kLocked;
            numberAt(values, 0, hours);
            numberAt(values, 1, cost);
            numberAt(values, 2, exp);
            numberAt(values, 3, state);
            slot = Hero_ExpUpItem::create(k, hours, state, cost, exp);
            slot->setPosition(kSlotPlaces[k - 1]);
            addChild(slot, kSlotZ);
        } else {
            // Only the state is read once a slot exists; hours, cost and experience stay as
            // created. Without a readable state the slot is merely made pressable again.
            int state = slot->getState();
            if (numberAt(values, 3, state)) {
                slot->updateView(state);
            } else {
                slot->restore();
            }
        }
    }
    m_bSlotsCreated = true;

    if (const Json::Value* pool = JsonField::member(data, "5")) {
        // Both start from the current values, so an array with fewer than two elements changes
        // neither.
        double amount = m_fPool;
        int maximum = m_iPoolMax;
        if (pool->isArray() && pool->size() >= 2) {
            JsonField::read((*pool)[0], amount);
            HttpPost::readNumber((*pool)[1], maximum);
        }
        // Kept within what the label can show as an int.
        if (amount < -2147483520.0) amount = -2147483520.0;
        // This is the largest float below 2^31. The next one, 2147483648, would not fit the int
        // cast used for the label.
        if (amount > 2147483520.0) amount = 2147483520.0;
        m_fPool = static_cast<float>(amount);
        m_iPoolMax = maximum;
    }
    if (m_pPoolBar) m_pPoolBar->setPercentage(poolPercent(m_fPool, m_iPoolMax));
    if (m_pPoolLabel) {
        // Two ints take at most 11 characters each, so with the separator and the terminator 26
        // are enough.
        char text[48];
        std::snprintf(text, sizeof text, "%d / %d", static_cast<int>(m_fPool), m_iPoolMax);
        m_pPoolLabel->setString(text);
    }
    if (const Json::Value* left = JsonField::member(data, "4")) HttpPost::readNumber(*left, m_iSpeedUps);
    if (m_pSpeedUpsLabel) m_pSpeedUpsLabel->setString(std::to_string(m_iSpeedUps));
}
