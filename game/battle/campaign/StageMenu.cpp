/*
 * Runs the stage screen of a city, from the request for its record to the start of a battle. init
 * asks the server and turns a loading sprite; showRecv takes the reply, fills m_record, builds the
 * widgets and picks a first stage and difficulty. Later choices update the LevelRecord shared
 * through BaseAttributes and redraw what depends on it. showPrize must run before
 * showSweepButtons, because it sets the m_llStars that the sweep test reads. Files listed in
 * m_textures leave the texture cache before a battle or the city map opens.
 */
#include "game/battle/campaign/StageMenu.h"

#include <cstdint>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemLabel.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/CHeroSetingScene.h"
#include "game/battle/campaign/SysMenu.h"
#include "game/battle/campaign/skillInfoView.h"
#include "game/battle/result/COverScene.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/castle/heroes/CHero.h"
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

const char* const kLoading = "loading.png";
const char* const kStar = "LittleStar.png";
const char* const kFont = "Arial-BoldMT";
constexpr int kLoadingActionTag = 0x5354;
// Reply 20 comes in through showRecv; 36 and 42 come in through onSweepTokenReply.
constexpr int kStageReplyId = 20;
constexpr int kTokenUsedReplyId = 36;
constexpr int kTokenNoticeReplyId = 42;

Point at(float x, float y) { return ScreenLayout::designPoint(x, y); }

// Both arguments arrive as long long, so patterns must use %lld even for an int, and at most two
// of them. A pattern with one %lld ignores b. Text beyond 127 characters is cut off.
std::string format(const char* pattern, long long a, long long b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Uses find rather than operator[], so asking for a step that is not in the map reads as 0 and
// adds no entry.
int flagOf(const std::map<int, int>& flags, int step) {
    const auto found = flags.find(step);
    return found == flags.end() ? 0 : found->second;
}

// The one record that carries the choice from screen to screen: this menu reads city from it and
// writes stage, difficulty and lv.
LevelRecord* levelRecord() { return BaseAttributes::sharedBaseAttributes()->getLevelRecord(); }

// Swaps a sprite's picture; a missing one leaves it as it was.
void setPicture(Sprite* sprite, const std::string& file) {
    // Members such as m_pMap stay null when their first picture could not be made, so callers need
    // no check of their own.
    if (!sprite) return;
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return;
    sprite->setTexture(texture);
    // The new picture may differ in size from the old one, so the rectangle has to follow it or
    // the sprite would show a cropped or stretched part.
    sprite->setTextureRect(Rect(Point(), texture->getContentSize()));
}

// The anchor is the middle of the left edge, so a label keeps its left end in place when its text
// later grows or shrinks.
LabelTTF* makeLabel(const std::string& text, float size, const Point& position) {
    LabelTTF* label = LabelTTF::create(text, kFont, size);
    if (!label) return nullptr;
    label->setAnchorPoint(Point(0.0f, 0.5f));
    label->setPosition(position);
    return label;
}

// Lives as long as the program, so currentPrize can return a reference to it when the record has
// no prize at the wanted place.
const gk_data::_class_prize kNoPrize;

}  // namespace

// --- making

Scene* StageMenu::scene() {
    Scene* scene = Scene::create();
    // If the layer cannot be made, the caller still gets a scene, an empty one, and DataModel
    // keeps what it had.
    if (StageMenu* layer = StageMenu::create()) {
        scene->addChild(layer);
        DataModel::getModel()->setStageMenu(layer);
    }
    return scene;
}

StageMenu* StageMenu::create() { return createWithInit<StageMenu>(); }

// Undoes the registration made in scene(), so that DataModel does not keep a pointer to a deleted
// menu.
StageMenu::~StageMenu() { DataModel::getModel()->clearStageMenu(this); }

bool StageMenu::init() {
    if (!Layer::init()) return false;
    m_pLoading = Sprite::create(kLoading);
    if (m_pLoading) {
        m_pLoading->setPosition(ScreenLayout::windowMiddle());
        addChild(m_pLoading, kTopZ);
    }
    // The count must be 0 before the call below, since LoadingLableAnim starts the turning only
    // when it raises the count to exactly 1.
    m_iLoadingCount = 0;
    LoadingLableAnim();
    addTexturCache(kLoading);
    CConnectServer::sharedConnectServer()->InGuanKaPeiZhiTD(g_szUserID, levelRecord()->city);
    return true;
}

// --- loading

void StageMenu::LoadingLableAnim() {
    // Works both as the starter and as the callback after each turn. The call from init makes the
    // count 1 and starts the sequence; each finished turn adds one. With 14 turns the last
    // callback makes it 15, which is past kLoadingTurns, and the time-out dialog opens. A reply in
    // time stops the sequence, so the count never gets that far.
    ++m_iLoadingCount;
    if (m_iLoadingCount == 1) {
        // All the turns in one sequence, each calling back at its end, so no
        // frame is lost between them and the time-out comes at 14 s.
        std::vector<FiniteTimeAction*> turns;
        for (int i = 0; i < kLoadingTurns; ++i) {
            // Without a loading sprite the sequence runs on the layer itself. The angle is then 0,
            // so the screen stays still while the second still passes and the time-out still
            // works.
            turns.push_back(RotateBy::create(1.0f, m_pLoading ? 180.0f : 0.0f));
            turns.push_back(CallFunc::create(this, callfunc_selector(StageMenu::LoadingLableAnim)));
        }
        Action* turning = Sequence::create(turns);
        turning->setTag(kLoadingActionTag);
        (m_pLoading ? static_cast<Node*>(m_pLoading) : static_cast<Node*>(this))->runAction(turning);
    }
    if (m_iLoadingCount <= kLoadingTurns) return;
    stopLoading();
    m_iLoadingCount = 0;
    if (DDWarningMenu* dialog = DDWarningMenu::showOn(this, "连接超时。。。", kTopZ))
        dialog->setMode(DDWarningMenu::kModeLogInAgain);
}

