/*
 * Runs the city map of the campaign: a background that can be dragged sideways, with one button
 * per city that leads to the stage menu. init() sends the server request and starts the loading
 * turns. The reply enters at showRecv(), is parsed by readProgress() and drawn by applyProgress(),
 * which makes the buttons, stars and fire and then may open a guide dialog. Which cities are open
 * is kept in m_bOpen, filled from the reply and read again when a button is tapped. City numbers
 * start at 1 while the arrays start at 0, hence the "city - 1" throughout.
 */
#include "game/battle/campaign/SysMenu.h"

#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/campaign/HUD.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

// Design coordinates, one row per city in city order: city 3 stands at {276, 226}. cityPosition()
// converts them for the screen, and the buttons, stars and fire all take their place from it.
const Point kCityPositions[SysMenu::kCityCount] = {
    {254, 540}, {138, 370}, {276, 226}, {408, 460}, {604, 526}, {692, 398},
    {532, 306}, {500, 168}, {992, 192}, {984, 440}, {844, 318}, {1112, 560},
};

const char* const kBackground = "guanKaMeun_bg.jpg";
const char* const kLoading = "loading.png";
const char* const kStar = "LittleStar.png";
const char* const kFireSheet = "chengFire";
// Marks the loading sequence so that stopLoading() can find it on whichever node it runs.
constexpr int kLoadingActionTag = 0x5953;

bool validCity(int city) { return city >= 1 && city <= SysMenu::kCityCount; }

// A tutorial flag; a step missing reads as 0.
int flagOf(const std::map<int, int>& flags, int step) {
    // Looked up with find() because the map is const and operator[] would insert the missing step.
    const auto found = flags.find(step);
    return found == flags.end() ? 0 : found->second;
}

// The pattern must hold exactly one %d. A name longer than 63 characters would be cut off.
std::string cityPicture(const char* pattern, int city) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, city);
    return name;
}

}  // namespace

// --- making

Scene* SysMenu::scene() {
    Scene* scene = Scene::create();
    SysMenu* map = SysMenu::create();
    HUD* hud = HUD::create();
    if (map) scene->addChild(map);
    if (hud) scene->addChild(hud);
    // The HUD may be null here, so code using m_pHUD has to allow for that. By this point create()
    // has already run init(), which sent the server request.
    if (map) {
        map->m_pHUD = hud;
        DataModel::getModel()->setCityMap(map);
    }
    return scene;
}

SysMenu* SysMenu::create() { return createWithInit<SysMenu>(); }

SysMenu::~SysMenu() {
    log("delete SysMenu");
    DataModel::getModel()->clearCityMap(this);
}

bool SysMenu::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();

    m_pBackground = Sprite::create(kBackground);
    if (m_pBackground) {
        // Anchored at its left edge, so the doubled picture extends to the right from x = 0 and
        // dragging the layer brings the rest into view.
        m_pBackground->setAnchorPoint(Point(0.0f, 0.5f));
        m_pBackground->setPosition(Point(0.0f, win.height / 2.0f));
        m_pBackground->setScale(2.0f);
        ScreenLayout::halveOnSmallWindowInPixels({m_pBackground});
        addChild(m_pBackground, 0, kBackgroundTag);
    }
    m_pLoading = Sprite::create(kLoading);
    if (m_pLoading) {
        m_pLoading->setPosition(ScreenLayout::windowMiddle());
        ScreenLayout::halveOnSmallWindowInPixels({m_pLoading});
        addChild(m_pLoading, kTopZ);
    }
    // Has to come after the loading picture is made, because the first call chooses the node that
    // runs the turns.
    LoadingLableAnim();
    CConnectServer::sharedConnectServer()->InZhengZhanTD(g_szUserID);
    setTouchEnabled(true);
    return true;
}

// --- loading

