/*
 * Lays out the lord's panel once, then keeps it current through HTTP replies. init() builds the
 * widgets and schedules two callbacks: GetData, which sends the first info request, and a
 * one-second tick that prints the countdown. Replies come to onRequestCompleted, which picks a
 * branch by reply id, stores the values, largely in the game's globals, and has the labels printed
 * again. A full info reply asks for the campaign achievements in turn, and that second reply
 * builds the table.
 */
#include "game/castle/lord/CPlayerMenu.h"

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemLabel.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ProgressTimer.h"
#include "game/castle/achievements/AchievementTable.h"
#include "game/castle/hub/BasicUILayout.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

const char* const kInfoPath = "/?ct=info&ac=get&usersn=";

// Anchored at the left middle, so the given point is where the text begins and longer values grow
// to the right.
LabelTTF* leftLabel(Node* parent, const Point& at, int z = CPlayerMenu::kLabelZ) {
    LabelTTF* label = LabelTTF::create("", "Arial-BoldMT", 20);
    label->setAnchorPoint(Point(0, 0.5f));
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

// Keeps the default anchor, so the text stays centred on the point when its length changes.
LabelTTF* plainLabel(Node* parent, const Point& at, int z = CPlayerMenu::kLabelZ) {
    LabelTTF* label = LabelTTF::create("", "Arial-BoldMT", 20);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

// Leaves out untouched when data has no such key. A partial reply therefore changes only the
// values it carries, and a caller can preset a default.
template <class T>
void readMember(const Json::Value& data, const char* key, T& out) {
    if (const Json::Value* value = JsonField::member(data, key)) JsonField::read(*value, out);
}

std::string number(int value) { return std::to_string(value); }

std::string pair(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }

}  // namespace

Scene* CPlayerMenu::scene() {
    Scene* scene = Scene::create();
    if (CPlayerMenu* layer = CPlayerMenu::create()) scene->addChild(layer);
    return scene;
}

CPlayerMenu* CPlayerMenu::create() { return createWithInit<CPlayerMenu>(); }

// This body runs before the members are destroyed, so m_records still exists while the table
// leaves. Left to the base class, the table would go only after the records had.
CPlayerMenu::~CPlayerMenu() {
    // The table reads the records kept here.
    if (m_pTable) m_pTable->removeFromParent();
}

bool CPlayerMenu::init() {
    if (!Layer::init()) return false;
    m_pLoading = LabelTTF::create("Loading...", "Arial-BoldMT", 20);
    m_pLoading->setPosition(Point(480, 360));
    ScreenLayout::halveOnSmallWindowInPixels({m_pLoading});
    addChild(m_pLoading, kLoadingZ);
    initResource();
    initUI();
    // Both callbacks run after init() has returned, when the labels they touch exist. The zero
    // delay sends the first request at the next chance instead of during construction.
    scheduleOnce(schedule_selector(CPlayerMenu::GetData), 0);
    schedule(schedule_selector(CPlayerMenu::updateTime), kTickInterval);
    setTouchEnabled(true);
    return true;
}

void CPlayerMenu::initResource() {
    RubbishBin* bin = RubbishBin::getInstance();
    bin->addTexturePathToBin("ZhuGong_bj.jpg");
    if (Sprite* background = Sprite::create("ZhuGong_bj.jpg")) {
        background->setAnchorPoint(Point(0, 0));
        background->setPosition(Point(0, 0));
        ScreenLayout::halveOnSmallWindowInPixels({background});
        addChild(background);
    }
    m_pName = leftLabel(this, Point(150, 532));
    m_pVip = leftLabel(this, Point(330, 532));
    m_pLevel = leftLabel(this, Point(200, 492));
    m_pPrestige = leftLabel(this, Point(264, 404));
    m_pKnife = leftLabel(this, Point(82, 368));
    m_pIngot = leftLabel(this, Point(264, 368));

    bin->addTexturePathToBin("ZG_JingYan.png");
    m_pExpBar = ProgressTimer::create(Sprite::create("ZG_JingYan.png"));
    if (m_pExpBar) {
        m_pExpBar->setType(ProgressTimer::Type::Bar);
        // A midpoint at x 0 with change on x only makes the bar fill from left to right at its
        // full height.
        m_pExpBar->setMidpoint(Point(0, 0));
        m_pExpBar->setBarChangeRate(Point(1, 0));
        m_pExpBar->setPercentage(0);
        m_pExpBar->setAnchorPoint(Point(0, 0.5f));
        m_pExpBar->setPosition(Point(146, 311));
        addChild(m_pExpBar, kLabelZ);
    }
    // The two figures sit in boxes 120 wide and lean towards the slash at x 254: this box is
    // centred on 190 and ends at 250, the other is centred on 318 and begins at 258. The slash
    // keeps its place however long the numbers are.
    m_pExp = LabelTTF::create("", "Arial-BoldMT", 20, Size(120, 24), TextHAlignment::RIGHT);
    m_pExp->setPosition(Point(190, 311));
    addChild(m_pExp, kExpZ);
    LabelTTF* slash = LabelTTF::create("/", "Arial-BoldMT", 20);
    slash->setPosition(Point(254, 311));
    addChild(slash, kExpZ);
    m_pExpNext = LabelTTF::create("", "Arial-BoldMT", 20, Size(120, 24), TextHAlignment::LEFT);
    m_pExpNext->setPosition(Point(318, 311));
    addChild(m_pExpNext, kExpZ);

    m_pAction = plainLabel(this, Point(180, 262));
    m_pHours = plainLabel(this, Point(276, 228));
    m_pMinutes = plainLabel(this, Point(312, 228));
    m_pSeconds = plainLabel(this, Point(348, 228));
    m_pFights = plainLabel(this, Point(200, 180));
    // Comes last because it writes to the labels made above without null checks. It prints what
    // the globals already hold, so the panel has figures before the first reply.
    refreshLabels();
}

void CPlayerMenu::initUI() {
    if (BasicUILayout* strip = BasicUILayout::create()) {
        strip->setPosition(Point(0, 0));
        addChild(strip, kStripZ);
        strip->unlockingGameMenu(g_iPlayerLevel);
    }
    RubbishBin* bin = RubbishBin::getInstance();
    for (const char* name : {"ZhanYiChengJiu_button.png", "ZhanYiChengJiu_button_click.png",
                             "JingJiChengJiu_button.png", "JingJiChengJiu_button_click.png"})
        bin->addTexturePathToBin(name);
    // Each item uses one picture for both its normal and pressed state, so only the toggle's index
    // changes the look, and setTabs() controls that index.
    m_pCampaignTab = MenuItemToggle::createWithTarget(
        this, menu_selector(CPlayerMenu::showAchievement_TD),
        MenuItemImage::create("ZhanYiChengJiu_button.png", "ZhanYiChengJiu_button.png"),
        MenuItemImage::create("ZhanYiChengJiu_button_click.png", "ZhanYiChengJiu_button_click.png"));
    m_pArenaTab = MenuItemToggle::createWithTarget(
        this, menu_selector(CPlayerMenu::showAchievement_PK),
        MenuItemImage::create("JingJiChengJiu_button.png", "JingJiChengJiu_button.png"),
        MenuItemImage::create("JingJiChengJiu_button_click.png", "JingJiChengJiu_button_click.png"));
    Menu* tabs = Menu::create();
    tabs->setPosition(Point(0, 0));
    if (m_pCampaignTab) {
        m_pCampaignTab->setTag(kCampaignTab);
        m_pCampaignTab->setPosition(Point(470, 538));
        ScreenLayout::halveOnSmallWindowInPixels({m_pCampaignTab});
        tabs->addChild(m_pCampaignTab);
    }
    if (m_pArenaTab) {
        m_pArenaTab->setTag(kArenaTab);
        m_pArenaTab->setPosition(Point(626, 538));
        ScreenLayout::halveOnSmallWindowInPixels({m_pArenaTab});
        tabs->addChild(m_pArenaTab);
    }
    addChild(tabs, kTabZ);
    setTabs(kCampaignTab);

    if (g_bTestVersion) {
        const Size window = Director::getInstance()->getWinSize();
        MenuItemLabel* quick = MenuItemLabel::create(LabelTTF::create("快速升级", "HeiTi", 30), this,
                                                     menu_selector(CPlayerMenu::quickWin));
        // Scaled from a 480 x 320 layout: in a 960 x 640 window the button lands at (300, 140).
        quick->setPosition(Point(150 * window.width / 480, 70 * window.height / 320));
        Menu* menu = Menu::createWithItem(quick);
        menu->setPosition(Point(0, 0));
        addChild(menu, kTestButtonZ);
    }
}

// Index 0 is the plain picture and 1 the "_click" one. For kArenaTab the arena toggle gets 0 and
// the campaign toggle 1. The indices are set outright, not flipped, so a repeated call with the
// same tab changes nothing.
void CPlayerMenu::setTabs(int shown) {
    m_iShownTab = shown;
    if (m_pCampaignTab) m_pCampaignTab->setSelectedIndex(shown == kCampaignTab ? 0 : 1);
    if (m_pArenaTab) m_pArenaTab->setSelectedIndex(shown == kArenaTab ? 0 : 1);
}

// The tag comes back with the reply and decides how much of it is used: "count" takes the action
// points and their timer only, other tags the whole player state.
void CPlayerMenu::sendInfo(const char* tag) {
    const std::string path = kInfoPath + HttpPost::encodeQueryValue(g_szUserID);
    HttpPost::getInstance()->send(path.c_str(), this, httpresponse_selector(CPlayerMenu::onRequestCompleted), tag);
}

// List 1 is the campaign and is tagged "td"; list 2 is the arena, tagged "pk". The reply handler
// chooses the tab from this tag.
void CPlayerMenu::sendAchievements(int list) {
    const std::string path =
        "/?ct=info&ac=achieve&usersn=" + HttpPost::encodeQueryValue(g_szUserID) + "&id=" + std::to_string(list);
    HttpPost::getInstance()->send(path.c_str(), this, httpresponse_selector(CPlayerMenu::onRequestCompleted),
                                  list == 1 ? "td" : "pk");
}

// Setting m_bDataRequested here opens the tab buttons, whose handlers send nothing before it. The
// label pointer is cleared because the label may be gone once it leaves its parent.
void CPlayerMenu::GetData(float /*dt*/) {
    if (m_pLoading) {
        m_pLoading->removeFromParent();
        m_pLoading = nullptr;
    }
    m_bDataRequested = true;
    sendInfo("td");
}

// Takes the replies of all four requests. One without text, or one that readOkEnvelope() turns
// down, returns early and leaves the values and labels on show as they were.
void CPlayerMenu::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    const char* text = HttpPost::getResponseString(response);
    if (!text) return;
    const char* tagText = HttpPost::getResponseTag(response);
    const std::string tag = tagText ? tagText : "";
    int id = 0;
    if (!HttpPost::readOkEnvelope(text, m_reply, id)) return;
    // Used when the reply holds no data object: the reads below then find no keys and the old
    // values stay. Otherwise data points into m_reply, so m_reply must not change while this
    // method works.
    static const Json::Value kNoData(Json::objectValue);
    const Json::Value* found = HttpPost::dataObject(m_reply);
    const Json::Value& data = found ? *found : kNoData;
    switch (id) {
    case kInfoReplyId:
        // The short path for the countdown's request. Returning here keeps that poll from
        // rebuilding the portrait and fetching the achievements again.
        if (tag == "count") {
            readMember(data, "blood", g_iTDReamin);
            readMember(data, "blood_restore", g_iSys_TDTime);
            refreshLabels();
            return;
        }
        readMember(data, "blood", g_iTDReamin);
        readMember(data, "pknum", g_iPKRemain);
        readMember(data, "money", g_iYuanBao);
        readMember(data, "knife", g_iDaoBi);
        readMember(data, "sw", g_iShengWang);
        readMember(data, "level", g_iPlayerLevel);
        readMember(data, "blood_restore", g_iSys_TDTime);
        {
            // Preset with the current figures, so a missing key keeps the old experience instead
            // of resetting it to 0.
            double exp = m_fExp;
            double next = m_fExpNext;
            readMember(data, "exp", exp);
            readMember(data, "exp_next", next);
            m_fExp = static_cast<float>(exp);
            m_fExpNext = static_cast<float>(next);
        }
        readMember(data, "vip", DataModel::getModel()->vip);
        {
            // Stays -1 when the key is missing, and then no portrait is shown. The old sprite goes
            // first in every case, so a second full reply does not stack two portraits.
            int sex = -1;
            readMember(data, "sex", sex);
            const char* portrait = sex == 1 ? "Icon_ZhuGong_Men.png" : sex == 0 ? "Icon_ZhuGong_Women.png" : nullptr;
            if (m_pPortrait) {
                m_pPortrait->removeFromParent();
                m_pPortrait = nullptr;
            }
            if (portrait) {
                RubbishBin::getInstance()->addTexturePathToBin(portrait);
                m_pPortrait = Sprite::create(portrait);
                if (m_pPortrait) {
                    m_pPortrait->setPosition(Point(82, 494));
                    ScreenLayout::halveOnSmallWindowInPixels({m_pPortrait});
                    addChild(m_pPortrait, kPortraitZ);
                }
            }
        }
        if (m_pExpBar) m_pExpBar->setPercentage(expPercent(m_fExp, m_fExpNext));
        refreshLabels();
        // Follows each full info reply, so the campaign list is what the panel opens with.
        sendAchievements(1);
        return;
    case kAchievementReplyId:
        // Tab and list change together, from the reply itself. If both lists were asked for, the
        // one that arrives last is shown under its own tab.
        setTabs(tag == "pk" ? kArenaTab : kCampaignTab);
        showAchievement(data);
        return;
    case kUpgradeReplyId:
        // Here "data" is the new level itself, not an object with keys, so it is read straight
        // from m_reply.
        if (const Json::Value* level = JsonField::member(m_reply, "data")) JsonField::read(*level, g_iPlayerLevel);
        refreshLabels();
        return;
    default: log("http unexpected id: %d", id);
    }
}