void StageMenu::stopLoading() {
    // The sequence may be running on the layer or on the sprite, depending on whether the sprite
    // could be made, so the tag is stopped on both.
    stopActionByTag(kLoadingActionTag);
    if (m_pLoading) m_pLoading->stopActionByTag(kLoadingActionTag);
}

// --- the stage reply

void StageMenu::showRecv(const char* text) {
    Json::Value root;
    int code = 0;
    int id = 0;
    if (!HttpPost::readEnvelope(text, root, code, id)) return;
    if (id != kStageReplyId) {
        log("http unexpected id: %d", id);
        return;
    }
    // Starts from a fresh record, so nothing of an earlier reply remains when this one has no
    // data. The screen is then still built, with empty prizes and no skill icons.
    m_record = gk_data();
    DataModel* model = DataModel::getModel();
    const Json::Value* data = HttpPost::dataOrLog(root, id);
    if (data) m_record.decode(*data);
    model->stageRecord = gk_data();
    model->stageRecord = m_record;
    if (data) {
        struct Counter {
            const char* key;
            int& value;
        };
        // Each entry holds a reference to a counter in DataModel, so reading into value changes
        // the model directly. A key that is missing from the reply leaves its counter as it was.
        const Counter counters[] = {{"vip", model->vip},
                                    {"sweep", model->sweep},
                                    {"sweep_max", model->sweep_max},
                                    {"sweepToken", model->sweepToken},
                                    {"sweepToken_max", model->sweepToken_max}};
        for (const Counter& counter : counters)
            if (const Json::Value* value = JsonField::member(*data, counter.key))
                JsonField::read(*value, counter.value);
    }
    initUI();
    drawVipInfoTTF();
    // Has to happen once the reply is handled, or the remaining turns would run on and open the
    // time-out dialog over a working screen.
    stopLoading();
    if (m_pLoading) m_pLoading->setVisible(false);
    // Touches are switched on last, when the widgets and the tooltip they act on have been built.
    setTouchEnabled(true);
}

// --- layout

Sprite* StageMenu::addSprite(const std::string& file, float x, float y, int zOrder, bool recorded) {
    // Returns null when the picture cannot be made, and then records nothing, so the members
    // filled from here must be checked before use.
    Sprite* sprite = Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(at(x, y));
    ScreenLayout::halveOnSmallWindowInPixels({sprite});
    addChild(sprite, zOrder);
    if (recorded) addTexturCache(file);
    return sprite;
}

MenuItemImage* StageMenu::addButton(const std::string& normal, const std::string& pressed, float x, float y,
                                    void (StageMenu::*handler)(Ref*), bool recorded) {
    // The cast to the general handler type holds because the target passed with it is this
    // StageMenu. The item goes into m_pMenu, so the menu must exist before the first call. Halving
    // for small windows is left to the caller.
    MenuItemImage* item = MenuItemImage::create(normal, pressed, this, static_cast<SEL_MenuHandler>(handler));
    if (!item) return nullptr;
    item->setPosition(at(x, y));
    m_pMenu->addChild(item);
    if (recorded) {
        addTexturCache(normal);
        // Skill icons use one file for both states, which is recorded only once here.
        if (pressed != normal) addTexturCache(pressed);
    }
    return item;
}

void StageMenu::initUI() {
    // The order matters: the toggles must exist before chooseInitialStage sets them, and that step
    // decides m_bStage2Locked and m_iCurrentStage, which placeStageLock and showVictoryStar then
    // read.
    buildWidgets();
    chooseInitialStage();
    placeStageLock();
    // The texts given here are only fillers; showSkillInfo writes the real ones before the tooltip
    // is seen.
    if (!m_pTooltip && (m_pTooltip = skillInfoView::create("icon_skill_4.png", "10", "xzx"))) {
        m_pTooltip->setPosition(at(860.0f, 270.0f));
        m_pTooltip->setVisible(false);
        addChild(m_pTooltip, kTopZ);
    }
    showVictoryStar();
    promptTutorial();
}

