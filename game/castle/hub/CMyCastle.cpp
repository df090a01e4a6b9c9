/*
 * Runs the castle screen: it builds the scenery, buildings and buttons, keeps the player's figures
 * up to date from the server and leads to the other screens. A timer waits in GetData for a user
 * ID, then marks the screen ready and sends the first info request; checkUpgrade sends further
 * ones while action points are below their maximum. An accepted reply first goes into the global
 * player state through applyInfo, and only if the castle is still running do the labels, unlocked
 * buttons, tutorial prompt and reward animations follow from it. Presses that change the screen
 * leave a tag in m_iPendingTag, and doDelay turns that tag into the next scene.
 */
#include "game/castle/hub/CMyCastle.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/SysMenu.h"
#include "game/castle/arena/CTacticsMenu.h"
#include "game/castle/info/CHelpMenu.h"
#include "game/castle/info/CIllustrations_Enemy.h"
#include "game/castle/lord/CPlayerMenu.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/channel/Q360SDKController.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/equipment/CEquipmentMenu.h"
#include "game/items/gems/CEnchantMenu.h"
#include "game/items/gems/CMosaicMenu.h"
#include "game/items/rewards/FirstRechargeReward_Scene.h"
#include "game/items/rewards/LoginReward_Scene.h"
#include "game/items/rewards/PlayerLvReward_Scene.h"
#include "game/items/shops/CEquipmentShop.h"
#include "game/items/shops/GoldShop.h"
#include "game/items/storage/CStorageEquipment.h"
#include "game/ui/dialogs/CSoundOption.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

// The envelope id that onRequestCompleted accepts; a successful reply with another id is only
// logged.
constexpr int kInfoReplyId = 6;
constexpr float kNavX = 904.0f;
constexpr float kNavY = 42.0f;
// Spacing of the navigation buttons before the first reply; unlockingGameMenu then slides them to
// kNavSpacing.
constexpr float kNavStartSpacing = 44.0f;

const char* const kFont = "Arial-BoldMT";

void halveOnSmallWindow(Node* node) { ScreenLayout::halveOnSmallWindowInPixels({node}); }

// Puts the path in the bin that doDelay clears before it makes the next screen.
void registerTexture(const std::string& name) { RubbishBin::getInstance()->addTexturePathToBin(name); }

// "Storage.png" -> "Storage_click.png".
std::string pressedPicture(const std::string& picture) {
    const size_t dot = picture.rfind('.');
    // Without an extension the suffix simply goes at the end: "Storage" gives "Storage_click".
    if (dot == std::string::npos) return picture + "_click";
    return picture.substr(0, dot) + "_click" + picture.substr(dot);
}

// An integer of the reply; a missing key or an unreadable value gives 0.
int intAt(const Json::Value& object, const char* key) {
    int value = 0;
    const Json::Value* member = JsonField::member(object, key);
    if (!member || !HttpPost::readNumber(*member, value)) return 0;
    return value;
}

// The text starts empty, so a missing key gives an empty string.
std::string textAt(const Json::Value& object, const char* key) {
    std::string text;
    if (const Json::Value* member = JsonField::member(object, key)) JsonField::read(*member, text);
    return text;
}

// The format may use one or two %d. With one, b is still passed and printf ignores the surplus
// argument. Text beyond 63 characters would be cut.
void setLabel(LabelTTF* label, const char* format, int a, int b = 0) {
    if (!label) return;
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    label->setString(text);
}

// A wobble for ever: to -10 degrees in 0.5 s, then to 10 degrees in 0.5 s.
void wobble(Node* node) {
    if (!node) return;
    // This runs again for later replies, so the old wobble has to go first or two would turn the
    // node at once. Stopping by tag leaves its other actions alone.
    node->stopActionByTag(CMyCastle::kWobbleTag);
    Action* action =
        RepeatForever::create(Sequence::create(RotateTo::create(0.5f, -10.0f), RotateTo::create(0.5f, 10.0f)));
    action->setTag(CMyCastle::kWobbleTag);
    node->runAction(action);
}

// Looks the step up with find, because operator[] would insert an entry for an unknown step. A
// missing step and a missing tutorial both read as 0.
int tutorialFlag(DDGameTutorial* tutorial, int step) {
    if (!tutorial) return 0;
    const auto found = tutorial->m_mapTutorial.find(step);
    return found == tutorial->m_mapTutorial.end() ? 0 : found->second;
}

// A null sender, or one that is not a Node, gives 0, the one value that TiShiChuang refuses.
int senderTag(Ref* sender) {
    const Node* node = dynamic_cast<Node*>(sender);
    return node ? node->getTag() : 0;
}

}  // namespace

// --- making

Scene* CMyCastle::scene() {
    Scene* scene = Scene::create();
    if (CMyCastle* layer = create()) scene->addChild(layer);
    return scene;
}

CMyCastle* CMyCastle::create() { return createWithInit<CMyCastle>(); }

CMyCastle::~CMyCastle() = default;