void SysMenu::LoadingLableAnim() {
    // Serves both as the starter, called by init(), and as the callback at the end of each turn;
    // the count tells the two apart.
    ++m_iLoadingCount;
    if (m_iLoadingCount == 1) {
        // All the turns in one sequence, each calling back at its end, so
        // that no frame is lost between them: the time-out comes at 14 s.
        // Without the picture the turns still count, on the layer.
        std::vector<FiniteTimeAction*> turns;
        for (int i = 0; i < kLoadingTurns; ++i) {
            turns.push_back(RotateBy::create(1.0f, m_pLoading ? 180.0f : 0.0f));
            turns.push_back(CallFunc::create(this, callfunc_selector(SysMenu::LoadingLableAnim)));
        }
        Action* turning = Sequence::create(turns);
        turning->setTag(kLoadingActionTag);
        (m_pLoading ? static_cast<Node*>(m_pLoading) : static_cast<Node*>(this))->runAction(turning);
    }
    // The starting call counts 1 and each finished turn adds 1, so the count is 15 after the 14th
    // turn, and only then does the code below run.
    if (m_iLoadingCount <= kLoadingTurns) return;
    stopLoading();
    // Back at 0, another call would count as the first and start a new sequence.
    m_iLoadingCount = 0;
    if (DDWarningMenu* dialog = DDWarningMenu::showOn(this, "连接超时。。。", kTopZ))
        dialog->setMode(DDWarningMenu::kModeLogInAgain);
}

void SysMenu::stopLoading() {
    // The sequence runs on the layer when the picture could not be made and on the picture
    // otherwise, so both are asked to stop it.
    stopActionByTag(kLoadingActionTag);
    if (m_pLoading) m_pLoading->stopActionByTag(kLoadingActionTag);
}

// --- the progress reply

SysMenu::Progress SysMenu::readProgress(const Json::Value& root) {
    // Whatever the reply lacks keeps the default of Progress: without a "star" object the city is
    // still returned, and a missing city key affects only that city's stars.
    Progress progress;
    const Json::Value* data = HttpPost::dataObject(root);
    if (!data) return progress;
    if (const Json::Value* city = JsonField::member(*data, "city")) JsonField::read(*city, progress.city);
    const Json::Value* star = JsonField::member(*data, "star");
    if (!star || !star->isObject()) return progress;
    for (int i = 1; i <= kCityCount; ++i) {
        // The keys of "star" are the city numbers as text, so "1" fills stars[0].
        const std::string key = std::to_string(i);
        if (const Json::Value* value = JsonField::member(*star, key.c_str()))
            JsonField::read(*value, progress.stars[i - 1]);
    }
    return progress;
}

int SysMenu::openCount(int city) {
    // Clamps the reply's city to 1 up to kCityCount: 0 or a negative value still opens the first
    // city, and 5 opens cities 1 to 5.
    if (city < 1) return 1;
    return city > kCityCount ? kCityCount : city;
}

void SysMenu::showRecv(const char* text) {
    Json::Value root;
    int code = 0;
    int id = 0;
    if (!HttpPost::readEnvelope(text, root, code, id)) return;
    log("---getData");
    // Any other code leaves the loading turns running, so the time-out dialog still comes.
    if (code != 200) return;
    log("---getData200");
    applyProgress(readProgress(root));
}

void SysMenu::applyProgress(const Progress& progress) {
    // The buttons must exist before the loop and showStars() use them, and m_bOpen must be filled
    // before showStars() reads it. A second reply reuses the nodes and only refreshes pictures,
    // texts and visibility.
    buildCityButtons();
    const int open = openCount(progress.city);
    for (int city = 1; city <= kCityCount; ++city) {
        const bool isOpen = city <= open;
        // Set before the null check, so the flag is right even for a city whose button could not
        // be made.
        m_bOpen[city - 1] = isOpen;
        MenuItemImage* button = m_pCityButtons[city - 1];
        if (!button) continue;
        if (Sprite* picture = Sprite::create(isOpen ? openPicture(city) : lockedPicture(city)))
            button->setNormalImage(picture);
    }
    showStars(progress);
    showFire(open);
    // Without this the turns would go on behind the hidden picture and end in the time-out dialog
    // although the reply had come.
    stopLoading();
    if (m_pLoading) m_pLoading->setVisible(false);
    log("---get新手Data");
    promptTutorial();
}