void StageMenu::buildWidgets() {
    const int city = levelRecord()->city;
    // A stage_2 of 0 means the second stage is not open yet, so the first stage's map is shown;
    // any other value starts on stage 2, as chooseInitialStage does.
    const int stage = m_record.stage_2 != 0 ? 2 : 1;
    // m_pMenu marks whether the fixed widgets exist. A second reply skips this block and rebuilds
    // only the leader icon and the skill icons below.
    if (!m_pMenu) {
        m_pBackground = Sprite::create("guanqiaxinxi_bg.jpg");
        if (m_pBackground) {
            m_pBackground->setAnchorPoint(Point(0.0f, 0.0f));
            m_pBackground->setPosition(Point(0.0f, 0.0f));
            // The scale is set before the halving, because a setScale afterwards would overwrite
            // it.
            m_pBackground->setScale(2.0f);
            ScreenLayout::halveOnSmallWindowInPixels({m_pBackground});
            addChild(m_pBackground, 0);
            addTexturCache("guanqiaxinxi_bg.jpg");
        }
        m_pTitle = addSprite(format("warTitle_%lld.png", city), 478.0f, 606.0f, 1, true);
        const std::string map = format("map_%lld_%lld.png", city, stage);
        if ((m_pMap = Sprite::create(map))) {
            m_pMap->setPosition(at(223.0f, 428.0f));
            m_pMap->setScale(2.0f);
            ScreenLayout::halveOnSmallWindowInPixels({m_pMap});
            addChild(m_pMap, 5);
            addTexturCache(map);
        }
        m_pMapInfo = addSprite(format("mapInfo_%lld_%lld.png", city, stage), 232.0f, 82.0f, 6, true);

        m_pMenu = Menu::create();
        // With the menu at the origin, an item's position is also its position in the layer.
        // placeStageLock and showSkillInfo depend on that when they place the lock and the tooltip
        // by an item.
        m_pMenu->setPosition(Point(0.0f, 0.0f));
        addChild(m_pMenu, kMenuZ);
        m_pBack = addButton("X_button.png", "X_button_click.png", 924.0f, 608.0f, &StageMenu::backGame, true);
        m_pPlay = addButton("playGame.png", "playGame_click.png", 556.0f, 100.0f, &StageMenu::playeGame, true);
        m_pSweep = addButton("SaoDangVIP_button.png", "SaoDangVIP_button_click.png", 816.0f, 100.0f,
                             &StageMenu::transToVIP, false);
        // Lies exactly on the coloured button, and showSweepButtons shows one of the two. It has
        // the same handler, so a tap on the grey one still tells the player why a sweep is not
        // possible.
        m_pGreySweep = addButton("SaoDangVIP_button_gray.png", "SaoDangVIP_button_gray.png", 816.0f, 100.0f,
                                 &StageMenu::transToVIP, false);
        if (m_pGreySweep) m_pGreySweep->setVisible(false);
        if (LabelTTF* label = LabelTTF::create("快速过关", "HeiTi", 30.0f)) {
            m_pQuickWin = MenuItemLabel::create(label, this, menu_selector(StageMenu::quickWin));
            m_pQuickWin->setPosition(at(816.0f, 270.0f));
            // Hidden unless g_bTestVersion is set, so the shortcut to the result layer is there in
            // test runs only.
            m_pQuickWin->setVisible(g_bTestVersion);
            m_pMenu->addChild(m_pQuickWin);
        }
        m_pLineup = addButton("JiangLingPeiZhi_button.png", "JiangLingPeiZhi_button_click.png", 672.0f, 366.0f,
                              &StageMenu::changeHeroInlet, true);
        ScreenLayout::halveOnSmallWindowInPixels({m_pBack, m_pPlay, m_pLineup});

        const float stageX[2] = {136.0f, 330.0f};
        for (int s = 0; s < 2; ++s) {
            const std::string base = format("stageName_%lld_%lld", city, s + 1);
            MenuItemImage* selected = MenuItemImage::create(base + "_click.png", base + "_click.png");
            MenuItemImage* normal = MenuItemImage::create(base + ".png", base + ".png");
            // The selected picture goes in first and the normal one second; kToggleSelected and
            // kToggleNormal are indices into this order.
            m_pStages[s] =
                MenuItemToggle::createWithTarget(this, menu_selector(StageMenu::stageSelect), selected, normal);
            if (!m_pStages[s]) continue;
            // Stages are tagged from kStageTag + 1, so stageSelect gets 1 or 2 by subtracting
            // kStageTag, and a sender without such a tag falls outside that range.
            m_pStages[s]->setTag(kStageTag + s + 1);
            m_pStages[s]->setPosition(at(stageX[s], 270.0f));
            ScreenLayout::halveOnSmallWindowInPixels({m_pStages[s]});
            m_pMenu->addChild(m_pStages[s]);
            addTexturCache(base + "_click.png");
            addTexturCache(base + ".png");
        }
        const float difficultyX[3] = {96.0f, 232.0f, 370.0f};
        for (int d = 0; d < 3; ++d) {
            const std::string base = format("diff_%lld", d + 1);
            // Same order as for the stages, with the locked picture third, where kToggleLocked
            // points. All three must stay in step with those constants.
            const std::string files[3] = {base + "_click.png", base + ".png", base + "_lock.png"};
            std::vector<MenuItem*> items;
            for (const std::string& file : files) {
                items.push_back(MenuItemImage::create(file, file));
                addTexturCache(file);
            }
            m_pDifficulties[d] =
                MenuItemToggle::createWithTarget(this, menu_selector(StageMenu::difficultySelect), items);
            if (!m_pDifficulties[d]) continue;
            m_pDifficulties[d]->setTag(kDifficultyTag + d + 1);
            m_pDifficulties[d]->setPosition(at(difficultyX[d], 196.0f));
            ScreenLayout::halveOnSmallWindowInPixels({m_pDifficulties[d]});
            m_pMenu->addChild(m_pDifficulties[d]);
        }

        m_pKnife = makeLabel("...", 24.0f, at(570.0f, 194.0f));
        m_pHeroExp = makeLabel("...", 24.0f, at(570.0f, 238.0f));
        m_pLordExp = makeLabel("...", 24.0f, at(570.0f, 283.0f));
        m_pRewardName = makeLabel("...", 24.0f, at(810.0f, 195.0f));
        for (LabelTTF* label : {m_pKnife, m_pHeroExp, m_pLordExp, m_pRewardName})
            if (label) addChild(label, kLabelZ);
        m_pRewardHero = addSprite("icon_hero_7469.png", 840.0f, 254.0f, kLabelZ, false);
        if (m_pRewardHero) m_pRewardHero->setVisible(false);
    }

    // The leader's icon and the skills come from the record.
    if (m_pLeader) {
        m_pLeader->removeFromParent();
        m_pLeader = nullptr;
    }
    // The first hero of Type 1 is taken as the leader and the search ends there; with none in the
    // record, m_pLeader stays null.
    for (const gk_data::_class_hero& hero : m_record.hero) {
        if (hero.Type != 1) continue;
        m_pLeader = addSprite(format("icon_hero_%lld.png", hero.ID), 512.0f, 454.0f, 3, true);
        break;
    }
    const float skillX[kSkillCount] = {654.0f, 786.0f, 868.0f};
    for (int n = 0; n < kSkillCount; ++n) {
        if (m_pSkills[n]) {
            m_pSkills[n]->removeFromParent();
            m_pSkills[n] = nullptr;
        }
        // A record with fewer skills shows fewer icons.
        if (static_cast<size_t>(n) >= m_record.Skill.size()) continue;
        const std::string icon = format("icon_skill_%lld.png", m_record.Skill[n].ID);
        m_pSkills[n] = addButton(icon, icon, skillX[n], 454.0f, &StageMenu::showSkillInfo, true);
        if (!m_pSkills[n]) continue;
        // The tag counts from 1, so that showSkillInfo can use 0 for "no icon" and n - 1 as the
        // index into m_record.Skill.
        m_pSkills[n]->setTag(n + 1);
        ScreenLayout::halveOnSmallWindowInPixels({m_pSkills[n]});
    }
}