bool CMyCastle::init() {
    if (!Layer::init()) return false;

    buildStatusPanel();
    buildBuildings();
    buildButtons();
    buildRewardButtons();

    // Polls for the user ID, which may still be empty when the screen is built. GetData stops this
    // timer itself once the ID is there.
    schedule(schedule_selector(CMyCastle::GetData), kInfoLookInterval);

    // Stays up until GetData finds a user ID, removes the label and clears the pointer.
    m_pLoadingLabel = LabelTTF::create("Loading...", kFont, 20);
    m_pLoadingLabel->setPosition(Point(480, 360));
    halveOnSmallWindow(m_pLoadingLabel);
    addChild(m_pLoadingLabel, kLoadingZ);

    if (g_bTestFlag) {
        LabelTTF* label = LabelTTF::create("佩洛瓦出品，仅供测试", kFont, 30);
        label->setAnchorPoint(Point(0, 0));
        label->setPosition(ScreenLayout::designPoint(360, 540));
        addChild(label, 1);
    }

    // Runs for as long as the castle does; checkUpgrade decides at each tick whether a request is
    // worth sending.
    schedule(schedule_selector(CMyCastle::checkUpgrade), kRestorePollInterval);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
    return true;
}

// Creates the background, the frames and the labels. Apart from the name, which starts with what
// g_szPlayerName already holds, the labels stay blank until refreshLabels fills them from a reply.
void CMyCastle::buildStatusPanel() {
    struct Picture {
        const char* file;
        Point anchor;
        Point at;
        int z;
    };
    const Picture pictures[] = {
        {"Castle.jpg", Point(0, 0), Point(0, 0), 0},
        {"ZhuCheng_DaoHang_HeiTiao.png", Point(1, 0), Point(1100, -30), 0},
        {"TouXiangKuang.png", Point(0, 1), Point(10, 634), kStatusZ},
        {"DaoBiYuanBao.png", Point(0, 1), Point(300, 620), kStatusZ},
    };
    for (const Picture& picture : pictures) {
        registerTexture(picture.file);
        // A picture that can't be made is left out and the rest of the panel is still built.
        if (Sprite* sprite = Sprite::create(picture.file)) {
            sprite->setAnchorPoint(picture.anchor);
            sprite->setPosition(picture.at);
            halveOnSmallWindow(sprite);
            addChild(sprite, picture.z);
        }
    }
    if (Sprite* badge = Sprite::create("VIP.png")) {
        badge->setPosition(Point(60, 500));
        halveOnSmallWindow(badge);
        addChild(badge, kStatusLabelZ);
    }
    m_pLoginGlow = Sprite::create("DengLu_FaGuang.png");
    if (m_pLoginGlow) {
        // The same point as the login reward button in buildRewardButtons, so the glow turns
        // around that button's centre.
        m_pLoginGlow->setPosition(Point(40, 440));
        halveOnSmallWindow(m_pLoginGlow);
        addChild(m_pLoginGlow, kStatusLabelZ);
    }

    auto label = [this](const std::string& text, float size, const Point& anchor, const Point& at) {
        LabelTTF* made = LabelTTF::create(text, kFont, size);
        made->setAnchorPoint(anchor);
        made->setPosition(at);
        addChild(made, kStatusLabelZ);
        return made;
    };
    // The left anchor lets text grow to the right from a fixed edge, while the middle one keeps
    // changing figures centred in their frame.
    const Point left(0, 0.5f);
    const Point middle(0.5f, 0.5f);
    m_pNameLabel = label(g_szPlayerName, 24, left, Point(148, 592));
    m_pLevelLabel = label("", 24, middle, Point(111, 610));
    m_pActionPointsLabel = label("", 20, middle, Point(164, 542));
    m_pArenaLabel = label("", 20, middle, Point(258, 542));
    m_pKnifeLabel = label("", 20, left, Point(340, 598));
    m_pIngotsLabel = label("", 20, left, Point(500, 598));
    m_pVipLabel = label("", 20, left, Point(80, 500));
    m_pVipLabel->setColor(Color3B(255, 255, 15));
}

// Makes the buildings as items of one menu. They share their tags with the navigation buttons, so
// a building and its button reach the same case in doDelay even where their handlers differ.
void CMyCastle::buildBuildings() {
    struct Building {
        const char* picture;
        int tag;
        Point at;
        void (CMyCastle::*handler)(Ref*);
    };
    // In the menu's order.
    const Building buildings[] = {
        {"BaoSHiPu.png", kTagGemShop, Point(696, 478), &CMyCastle::transToGemMenu},
        {"Storage.png", kTagStorage, Point(508, 412), &CMyCastle::transToStorageMenu},
        {"GuanDi.png", kTagPlayer, Point(252, 452), &CMyCastle::transToPlayer},
        {"PaiXingBang.png", kTagRankList, Point(816, 346), &CMyCastle::transToRankList},
        {"ShangDian.png", kTagShop, Point(184, 252), &CMyCastle::transToShopMenu},
        {"TieJiangPu.png", kTagEnchant, Point(706, 258), &CMyCastle::transToEnchantMenu},
        {"JiaoChang.png", kTagHero, Point(500, 180), &CMyCastle::transToJiaoCheng},
        {"YanWu.png", kTagArena, Point(328, 120), &CMyCastle::transToPKMenu},
    };
    Menu* menu = Menu::create();
    menu->setPosition(Point(0, 0));
    for (const Building& building : buildings) {
        const std::string pressed = pressedPicture(building.picture);
        registerTexture(building.picture);
        registerTexture(pressed);
        MenuItemImage* item =
            MenuItemImage::create(building.picture, pressed, this, static_cast<SEL_MenuHandler>(building.handler));
        // A building without its picture is missing from m_buildings as well, so getBuilding can
        // return null for its tag.
        if (!item) continue;
        item->setTag(building.tag);
        item->setPosition(building.at);
        halveOnSmallWindow(item);
        menu->addChild(item);
        m_buildings.push_back(item);
    }
    addChild(menu, kBuildingsZ);
}