void SysMenu::buildCityButtons() {
    if (m_pCityMenu) return;
    m_pCityMenu = Menu::create();
    m_pCityMenu->setPosition(Point(0.0f, 0.0f));
    for (int city = 1; city <= kCityCount; ++city) {
        MenuItemImage* button = MenuItemImage::create(lockedPicture(city), pressedPicture(city), this,
                                                      menu_selector(SysMenu::StageInformation));
        // The slot in m_pCityButtons stays null then, and the later loops skip that city.
        if (!button) continue;
        // StageInformation() turns the tag back into the city number, so both places must use the
        // same offset.
        button->setTag(kFirstCityTag + city - 1);
        button->setPosition(cityPosition(city));
        ScreenLayout::halveOnSmallWindowInPixels({button});
        m_pCityMenu->addChild(button);
        m_pCityButtons[city - 1] = button;
    }
    addChild(m_pCityMenu, kCityMenuZ);
}

void SysMenu::showStars(const Progress& progress) {
    for (int city = 1; city <= kCityCount; ++city) {
        MenuItemImage* button = m_pCityButtons[city - 1];
        if (!button) continue;
        const Point at = cityPosition(city);
        // References to the array slots, so a node made below is stored there and reused by the
        // next reply instead of being added twice.
        Sprite*& icon = m_pStarIcons[city - 1];
        LabelTTF*& label = m_pStarLabels[city - 1];
        if (!icon && (icon = Sprite::create(kStar))) {
            icon->setScale(0.5f);
            icon->setPosition(Point(at.x - 50.0f, at.y - 80.0f));
            ScreenLayout::halveOnSmallWindowInPixels({icon});
            addChild(icon, kStarZ);
        }
        if (!label && (label = LabelTTF::create("", "Arial-BoldMT", 20.0f))) {
            label->setPosition(Point(at.x, at.y - 80.0f));
            addChild(label, kStarZ);
        }
        char text[32];
        std::snprintf(text, sizeof text, "(%d/%d)", progress.stars[city - 1], kMaxStars);
        if (label) {
            label->setString(text);
            label->setVisible(m_bOpen[city - 1]);
        }
        if (icon) icon->setVisible(m_bOpen[city - 1]);
    }
}

// Marks the furthest open city. The sprite and its animation are made once; later calls only move
// it.
void SysMenu::showFire(int city) {
    if (!validCity(city)) return;
    if (!m_pFire) {
        m_pFire = Sprite::create();
        if (!m_pFire) return;
        Animation* animation = cAnimationStall::instance()->createAnimationByName(kFireSheet, 0.15f, kFireSheet);
        // An endless repeat is started only for an animation that has frames; otherwise the sprite
        // stays without one.
        if (animation && !animation->getFrames().empty())
            m_pFire->runAction(RepeatForever::create(Animate::create(animation)));
        ScreenLayout::halveOnSmallWindowInPixels({m_pFire});
        addChild(m_pFire, kTopZ);
    }
    m_pFire->setPosition(cityPosition(city));
    m_iFireCity = city;
}

int SysMenu::guideDialogFor(const std::map<int, int>& flags, int level) {
    // The first matching line wins, so the order matters. With step 1 at 2, step 14 at 1 and level
    // 2 the result is 12, even if the conditions for 36 hold too. With step 1 still at 1 at level
    // 2, neither 2 nor 12 can be chosen.
    if (flagOf(flags, 1) == 1 && level == 1) return 2;
    if (flagOf(flags, 14) == 1 && flagOf(flags, 1) != 1 && level < 3) return 12;
    if (flagOf(flags, 6) == 1 && flagOf(flags, 9) == 2 && flagOf(flags, 21) == 1 && level < 3) return 36;
    if (flagOf(flags, 11) == 1 && flagOf(flags, 22) == 2 && flagOf(flags, 23) == 1 && level < 4) return 37;
    if (flagOf(flags, 11) == 2 && flagOf(flags, 23) == 1 && level < 4) return 40;
    if (flagOf(flags, 23) == 2 && flagOf(flags, 10) == 1 && flagOf(flags, 24) == 2 && level <= 4) return 43;
    return 0;
}