void StageMenu::chooseInitialStage() {
    LevelRecord* record = levelRecord();
    // Begins on the furthest open stage and, through applyDifficulties, on its highest open
    // difficulty. With stage_2 set and diff_2 at 2, the screen opens on stage 2, difficulty 2.
    m_iCurrentStage = m_record.stage_2 != 0 ? 2 : 1;
    record->stage = m_iCurrentStage;
    m_bStage2Locked = m_iCurrentStage == 1;
    if (m_pStages[0]) m_pStages[0]->setSelectedIndex(m_iCurrentStage == 1 ? kToggleSelected : kToggleNormal);
    if (m_pStages[1]) m_pStages[1]->setSelectedIndex(m_iCurrentStage == 2 ? kToggleSelected : kToggleNormal);
    applyDifficulties(m_iCurrentStage == 1 ? m_record.diff_1 : m_record.diff_2);
    // A value outside 1-3 keeps the difficulty the toggles show.
    record->difficulty = m_iDifficultyTag - kDifficultyTag;
    // Needs the stage and difficulty written above, and showPrize needs that difficulty too, so
    // these calls stay after the writes.
    updateLevelNumber();
    showPrize();
    showSweepButtons();
}

// The value is the highest open difficulty, and it also becomes the selected one. A 2 opens the
// first two, leaves the third locked and selects the second. A value outside 1 to 3 changes
// neither the open flags nor the selection and returns false.
bool StageMenu::applyDifficulties(long long value) {
    if (value < 1 || value > 3) {
        log("StageMenu: difficulty value %lld of stage %d is not 1 to 3", value, m_iCurrentStage);
        resetDifficultyToggles();
        return false;
    }
    const int open = static_cast<int>(value);
    for (int d = 0; d < 3; ++d) m_bDifficultyOpen[d] = d < open;
    m_iDifficultyTag = kDifficultyTag + open;
    resetDifficultyToggles();
    return true;
}

// Sets the toggles again from m_bDifficultyOpen and m_iDifficultyTag, which hold the true state.
// That also puts back the picture of a toggle after a refused tap.
void StageMenu::resetDifficultyToggles() {
    for (int d = 0; d < 3; ++d) {
        if (!m_pDifficulties[d]) continue;
        // The first difficulty is never drawn as locked, even before any open flags have been set.
        unsigned index = m_bDifficultyOpen[d] || d == 0 ? kToggleNormal : kToggleLocked;
        if (kDifficultyTag + d + 1 == m_iDifficultyTag) index = kToggleSelected;
        m_pDifficulties[d]->setSelectedIndex(index);
    }
}

void StageMenu::updateLevelNumber() {
    LevelRecord* record = levelRecord();
    record->lv = getStageIndex(record->city, record->stage, record->difficulty);
}

void StageMenu::placeStageLock() {
    if (!m_bStage2Locked) {
        if (m_pLock) m_pLock->setVisible(false);
        return;
    }
    MenuItemToggle* toggle = m_pStages[1];
    if (!toggle) return;
    if (!m_pLock && (m_pLock = Sprite::create("s_lock.png"))) {
        // Anchored at its lower right corner, so the positions below say where that corner goes.
        m_pLock->setAnchorPoint(Point(1.0f, 0.0f));
        ScreenLayout::halveOnSmallWindowInPixels({m_pLock});
        addChild(m_pLock, kLockZ);
    }
    if (!m_pLock) return;
    const auto& items = toggle->getSubItems();
    const Size size = items.empty() ? Size() : items.front()->getContentSize();
    const Point p = toggle->getPosition();
    // The content size does not include the toggle's scale. A halved toggle 160 wide is drawn 80
    // wide, so its right edge is 40, a quarter of the width, from its centre; at full size it is
    // 80, half the width.
    if (ScreenLayout::isSmallWindowInPixels()) {
        m_pLock->setPosition(Point(p.x + size.width / 4.0f, p.y + size.height / 4.0f));
    } else {
        m_pLock->setPosition(Point(p.x + size.width / 2.0f, p.y));
    }
    m_pLock->setVisible(true);
}