// Wraps one item in a menu of its own, so that each button can have its own z order. The menu sits
// at the origin, which makes the item's position the position on the layer; later moves therefore
// act on the item. Returns null if the picture can't be made, and the members that keep the result
// must be tested before use.
MenuItemImage* CMyCastle::addButton(const char* picture, int tag, const Point& at, int z,
                                    void (CMyCastle::*handler)(Ref*)) {
    const std::string pressed = pressedPicture(picture);
    registerTexture(picture);
    registerTexture(pressed);
    MenuItemImage* item = MenuItemImage::create(picture, pressed, this, static_cast<SEL_MenuHandler>(handler));
    if (!item) return nullptr;
    if (tag != Node::kInvalidTag) item->setTag(tag);
    item->setPosition(at);
    halveOnSmallWindow(item);
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(Point(0, 0));
    addChild(menu, z);
    return item;
}

void CMyCastle::buildButtons() {
    // All seven navigation buttons start at this one point; the loop at the end of the method
    // spreads them.
    const Point start(kNavX, kNavY);
    m_pHeroItem = addButton("JiangLing.png", kTagHero, start, kStatusZ, &CMyCastle::transToHeroMenu);
    m_pEnchantItem = addButton("QiangHua.png", kTagEnchant, start, kStatusZ, &CMyCastle::transToEnchantMenu);
    m_pGemItem = addButton("BaoShi.png", kTagGemShop, start, kStatusZ, &CMyCastle::transToGemMenu);
    m_pArenaItem = addButton("JingJi.png", kTagArena, start, kStatusZ, &CMyCastle::transToPKMenu);
    m_pStorageItem = addButton("CangKu.png", kTagStorage, start, kStatusZ, &CMyCastle::transToStorageMenu);
    m_pShopItem = addButton("ShangCheng.png", kTagShop, start, kStatusZ, &CMyCastle::transToShopMenu);
    m_pCampaignItem = addButton("ZhengZhan.png", kTagCampaign, start, 15, &CMyCastle::transToTD);
    m_pOptionsItem = addButton("XuanXiang.png", Node::kInvalidTag, Point(904, 600), 15, &CMyCastle::setupSoundOption);
    m_pHelpItem = addButton("BangZhu.png", kTagHelp, Point(804, 600), kStatusZ, &CMyCastle::transToHelpMenu);
    m_pIllustrationItem =
        addButton("TuJian.png", kTagIllustration, Point(704, 600), kStatusZ, &CMyCastle::transToIllustrationMenu);

    // This order sets the places from right to left, with the campaign button first.
    // unlockingGameMenu relies on that when it measures the row from the campaign button.
    for (MenuItem* item :
         {m_pCampaignItem, m_pShopItem, m_pStorageItem, m_pArenaItem, m_pGemItem, m_pEnchantItem, m_pHeroItem}) {
        // Null items are dropped here, so loops over m_navList need no test.
        if (item) m_navList.push_back(item);
    }
    for (size_t i = 0; i < m_navList.size(); ++i) {
        MenuItem* item = m_navList[i];
        // Only the campaign button shows at first; the others wait for unlockingGameMenu.
        if (item != m_pCampaignItem) item->setVisible(false);
        // With all seven made, the arena button has i = 3 and starts at x = 904 - 132 = 772.
        item->setPosition(Point(kNavX - kNavStartSpacing * static_cast<float>(i), kNavY));
    }
}