// 50 of 200 gives 25. A next value of 0, as before the first reply, gives 0 and avoids the
// division.
float CPlayerMenu::expPercent(float exp, float next) {
    if (next <= 0.0f) return 0.0f;
    return exp / next * 100.0f;
}

// Prints stored values only and asks the server for nothing. An empty player name is replaced by a
// fixed text. The three time labels are left out, as updateTime() writes them.
void CPlayerMenu::refreshLabels() {
    m_pName->setString(g_szPlayerName[0] ? g_szPlayerName : "主公请改名");
    m_pVip->setString(number(DataModel::getModel()->vip));
    m_pLevel->setString(number(g_iPlayerLevel));
    m_pPrestige->setString(number(g_iShengWang));
    m_pKnife->setString(number(g_iDaoBi));
    m_pIngot->setString(number(g_iYuanBao));
    char value[64];
    // "%.f" prints no decimals, so 1250.0 shows as "1250".
    std::snprintf(value, sizeof value, "%.f", static_cast<double>(m_fExp));
    m_pExp->setString(value);
    std::snprintf(value, sizeof value, "%.f", static_cast<double>(m_fExpNext));
    m_pExpNext->setString(value);
    m_pAction->setString(pair(g_iTDReamin, g_iTDMax));
    m_pFights->setString(pair(g_iPKRemain, g_iPKMax));
}