const gk_data::_class_prize& StageMenu::currentPrize() const {
    const LevelRecord* record = BaseAttributes::sharedBaseAttributes()->getLevelRecord();
    // The prizes are stored stage by stage with three difficulties each: stage 1 takes 0 to 2,
    // stage 2 takes 3 to 5. Stage 2 at difficulty 3 gives 3 + 3 - 1 = 5. The returned reference
    // points into m_record, so it is good only until the next reply replaces that.
    const int index = (m_iCurrentStage - 1) * 3 + record->difficulty - 1;
    // A record with fewer prizes shows an empty one.
    if (index < 0 || static_cast<size_t>(index) >= m_record.prize.size()) return kNoPrize;
    return m_record.prize[index];
}

void StageMenu::showPrize() {
    const gk_data::_class_prize& prize = currentPrize();
    if (m_pKnife) m_pKnife->setString("刀币  " + myitoa_DD(prize.knife, 10));
    if (m_pHeroExp) m_pHeroExp->setString("将领  " + myitoa_DD(prize.exp, 10));
    if (m_pLordExp) m_pLordExp->setString(format("主公  %lld", prize.user_exp));
    // Keeps the raw result code, not a number of stars. Code 3 is the one that starCount turns
    // into three stars, so comparing with 3 is a valid three-star test, while 5 and 4 mean two and
    // one.
    m_llStars = prize.gameStatus;
    // The record holds a long long but getHeroName takes an int, so a value that does not fit is
    // treated as no hero instead of being cut to another one's number.
    const bool known = prize.hero >= INT32_MIN && prize.hero <= INT32_MAX;
    const std::string name = known ? getHeroName(static_cast<int>(prize.hero)) : std::string();
    // An empty name means there is no hero to show, and both the icon and its label are hidden.
    if (!name.empty()) {
        setPicture(m_pRewardHero, format("icon_hero_%lld.png", prize.hero));
        if (m_pRewardHero) m_pRewardHero->setVisible(true);
        if (m_pRewardName) {
            m_pRewardName->setString(name);
            m_pRewardName->setVisible(true);
        }
    } else {
        if (m_pRewardHero) m_pRewardHero->setVisible(false);
        if (m_pRewardName) m_pRewardName->setVisible(false);
    }
}

void StageMenu::showSweepButtons() {
    // The same three conditions as the Sweep case of decideSweep; the two have to change together,
    // or the coloured button would show when a tap is refused.
    const bool open = DataModel::getModel()->sweep != 0 && m_llStars == 3 && g_iTDReamin > 0;
    if (m_pSweep) m_pSweep->setVisible(open);
    if (m_pGreySweep) m_pGreySweep->setVisible(!open);
}

void StageMenu::showVictoryStar() {
    for (int d = 0; d < 3; ++d) {
        // Covers all three difficulties of the current stage at once, which is why
        // difficultySelect has no need to call this. Stage 2 with d = 1 reads prize 4.
        const size_t index = static_cast<size_t>((m_iCurrentStage - 1) * 3 + d);
        const int stars = index < m_record.prize.size() ? starCount(m_record.prize[index].gameStatus) : 0;
        for (int i = 0; i < 3; ++i) {
            Sprite*& star = m_pStars[d][i];
            // The nine stars are made on the first call and kept; later calls only show or hide
            // them, so going back and forth between stages adds no sprites.
            if (!star && (star = Sprite::create(kStar))) {
                star->setScale(0.5f);
                ScreenLayout::halveOnSmallWindowInPixels({star});
                // Groups are 136 apart and stars within a group 40: d = 1, i = 2 gives 56 + 136 +
                // 80 = 272.
                star->setPosition(at(56.0f + 136.0f * d + 40.0f * i, 150.0f));
                addChild(star, kStarZ);
            }
            if (star) star->setVisible(i < stars);
        }
    }
}

void StageMenu::drawVipInfoTTF() {
    DataModel* model = DataModel::getModel();
    const Color3B green(0, 255, 0);
    struct Line {
        LabelTTF** label;
        const char* first;
        float x;
    };
    // Captions never change after they are made, so their pointers are needed only during this
    // call; the three value labels are kept in members.
    LabelTTF* captions[2] = {};
    const Line lines[] = {
        {&m_pVip, "VIP1", 425.0f},       {&captions[0], "剩余扫荡次数:", 500.0f},
        {&m_pSweepCount, "5/5", 655.0f}, {&captions[1], "可使用扫荡令:", 725.0f},
        {&m_pTokenCount, "3/3", 883.0f},
    };
    // The labels are made once, with m_pVip as the sign that they exist. The filler texts are
    // replaced by the counts from DataModel just below.
    if (!m_pVip) {
        for (const Line& line : lines) {
            if ((*line.label = makeLabel(line.first, 24.0f, at(line.x, 33.0f)))) addChild(*line.label, kMenuZ);
        }
        if (m_pVip) m_pVip->setColor(Color3B(255, 185, 0));
        if (m_pSweepCount) m_pSweepCount->setColor(green);
        if (m_pTokenCount) m_pTokenCount->setColor(green);
    }
    if (m_pVip) m_pVip->setString(format("VIP%lld", model->vip));
    if (m_pSweepCount) m_pSweepCount->setString(format("%lld/%lld", model->sweep, model->sweep_max));
    if (m_pTokenCount) m_pTokenCount->setString(format("%lld/%lld", model->sweepToken, model->sweepToken_max));
}