// Makes the three reward buttons in one shared menu. They get no tag, since their handlers open
// pop-ups over the castle and never go through doDelay.
void CMyCastle::buildRewardButtons() {
    auto item = [this](const char* picture, const Point& at, void (CMyCastle::*handler)(Ref*)) -> MenuItem* {
        const std::string pressed = pressedPicture(picture);
        registerTexture(picture);
        registerTexture(pressed);
        MenuItemImage* made = MenuItemImage::create(picture, pressed, this, static_cast<SEL_MenuHandler>(handler));
        if (!made) return nullptr;
        made->setPosition(at);
        halveOnSmallWindow(made);
        return made;
    };
    m_pLoginRewardItem = item("DengLu.png", Point(40, 440), &CMyCastle::openLoginRewardMenu);
    m_pLevelRewardItem = item("ChongJi.png", Point(40, 360), &CMyCastle::openLevelUpRewardMenu);
    m_pPayRewardItem = item("ShouChong.png", Point(40, 280), &CMyCastle::firstPayRewardMenu);
    // Hidden until runRewardAnimations has a reply that says whether to show it.
    if (m_pPayRewardItem) m_pPayRewardItem->setVisible(false);
    Menu* menu = Menu::create();
    menu->setPosition(Point(0, 0));
    for (MenuItem* made : {m_pLoginRewardItem, m_pLevelRewardItem, m_pPayRewardItem})
        if (made) menu->addChild(made);
    addChild(menu, kRewardMenuZ);
}

// Adds the lord's portrait once; m_pPortraitMenu marks that it is there. It must run after
// applyInfo has set g_sex, which is why refreshLabels calls it on the first reply and not init. A
// reply without "sex" gives 0 and so the first picture; a value other than 0 or 1 gives no
// portrait.
void CMyCastle::addPortrait() {
    if (m_pPortraitMenu) return;
    const char* picture = nullptr;
    if (g_sex == 0) picture = "ZhuCheng_ZhuGong_women.png";
    if (g_sex == 1) picture = "ZhuCheng_ZhuGong_men.png";
    if (!picture) return;
    registerTexture(picture);
    MenuItemImage* item = MenuItemImage::create(picture, picture, this, menu_selector(CMyCastle::transToPlayer));
    if (!item) return;
    item->setTag(kTagPlayer);
    item->setPosition(Point(72, 582));
    halveOnSmallWindow(item);
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(Point(0, 0));
    addChild(menu, kPortraitZ);
    m_pPortraitMenu = menu;
}

// --- lookup

MenuItem* CMyCastle::getNavItem(int tag) const {
    for (MenuItem* item : m_navList)
        if (item->getTag() == tag) return item;
    return nullptr;
}

MenuItem* CMyCastle::getBuilding(int tag) const {
    for (MenuItem* item : m_buildings)
        if (item->getTag() == tag) return item;
    return nullptr;
}

std::vector<MenuItem*> CMyCastle::getPortraits() const {
    std::vector<MenuItem*> found;
    if (!m_pPortraitMenu) return found;
    // The children are plain nodes, so the cast picks out the menu items.
    for (Node* child : m_pPortraitMenu->getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child)) found.push_back(item);
    return found;
}

// --- frame and input

void CMyCastle::update(float /*dt*/) {}

void CMyCastle::ccTouchesBegan(const std::vector<Touch*>& /*touches*/) {}

void CMyCastle::ccTouchesMoved(const std::vector<Touch*>& /*touches*/) {}

void CMyCastle::ccTouchesEnded(const std::vector<Touch*>& touches) {
    // Only the first touch counts; an empty batch keeps the previous point.
    if (!touches.empty() && touches.front()) m_lastTouch = touches.front()->getLocation();
}

void CMyCastle::keyBackClicked() {
    // In this version the SDK handles leaving the game, so the castle's own question must not
    // appear as well.
    if (g_b360Version) {
        Q360SDKController::getInstance()->quitGame();
        return;
    }
    myPopUpMenu* box = myPopUpMenu::getInstance();
    box->popUpMenu(this, 2, myPopUpMenu::kKindLeaveGame);
    box->setWarningString("是否退出游戏？");
}

void CMyCastle::doConfirm() { Director::getInstance()->end(); }

// --- screen switches

bool CMyCastle::TiShiChuang(int lock) {
    if (lock != 0) return true;
    showToast("主公等级不够，暂未开放。");
    return false;
}

void CMyCastle::showToast(const char* text) {
    if (DDWarningMenu* toast = DDWarningMenu::showOn(this, text, kToastZ)) toast->setAutoRemove(true);
}

// Common end of the delayed switches: sound, tag, timer. The tag is stored at once and read when
// the timer fires, so a second press within the delay changes the destination.
void CMyCastle::switchTo(Ref* sender, float delay) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    m_iPendingTag = senderTag(sender);
    schedule(schedule_selector(CMyCastle::doDelay), delay);
}

// Shows a notice and stays in the castle; doDelay has no case for kTagRankList.
void CMyCastle::transToRankList(Ref* /*sender*/) {
    if (!m_bReady) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    showToast("模块建设中，敬请期待。");
}

void CMyCastle::transToStorageMenu(Ref* sender) {
    if (!m_bReady || !TiShiChuang(senderTag(sender))) return;
    switchTo(sender, kSwitchDelay);
}

void CMyCastle::transToGemMenu(Ref* sender) {
    if (!m_bReady) return;
    // The gem button and building can be pressed at lower levels too, so the limit is enforced
    // here: level 4 gets the notice, level 5 goes on.
    if (g_iPlayerLevel <= 4) {
        DDPlayMusic::getIntance()->playMenuMusic(4);
        showToast("主公5级即可开放宝石铺");
        return;
    }
    if (!TiShiChuang(senderTag(sender))) return;
    switchTo(sender, kSwitchDelay);
}