// The tap may already have turned the toggle, so the pictures are first set back to the list still
// on display. If no answer comes, tab and list still agree.
void CPlayerMenu::showAchievement_TD(Ref* /*sender*/) {
    // The pictures switch when the list comes.
    setTabs(m_iShownTab);
    if (!m_bDataRequested) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    sendAchievements(1);
}

// The arena twin of showAchievement_TD: same order, but it asks for list 2.
void CPlayerMenu::showAchievement_PK(Ref* /*sender*/) {
    // The pictures switch when the list comes.
    setTabs(m_iShownTab);
    if (!m_bDataRequested) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    sendAchievements(2);
}

void CPlayerMenu::showAchievement(const Json::Value& data) {
    // The table reads the records: it goes before they do.
    if (m_pTable) {
        m_pTable->removeFromParent();
        m_pTable = nullptr;
    }
    m_records = achievementsFromData(data);
    // The table gets a pointer to m_records, not a copy, which is why the list is a member and is
    // filled before this call.
    m_pTable = AchievementTable::create(&m_records);
    if (!m_pTable) return;
    // Each record takes 82 points of height, so 5 records make the content 410 high.
    m_pTable->setContentSize(Size(550, 82.0f * static_cast<float>(m_records.size())));
    m_pTable->setPosition(Point(390, 110));
    addChild(m_pTable);
}