// --- tutorials

int StageMenu::guideDialogFor(const std::map<int, int>& flags, int level) {
    // The first matching rule wins, so the order sets the priority. At level 1 with both kFirstTD
    // and kTowTD pending the answer is 3, at level 2 it is 15. With kThirdTD pending, the state of
    // kFirstHeroSeting picks 13 or 42, and any other state falls through to the last rule. 0 means
    // no dialog.
    const int pending = DDGameTutorial::kFlagPending;
    const int done = DDGameTutorial::kFlagDone;
    if (flagOf(flags, DDGameTutorial::kFirstTD) == pending && level == 1) return 3;
    if (flagOf(flags, DDGameTutorial::kTowTD) == pending && level <= 2) return 15;
    const bool third = flagOf(flags, DDGameTutorial::kThirdTD) == pending;
    const int lineup = flagOf(flags, DDGameTutorial::kFirstHeroSeting);
    if (third && lineup == pending && level <= 2) return 13;
    if (third && lineup == done && level <= 2) return 42;
    if (flagOf(flags, DDGameTutorial::kFourthTD) == pending && flagOf(flags, DDGameTutorial::kHeroUpgrade) == done &&
        level <= 3)
        return 3;
    return 0;
}

void StageMenu::promptTutorial() {
    const std::map<int, int>& flags = DDGameTutorial::getIntance()->m_mapTutorial;
    const int dialog = guideDialogFor(flags, g_iPlayerLevel);
    if (dialog == 0) return;
    // Dialog 3 has two causes, so its number alone does not tell whether this is a new player; the
    // flag and level are tested again here.
    if (flagOf(flags, DDGameTutorial::kFirstTD) == DDGameTutorial::kFlagPending && g_iPlayerLevel == 1) {
        newGameTutorial();
        return;
    }
    DDGameGuide* guide = DDGameGuide::getIntance();
    addChild(guide, DDGameGuide::kZOrder);
    guide->setPosition(Point(0.0f, 0.0f));
    guide->showDialogBox(dialog);
}

void StageMenu::newGameTutorial() {
    DDGameGuide* guide = DDGameGuide::getIntance();
    addChild(guide, DDGameGuide::kZOrder);
    guide->setPosition(Point(0.0f, 0.0f));
    guide->showDialogBox(3);
}

// --- choices

void StageMenu::stageSelect(Ref* sender) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    auto* item = dynamic_cast<Node*>(sender);
    const int stage = item ? item->getTag() - kStageTag : 0;
    // Stops before anything is written when the sender is null or carries a foreign tag, which
    // also keeps stage - 1 within the array.
    if (stage != 1 && stage != 2) return;
    if (stage == 2 && m_bStage2Locked) {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        box->popUpMenu(nullptr, 1, myPopUpMenu::kKindMessage);
        box->setWarningString("尚未解锁");
        // Puts the refused toggle back to its normal picture, as the choice stays on stage 1.
        if (m_pStages[1]) m_pStages[1]->setSelectedIndex(kToggleNormal);
        return;
    }
    for (MenuItemToggle* toggle : m_pDifficulties)
        if (toggle) toggle->setSelectedIndex(kToggleNormal);
    if (m_pDifficulties[0]) m_pDifficulties[0]->setSelectedIndex(kToggleSelected);
    for (MenuItemToggle* toggle : m_pStages)
        if (toggle) toggle->setSelectedIndex(kToggleNormal);
    if (m_pStages[stage - 1]) m_pStages[stage - 1]->setSelectedIndex(kToggleSelected);
    m_iCurrentStage = stage;
    LevelRecord* record = levelRecord();
    record->stage = stage;
    setPicture(m_pMap, format("map_%lld_%lld.png", record->city, stage));
    setPicture(m_pMapInfo, format("mapInfo_%lld_%lld.png", record->city, stage));
    // Difficulty 1 is set as a fallback before applyDifficulties. If the reply's value for this
    // stage is out of range, that call keeps the tag, and the new stage starts at 1 instead of the
    // old stage's difficulty.
    m_iDifficultyTag = kDifficultyTag + 1;
    applyDifficulties(stage == 1 ? m_record.diff_1 : m_record.diff_2);
    record->difficulty = m_iDifficultyTag - kDifficultyTag;
    updateLevelNumber();
    showPrize();
    showSweepButtons();
    showVictoryStar();
}

void StageMenu::difficultySelect(Ref* sender) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    auto* item = dynamic_cast<Node*>(sender);
    const int difficulty = item ? item->getTag() - kDifficultyTag : 0;
    if (difficulty < 1 || difficulty > 3) return;
    if (!m_bDifficultyOpen[difficulty - 1]) {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        box->popUpMenu(nullptr, 1, myPopUpMenu::kKindMessage);
        box->setWarningString("尚未解锁");
        // A locked tap leaves m_iDifficultyTag alone, so this redraws the earlier choice.
        resetDifficultyToggles();
        return;
    }
    m_iDifficultyTag = kDifficultyTag + difficulty;
    resetDifficultyToggles();
    levelRecord()->difficulty = difficulty;
    updateLevelNumber();
    showPrize();
    showSweepButtons();
}