void CMyCastle::transToEnchantMenu(Ref* sender) {
    // At level 1 the press is dropped with neither sound nor notice, unlike in the gem and arena
    // handlers.
    if (!m_bReady || g_iPlayerLevel <= 1 || !TiShiChuang(senderTag(sender))) return;
    switchTo(sender, kSwitchDelay);
}

// Leads to the same screen as transToHeroMenu, since both senders carry kTagHero, but has no level
// limit.
void CMyCastle::transToJiaoCheng(Ref* sender) {
    if (!m_bReady || !TiShiChuang(senderTag(sender))) return;
    switchTo(sender, kSwitchDelay);
}

void CMyCastle::transToHeroMenu(Ref* sender) {
    if (!m_bReady || g_iPlayerLevel <= 1 || !TiShiChuang(senderTag(sender))) return;
    switchTo(sender, kSwitchDelay);
}

void CMyCastle::transToPKMenu(Ref* sender) {
    if (!m_bReady) return;
    // The same limit as in unlockingGameMenu, which hides the arena button up to level 3. The
    // arena building stays visible then, so its presses are the ones that end here.
    if (g_iPlayerLevel <= 3) {
        // The arena's refusal sounds twice.
        DDPlayMusic::getIntance()->playMenuMusic(4);
        DDPlayMusic::getIntance()->playMenuMusic(4);
        showToast("主公4级即可开放演武场");
        return;
    }
    if (!TiShiChuang(senderTag(sender))) return;
    switchTo(sender, kSwitchDelay);
}

void CMyCastle::transToShopMenu(Ref* sender) {
    if (!m_bReady || !TiShiChuang(senderTag(sender))) return;
    switchTo(sender, kSwitchDelay);
}

void CMyCastle::transToPlayer(Ref* sender) {
    if (!m_bReady) return;
    switchTo(sender, kSwitchDelay);
}

void CMyCastle::transToTD(Ref* sender) {
    if (!m_bReady) return;
    switchTo(sender, kSwitchDelay);
}

void CMyCastle::transToHelpMenu(Ref* sender) {
    if (!m_bReady) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    m_iPendingTag = senderTag(sender);
    // Switches at once. doDelay also unschedules itself, so a delayed switch still waiting from an
    // earlier press does not follow.
    doDelay(0);
}

void CMyCastle::transToIllustrationMenu(Ref* sender) {
    if (!m_bReady) return;
    // Even with no delay the switch goes through the timer and so happens after this handler has
    // returned.
    switchTo(sender, 0.0f);
}

// Has no sender to take a tag from, so it sets the tag itself and repeats the steps of switchTo.
void CMyCastle::enterGoldShop() {
    m_iPendingTag = kTagGoldShop;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    schedule(schedule_selector(CMyCastle::doDelay), kSwitchDelay);
}

// Turns m_iPendingTag into the next scene. It relies on the tag having been set just before, by
// switchTo, transToHelpMenu or enterGoldShop.
void CMyCastle::doDelay(float /*dt*/) {
    // A scheduled method repeats until it is removed, so without this line the switch would run
    // again at the next interval.
    unschedule(schedule_selector(CMyCastle::doDelay));
    RubbishBin::getInstance()->clearBin();
    g_iCurrentMenu = m_iPendingTag;

    Layer* screen = nullptr;
    Scene* next = nullptr;
    switch (m_iPendingTag) {
    case kTagStorage: screen = CStorageEquipment::create(); break;
    case kTagGemShop: screen = CMosaicMenu::create(); break;
    case kTagEnchant: screen = CEnchantMenu::create(); break;
    case kTagHero: screen = CEquipmentMenu::create(); break;
    case kTagArena: screen = CTacticsMenu::create(); break;
    case kTagShop: screen = CEquipmentShop::create(); break;
    case kTagPlayer: screen = CPlayerMenu::create(); break;
    // SysMenu supplies a complete scene, while the other cases give a layer that is wrapped in a
    // new scene below.
    case kTagCampaign: next = SysMenu::scene(); break;
    case kTagHelp: screen = CHelpMenu::create(); break;
    case kTagIllustration: screen = CIllustrations_Enemy::create(); break;
    case kTagGoldShop: screen = GoldShop::create(); break;
    default: return;
    }
    if (!next) {
        next = Scene::create();
        if (screen) next->addChild(screen);
    }
    Director::getInstance()->replaceScene(next);
}

// --- pop-ups and options

void CMyCastle::openLoginRewardMenu(Ref* /*sender*/) {
    if (!m_bReady) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    if (Layer* board = LoginReward_Scene::create()) {
        board->setPosition(Point(0, 0));
        addChild(board, kPopUpZ);
    }
}

void CMyCastle::openLevelUpRewardMenu(Ref* /*sender*/) {
    if (!m_bReady) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    if (Layer* list = PlayerLvReward_Scene::create()) {
        list->setPosition(Point(0, 0));
        addChild(list, kPopUpZ);
    }
}