std::string CPlayerMenu::twoDigits(int value) { return (value > 9 ? "" : "0") + std::to_string(value); }

// With 3725 seconds left this prints 01, 02 and 05: 3725 / 3600 = 1, 62 % 60 = 2, 3725 % 60 = 5.
// It only reads g_iSys_TDTime and does not lower it.
void CPlayerMenu::updateTime(float /*dt*/) {
    const int t = g_iSys_TDTime;
    m_iHours = t / 3600;
    m_iMinutes = (t / 60) % 60;
    m_iSeconds = t % 60;
    m_pHours->setString(twoDigits(m_iHours));
    m_pMinutes->setString(twoDigits(m_iMinutes));
    m_pSeconds->setString(twoDigits(m_iSeconds));
    CountDown();
}

// Both conditions are needed: with 3 of 5 points and 0 seconds left it asks, but at 5 of 5, or
// with 12 seconds left, it does not. A reply that brings a new time or full points ends the
// asking.
void CPlayerMenu::CountDown() {
    if (g_iTDReamin < g_iTDMax && g_iSys_TDTime <= 0) sendInfo("count");
}

// Reached only from the test version's button. The user comes from the login record here, not from
// g_szUserID, and the reply with kUpgradeReplyId brings the new level.
void CPlayerMenu::quickWin(Ref* /*sender*/) {
    const std::string path = "/?ct=test&ac=user_upgrade&usersn=" +
                             HttpPost::encodeQueryValue(CConnectServer::sharedConnectServer()->loginRecord().usersn);
    HttpPost::getInstance()->send(path.c_str(), this, httpresponse_selector(CPlayerMenu::onRequestCompleted), "td");
}