void SysMenu::promptTutorial() {
    const std::map<int, int>& flags = DDGameTutorial::getIntance()->m_mapTutorial;
    log("---firstHeroUpgrade:%d, thirdTD:%d, g_iPlayerLevel:%d", flagOf(flags, DDGameTutorial::kFirstHeroSeting),
        flagOf(flags, DDGameTutorial::kThirdTD), g_iPlayerLevel);
    const int dialog = guideDialogFor(flags, g_iPlayerLevel);
    if (dialog == 0) return;
    if (dialog == 2) log("showDialogBox2");
    DDGameGuide* guide = DDGameGuide::getIntance();
    addChild(guide, DDGameGuide::kZOrder);
    guide->setPosition(Point(0.0f, 0.0f));
    guide->showDialogBox(dialog);
}

// --- buttons and touches

void SysMenu::StageInformation(Ref* sender) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    auto* button = dynamic_cast<Node*>(sender);
    // A sender that is no node gives city 0, which isCityOpen() refuses, so the locked message
    // appears.
    const int city = button ? button->getTag() - (kFirstCityTag - 1) : 0;
    if (isCityOpen(city)) {
        // Stored before StageMenu::scene() runs, so the chosen city is already in the shared level
        // record while the stage menu is being set up.
        BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city = city;
        clearTextureCache();
        if (Scene* stages = StageMenu::scene()) Director::getInstance()->replaceScene(stages);
        return;
    }
    myPopUpMenu* box = myPopUpMenu::getInstance();
    box->popUpMenu(nullptr, 1, myPopUpMenu::kKindMessage);
    box->setWarningString("关卡尚未解锁");
}

void SysMenu::clearTextureCache() {
    TextureCache* cache = TextureCache::getInstance();
    cache->removeTextureForKey(kBackground);
    cache->removeTextureForKey(kLoading);
    // The names come from the same functions that buildCityButtons() uses, so the keys follow any
    // change of the file names.
    for (int city = 1; city <= kCityCount; ++city) {
        cache->removeTextureForKey(lockedPicture(city));
        cache->removeTextureForKey(pressedPicture(city));
    }
}

void SysMenu::action(int /*button*/) {}

void SysMenu::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty() || !touches.front()) return;
    const float x = getPosition().x + touches.front()->getDelta().x;
    // A move that would leave the range is dropped whole, not cut to fit: 5 units short of
    // kPanMaxX, a drag of 8 does nothing while a drag of 5 lands on the limit. Vertical movement
    // is ignored.
    if (x >= kPanMinX && x <= kPanMaxX) setPositionX(x);
}

// --- tables

Point SysMenu::cityPosition(int city) {
    // An invalid city gives the default point instead of reading outside the table.
    if (!validCity(city)) return Point();
    return ScreenLayout::designPoint(kCityPositions[city - 1].x, kCityPositions[city - 1].y);
}

std::string SysMenu::lockedPicture(int city) {
    // City 1 uses its open picture here because openCount() never leaves it closed. For the others
    // the "_unlock" file is the one shown while the city is still locked.
    return city == 1 ? std::string("cheng_1.png") : cityPicture("cheng_%d_unlock.png", city);
}

std::string SysMenu::openPicture(int city) { return cityPicture("cheng_%d.png", city); }

std::string SysMenu::pressedPicture(int city) { return cityPicture("cheng_%d_click.png", city); }

bool SysMenu::isCityOpen(int city) const { return validCity(city) && m_bOpen[city - 1]; }

MenuItemImage* SysMenu::getCityButton(int city) const { return validCity(city) ? m_pCityButtons[city - 1] : nullptr; }

Sprite* SysMenu::getStarIcon(int city) const { return validCity(city) ? m_pStarIcons[city - 1] : nullptr; }

LabelTTF* SysMenu::getStarLabel(int city) const { return validCity(city) ? m_pStarLabels[city - 1] : nullptr; }