void CMyCastle::firstPayRewardMenu(Ref* /*sender*/) {
    if (!m_bReady) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    if (Layer* gift = FirstRechargeReward_Scene::create()) {
        gift->setPosition(Point(0, 0));
        addChild(gift, kPopUpZ);
    }
}

void CMyCastle::setupSoundOption(Ref* /*sender*/) {
    if (!m_bReady) return;
    CSoundOption* panel = CSoundOption::create();
    if (!panel) return;
    // Kept only when the panel was really made; a failed creation leaves the earlier value.
    m_pOptions = panel;
    addChild(panel, kOptionsZ);
}

// Redraws the two amounts from the globals without a request, so the caller has to change the
// globals first.
void CMyCastle::updateMoney() {
    setLabel(m_pIngotsLabel, "%d", g_iYuanBao);
    setLabel(m_pKnifeLabel, "%d", g_iDaoBi);
}

void CMyCastle::stopLoginRewardAnimation() {
    if (!m_pLoginGlow) return;
    m_pLoginGlow->stopAllActions();
    m_pLoginGlow->removeFromParentAndCleanup(true);
    // With the pointer cleared, later replies skip the glow in runRewardAnimations instead of
    // touching a removed node.
    m_pLoginGlow = nullptr;
}

// Stops only the wobble and keeps the button. A later reply with g_iLevelReward other than 0
// starts it again.
void CMyCastle::stopLevelRewardAnimation() {
    if (m_pLevelRewardItem) m_pLevelRewardItem->stopActionByTag(kWobbleTag);
}

// Lasts until the next reply, when runRewardAnimations sets the visibility afresh from
// g_iPayReward.
void CMyCastle::hidePayRewardItem() {
    if (m_pPayRewardItem) m_pPayRewardItem->setVisible(false);
}

// Moves the login reward step from pending to done, both through updateTutorialDB and in the map.
// The map has to change too, because tutorialFlag reads the state from there.
void CMyCastle::hideRewardTutorial() {
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    if (tutorialFlag(tutorial, DDGameTutorial::kLoginReward) != DDGameTutorial::kFlagPending) return;
    tutorial->updateTutorialDB(DDGameTutorial::kLoginReward);
    tutorial->m_mapTutorial[DDGameTutorial::kLoginReward] = DDGameTutorial::kFlagDone;
}

void CMyCastle::showRewardTutorial() {
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    const int loginReward = tutorialFlag(tutorial, DDGameTutorial::kLoginReward);
    if (tutorialFlag(tutorial, DDGameTutorial::kLevelReward) == DDGameTutorial::kFlagPending) {
        tutorial->updateTutorialDB(DDGameTutorial::kLevelReward);
        tutorial->m_mapTutorial[DDGameTutorial::kLevelReward] = DDGameTutorial::kFlagDone;
    }
    // Guide 28 belongs to level 2 only. Raising the stage to 4 keeps it from showing again on this
    // castle and also closes the prompts in showTutorialPrompt that need a stage of 2 or less.
    if (loginReward == DDGameTutorial::kFlagPending && g_iPlayerLevel == 2 && m_iGuideStage <= 3) {
        m_iGuideStage = 4;
        showGuide(28);
    }
}

void CMyCastle::newGameTutorial() {
    if (Sprite* arrow = Sprite::create("JianTou.png")) {
        // Anchored at the bottom centre, so the arrow stands on the given point above the campaign
        // button and moves between y = 62 and 82.
        arrow->setAnchorPoint(Point(0.5f, 0));
        arrow->setPosition(Point(904, 62));
        halveOnSmallWindow(arrow);
        addChild(arrow, kArrowZ);
        arrow->runAction(RepeatForever::create(
            Sequence::create(MoveTo::create(0.8f, Point(904, 82)), MoveTo::create(0.5f, Point(904, 62)))));
    }
    for (MenuItem* item : m_navList)
        if (item != m_pCampaignItem) item->setVisible(false);
}

// --- the info request

void CMyCastle::sendInfoRequest(const char* tag) {
    char path[HttpPost::kPathBufferSize];
    // The ID is encoded so that characters such as & or = stay inside the parameter. The temporary
    // string lives until snprintf has returned, so its c_str() is valid here.
    std::snprintf(path, sizeof path, "/?ct=info&ac=get&usersn=%s", HttpPost::encodeQueryValue(g_szUserID).c_str());
    HttpPost::getInstance()->send(path, this, httpresponse_selector(CMyCastle::onRequestCompleted), tag);
}

// Does nothing until a user ID exists, then runs once to the end.
void CMyCastle::GetData(float /*dt*/) {
    if (g_szUserID[0] == '\0') return;
    if (m_pLoadingLabel) {
        m_pLoadingLabel->removeFromParentAndCleanup(true);
        m_pLoadingLabel = nullptr;
    }
    unschedule(schedule_selector(CMyCastle::GetData));
    // Set when the request goes out, not when the reply arrives. Handlers can therefore run before
    // the first reply and then see the player level as the globals hold it.
    m_bReady = true;
    sendInfoRequest("GetData");
}