void StageMenu::showSkillInfo(Ref* sender) {
    auto* icon = dynamic_cast<Node*>(sender);
    if (!m_pTooltip) return;
    const int n = icon ? icon->getTag() : 0;
    // A null sender gives n = 0 and hides the tooltip, which is how a touch on the layer closes
    // it. Past this test n is at least 1, so icon cannot be null. A skill number beyond the record
    // also ends here.
    if (n < 1 || n > kSkillCount || static_cast<size_t>(n) > m_record.Skill.size()) {
        m_pTooltip->setVisible(false);
        return;
    }
    m_pTooltip->setVisible(true);
    // Moves only sideways, to 35 left of the icon, and keeps the height given in initUI.
    m_pTooltip->setPosition(Point(icon->getPosition().x - 35.0f, m_pTooltip->getPosition().y));
    const skillInfoView::SkillRow row = skillInfoView::readSkillRow(m_record.Skill[n - 1].ID);
    m_pTooltip->updateSkillInfo(row.name, row.cooldownSeconds, row.description);
}

void StageMenu::ccTouchesBegan(const std::vector<Touch*>& /*touches*/) { showSkillInfo(nullptr); }

// --- ways on

void StageMenu::playeGame(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    LevelRecord* record = levelRecord();
    // The number is worked out before getGameBaseData and stored after it, so the battle gets the
    // level of the chosen stage whatever that load leaves in lv.
    const int lv = getStageIndex(record->city, record->stage, record->difficulty);
    BaseAttributes::sharedBaseAttributes()->getGameBaseData(kStageFile);
    clearTextureCache();
    // The battle asks for its level as it is made.
    record->lv = lv;
    Director::getInstance()->replaceScene(GameLayer::scene());
}

int StageMenu::getStageIndex(int city, int stage, int difficulty) {
    // 0 stands for "no such level"; real level numbers start at 1.
    if (city < 1 || city > SysMenu::kCityCount || stage < 1 || stage > 2) return 0;
    // Numbers the stages through all cities: city 2, stage 1 is k = 3. The levels mix
    // difficulties, so that 4, 5 and 6 are stage 3 at difficulty 1, stage 2 at difficulty 2 and
    // stage 1 at difficulty 3. The pattern does not fit at either end, hence the special cases:
    // without them k = 1 at difficulty 1 would give -2, and k = 24 at difficulty 3 would give 75.
    // Over 24 stages every number from 1 to 72 comes up once.
    const int k = (city - 1) * 2 + stage;
    switch (difficulty) {
    case 1: return k <= 2 ? k : 3 * k - 5;
    case 2: return k == 1 ? 3 : k == 24 ? 70 : 3 * k - 1;
    case 3: return k == 23 ? 71 : k == 24 ? 72 : 3 * k + 3;
    default: return 0;
    }
}

// The tests run in order, so a result can rest on the ones before it. With no sweeps, three stars
// and a token left, the token is offered, whatever the action points. With no sweeps and fewer
// stars, the missing sweeps are reported first. The last line is reached only with sweeps and
// three stars but no action points.
StageMenu::SweepDecision StageMenu::decideSweep(int sweep, long long stars, int actionPoints, int tokens) {
    if (sweep != 0 && stars == 3 && actionPoints > 0) return SweepDecision::Sweep;
    if (sweep == 0 && stars == 3 && tokens > 0) return SweepDecision::OfferToken;
    if (sweep == 0) return SweepDecision::NoSweepsLeft;
    if (stars != 3) return SweepDecision::NotThreeStars;
    return SweepDecision::NoActionPoints;
}

const char* StageMenu::sweepMessage(SweepDecision decision) {
    switch (decision) {
    case SweepDecision::OfferToken: return "主公，今天扫荡次数已经用完。\n使用扫荡令添加扫荡次数";
    case SweepDecision::NoSweepsLeft: return "主公，今天扫荡次数已经用完。";
    case SweepDecision::NotThreeStars: return "主公，只有三星通关才能扫荡本关哦！";
    case SweepDecision::NoActionPoints: return "主公，今天行动值已经用完。";
    // A sweep that goes ahead has nothing to say, so it gives null; transToVIP handles it before
    // asking for a text.
    case SweepDecision::Sweep: break;
    }
    return nullptr;
}

void StageMenu::transToVIP(Ref* /*sender*/) {
    DataModel* model = DataModel::getModel();
    const SweepDecision decision = decideSweep(model->sweep, m_llStars, g_iTDReamin, model->sweepToken);
    switch (decision) {
    case SweepDecision::Sweep:
        openResultLayer(true);
        // The counts are lowered here at once, without waiting for a new stage reply, so the next
        // tap is judged on the new values.
        --g_iTDReamin;
        // decideSweep accepts any sweep count other than 0, so this check keeps a negative one
        // from going lower.
        if (model->sweep > 0) --model->sweep;
        if (m_pSweepCount) m_pSweepCount->setString(format("%lld/%lld", model->sweep, model->sweep_max));
        return;
    case SweepDecision::OfferToken: {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        box->popUpMenu(this, 2, myPopUpMenu::kKindSweepToken);
        box->setWarningString(sweepMessage(decision));
        return;
    }
    default: showWarning(sweepMessage(decision)); return;
    }
}

void StageMenu::quickWin(Ref* /*sender*/) { openResultLayer(false); }