void CMyCastle::checkUpgrade(float /*dt*/) {
    // Asks only when a restored point may be due: there is a user, no restore time is left and the
    // points are not full. With 5 of 10 points and a time of 0 it sends; with 10 of 10 it does
    // not. Before any figures have arrived, 0 of 0 also counts as full.
    if (g_szUserID[0] == '\0' || g_iSys_TDTime > 0 || g_iTDReamin >= g_iTDMax) return;
    sendInfoRequest("checkUpgrade");
}

// Handles the replies to both kinds of request. Nothing is changed unless the envelope can be
// read, the code is 200 and the id matches. After that the globals are written first, since each
// later step reads them.
void CMyCastle::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    const char* text = HttpPost::getResponseString(response);
    if (!text) return;
    int code = 0;
    int id = 0;
    if (!HttpPost::readEnvelope(text, m_reply, code, id)) return;
    // A reply can come back after the castle has left the screen (the request
    // keeps it alive): it then only updates the player state.
    const bool onScreen = isRunning();
    if (code != 200) {
        if (onScreen) {
            HttpPost::processError(id, code);
        } else {
            log("err code: %d, %d for a castle no longer shown", id, code);
        }
        return;
    }
    if (id != kInfoReplyId) {
        log("http unexpected id: %d", id);
        return;
    }
    const char* tag = HttpPost::getResponseTag(response);
    // The null test must come first, because a std::string can't be built from a null pointer.
    const bool first = tag && std::string(tag) == "GetData";
    static const Json::Value kNoData(Json::objectValue);
    const Json::Value* data = HttpPost::dataObject(m_reply);
    // A reply without a data object is applied as an empty one, so the figures become 0 instead of
    // keeping their old values.
    applyInfo(data ? *data : kNoData, first);
    if (!onScreen) return;
    refreshLabels(first);
    unlockingGameMenu();
    runRewardAnimations();
}

// Copies the reply into the global player state and touches no node, which is why it may run for a
// castle no longer on screen. A missing key overwrites its figure with 0. Name and sex are taken
// only from the first request, so the polls leave them alone.
void CMyCastle::applyInfo(const Json::Value& data, bool first) {
    g_iTDReamin = intAt(data, "blood");
    g_iTDMax = intAt(data, "blood_max");
    g_iPKRemain = intAt(data, "pknum");
    g_iPKMax = intAt(data, "pknum_max");
    g_iYuanBao = intAt(data, "money");
    g_iDaoBi = intAt(data, "knife");
    g_iPlayerLevel = intAt(data, "level");
    g_iSys_TDTime = intAt(data, "blood_restore");
    static const Json::Value kNoReward(Json::objectValue);
    const Json::Value* reward = JsonField::member(data, "reward");
    // Both choices are constant objects of one type, so this binds to one of them without a copy.
    // A missing "reward", or one that is not an object, makes all three reward states 0.
    const Json::Value& rewards = reward && reward->isObject() ? *reward : kNoReward;
    g_iLoginReward = intAt(rewards, "checkin");
    g_iLevelReward = intAt(rewards, "state");
    g_iPayReward = intAt(rewards, "firstpay");
    g_iVIPLevel = intAt(data, "vip");
    if (first) {
        // Cut between two characters to fit.
        setGlobalText(g_szPlayerName, textAt(data, "username").c_str());
        g_sex = intAt(data, "sex");
    }
}

// Expects applyInfo to have run, as it draws only from the globals.
void CMyCastle::refreshLabels(bool first) {
    setLabel(m_pLevelLabel, "%d", g_iPlayerLevel);
    setLabel(m_pActionPointsLabel, "%d/%d", g_iTDReamin, g_iTDMax);
    setLabel(m_pArenaLabel, "%d/%d", g_iPKRemain, g_iPKMax);
    setLabel(m_pIngotsLabel, "%d", g_iYuanBao);
    setLabel(m_pKnifeLabel, "%d", g_iDaoBi);
    setLabel(m_pVipLabel, "%d", g_iVIPLevel);
    if (first) {
        if (m_pNameLabel) m_pNameLabel->setString(g_szPlayerName);
        addPortrait();
    }
}

void CMyCastle::runRewardAnimations() {
    // Each reply starts the animations again: the running ones stop first.
    if (g_iLoginReward != 0 && m_pLoginGlow) {
        m_pLoginGlow->stopActionByTag(kGlowSpinTag);
        // Turns by 20 degrees each half second, so a full turn takes 9 seconds.
        Action* spin = RepeatForever::create(RotateBy::create(0.5f, 20.0f));
        spin->setTag(kGlowSpinTag);
        m_pLoginGlow->runAction(spin);
    }
    if (g_iLevelReward != 0) wobble(m_pLevelRewardItem);
    if (m_pPayRewardItem) {
        // State 0 shows the button wobbling, 2 shows it at rest, and other values hide it. A reply
        // without "firstpay" reads as 0 and so shows it wobbling.
        if (g_iPayReward == 0) {
            wobble(m_pPayRewardItem);
            m_pPayRewardItem->setVisible(true);
        } else if (g_iPayReward == 2) {
            m_pPayRewardItem->setVisible(true);
            // Needed when an earlier reply had state 0 and its wobble is still running.
            m_pPayRewardItem->stopAllActions();
        } else {
            m_pPayRewardItem->setVisible(false);
        }
    }
}

// --- unlocking and the tutorial prompt

void CMyCastle::unlockingGameMenu() {
    if (g_szUserID[0] == '\0') return;
    for (MenuItem* item : {m_pShopItem, m_pStorageItem, m_pHeroItem, m_pGemItem, m_pEnchantItem})
        if (item) item->setVisible(true);
    if (m_pArenaItem) m_pArenaItem->setVisible(g_iPlayerLevel > 3);
    if (g_iPlayerLevel <= 3) {
        if (MenuItem* hall = getBuilding(kTagPlayer)) hall->setVisible(true);
    }
    for (MenuItem* building : m_buildings) building->setEnabled(true);

    if (m_pCampaignItem) {
        // The campaign button is the fixed right end of the row: it comes first in m_navList, its
        // k is 0 and so its own target is where it already stands.
        const Point from = m_pCampaignItem->getPosition();
        int k = 0;
        for (MenuItem* item : m_navList) {
            // Hidden buttons take no place. With all buttons made, gems get k = 3 while the arena
            // is hidden and k = 4 once it shows.
            if (!item->isVisible()) continue;
            const Point to(from.x - kNavSpacing * static_cast<float>(k), from.y);
            // Measured from the campaign button, not from where the item is now. It only sets the
            // duration; an item already in place gets a move that ends where it started.
            const float distance = std::hypot(to.x - from.x, to.y - from.y);
            // A move from an earlier reply may still be running and would pull the item towards
            // its old target.
            item->stopActionByTag(kNavMoveTag);
            Action* move = MoveTo::create(distance / kNavSpeed, to);
            move->setTag(kNavMoveTag);
            item->runAction(move);
            ++k;
        }
    }
    showTutorialPrompt();
}

void CMyCastle::showGuide(int dialog) {
    DDGameGuide* guide = DDGameGuide::getIntance();
    if (!guide) return;
    guide->setPosition(Point(0, 0));
    addChild(guide, kGuideZ);
    guide->showDialogBox(dialog);
}

// Chooses at most one guide from the tutorial flags, the level and the stage. The first branch
// that matches wins, so their order is their priority. Branches that test the stage raise it past
// their own limit and can't match twice on this castle; the others can show their guide again at a
// later reply while flags and level stay the same.
void CMyCastle::showTutorialPrompt() {
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    auto flag = [tutorial](int step) { return tutorialFlag(tutorial, step); };
    const int f1 = flag(DDGameTutorial::kFirstTD);
    const int f10 = flag(DDGameTutorial::kClickJiangling);
    const int f11 = flag(DDGameTutorial::kHeroUpgrade);
    const int f13 = flag(DDGameTutorial::kItemUpgrade);
    const int f14 = flag(DDGameTutorial::kTowTD);
    const int f15 = flag(DDGameTutorial::kGemMune);
    const int f16 = flag(DDGameTutorial::kHeroPK);
    const int f19 = flag(DDGameTutorial::kLevelReward);
    const int f21 = flag(DDGameTutorial::kThirdTD);
    const int f23 = flag(DDGameTutorial::kFourthTD);
    const int level = g_iPlayerLevel;
    // A reference, so that the assignments below change the member and last until the next reply.
    int& stage = m_iGuideStage;

    // At level 1 with f1 = 1 and stage 0 this shows guide 1 and sets stage 1. If f1 has changed by
    // a later reply and no earlier branch matches, the branch with f1 != 1 still accepts stage 1,
    // shows guide 11 and sets stage 2.
    if (f1 == 1 && level == 1 && stage <= 0) {
        stage = 1;
        showGuide(1);
    } else if (f21 == 2 && f11 == 1 && f23 == 1 && level <= 3) {
        log("Tutorial 2");
        showGuide(38);
        log("Tutorial 2");
    } else if (f11 == 2 && f21 == 2 && f23 == 1 && level <= 3) {
        showGuide(11);
    } else if (f23 == 2 && f10 == 1 && level <= 4) {
        log("Tutorial 4");
        showGuide(38);
        log("Tutorial 4");
    } else if (f1 != 1 && level <= 2 && stage <= 1) {
        stage = 2;
        showGuide(11);
        log("Tutorial 5");
    } else if (f13 == 1 && level == 3) {
        log("Tutorial 6");
        showGuide(44);
    } else if (f15 == 1 && level == 5) {
        showGuide(17);
    } else if (f19 == 1 && f14 != 1 && level <= 5 && stage <= 2) {
        stage = 3;
        showGuide(27);
    } else if (f16 == 1 && level > 3 && level <= 9 && stage <= 4) {
        stage = 5;
        showGuide(19);
    }
}