void StageMenu::openResultLayer(bool sweep) {
    COverScene* result = COverScene::create();
    if (!result) return;
    LevelRecord* record = levelRecord();
    if (sweep) {
        // A sweep uses the lv that updateLevelNumber stored with the last choice, while the quick
        // win works the number out again from the record.
        result->showVipAward(record->lv);
    } else {
        result->showQuickAward(getStageIndex(record->city, record->stage, record->difficulty));
    }
    addChild(result, COverScene::kLayerZ, COverScene::kLayerTag);
    // Starts at nothing, grows a little past full size in 0.4 s and settles at 1.0 in another 0.2
    // s.
    result->setScale(0.0f);
    result->runAction(Sequence::create(ScaleTo::create(0.4f, 1.19f), ScaleTo::create(0.2f, 1.0f)));
}

void StageMenu::showWarning(const char* text) { DDWarningMenu::showOn(this, text, kTopZ); }

void StageMenu::doUseSweepToken() {
    char path[HttpPost::kPathBufferSize];
    // The user id is encoded so that characters with a meaning in a query cannot break the path.
    // The encoded string is a temporary that lives until the snprintf call ends, so its c_str() is
    // valid there.
    std::snprintf(path, sizeof path, "/?ct=edit&ac=special&usersn=%s&id=%d",
                  HttpPost::encodeQueryValue(g_szUserID).c_str(), kSweepTokenItem);
    HttpPost::getInstance()->send(path, this, httpresponse_selector(StageMenu::onSweepTokenReply), "td");
}

void StageMenu::onSweepTokenReply(Node* /*sender*/, HttpResponse* response) {
    Json::Value root;
    int code = 0;
    int id = 0;
    if (!HttpPost::readEnvelope(HttpPost::getResponseString(response), root, code, id)) return;
    // Any code but 200 goes to the common error handling, and the counts stay untouched.
    if (code != 200) {
        HttpPost::processError(id, code);
        return;
    }
    DataModel* model = DataModel::getModel();
    switch (id) {
    case kTokenUsedReplyId:
        // Trades one token for three sweeps in the local counts, to match the reply: 2 tokens and
        // 0 sweeps become 1 and 3.
        --model->sweepToken;
        model->sweep += 3;
        if (m_pTokenCount) m_pTokenCount->setString(format("%lld/%lld", model->sweepToken, model->sweepToken_max));
        if (m_pSweepCount) m_pSweepCount->setString(format("%lld/%lld", model->sweep, model->sweep_max));
        break;
    // An expected reply that changes nothing here; it has its own case to keep it out of the log
    // of unknown ids.
    case kTokenNoticeReplyId: break;
    default: log("http unexpected id: %d", id); break;
    }
}

void StageMenu::changeHeroInlet(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // Unlike the other ways out, this one leaves the recorded pictures in the cache.
    Director::getInstance()->replaceScene(CHeroSetingScene::scene());
}

void StageMenu::backGame(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    clearTextureCache();
    Director::getInstance()->replaceScene(SysMenu::scene());
}

// --- textures

void StageMenu::addTexturCache(const std::string& file) { m_textures.push_back(file); }

void StageMenu::clearTextureCache() {
    TextureCache* cache = TextureCache::getInstance();
    // Works through the names collected by addTexturCache, which may hold repeats, since every
    // stage reply records its skill icons again.
    for (const std::string& file : m_textures) cache->removeTextureForKey(file);
    m_textures.clear();
}

// --- tables

std::string StageMenu::getHeroName(int kind) { return CHero::kindName(kind); }

int StageMenu::starCount(long long result) {
    // The result codes do not rise with the stars: 5 is two stars and 4 is one. Anything else,
    // such as a stage not yet won, shows none.
    switch (result) {
    case 3: return 3;
    case 5: return 2;
    case 4: return 1;
    default: return 0;
    }
}

std::string StageMenu::myitoa_DD(long long value, int base) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Above 36 there would be no digit characters left, and a base of 0 or 1 would divide by zero
    // or never end, so these give an empty string.
    if (base < 2 || base > 36) return std::string();
    // Only base 10 writes a minus sign: -45 gives "-45", while -1 in base 16 gives sixteen F.
    // Subtracting from 0 as unsigned also gives the right size for the lowest long long, where a
    // plain negation would overflow.
    const bool negative = value < 0 && base == 10;
    // Other bases write the two's complement bits.
    unsigned long long rest =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits;
    // Runs at least once, so 0 gives "0". Digits come out lowest first and are therefore put in at
    // the front.
    do {
        digits.insert(digits.begin(), kDigits[rest % static_cast<unsigned>(base)]);
        rest /= static_cast<unsigned>(base);
    } while (rest != 0);
    return negative ? "-" + digits : digits;
}

bool StageMenu::isDifficultyOpen(int difficulty) const {
    return difficulty >= 1 && difficulty <= 3 && m_bDifficultyOpen[difficulty - 1];
}

MenuItemToggle* StageMenu::getStageToggle(int stage) const {
    return stage == 1 || stage == 2 ? m_pStages[stage - 1] : nullptr;
}

MenuItemToggle* StageMenu::getDifficultyToggle(int difficulty) const {
    return difficulty >= 1 && difficulty <= 3 ? m_pDifficulties[difficulty - 1] : nullptr;
}

MenuItemImage* StageMenu::getSkillIcon(int n) const { return n >= 1 && n <= kSkillCount ? m_pSkills[n - 1] : nullptr; }

Sprite* StageMenu::getStar(int difficulty, int i) const {
    // Difficulty counts from 1 and the star from 0. A star in range can still be null before the
    // first reply.
    if (difficulty < 1 || difficulty > 3 || i < 0 || i > 2) return nullptr;
    return m_pStars[difficulty - 1][i];
}
