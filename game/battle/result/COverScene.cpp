/*
 * Draws the result of a battle or a sweep, reports it to the server, shows what the reply grants
 * and leads back to the campaign. init() lays out the parts both outcomes share, then either
 * gameOverAward() or showSweep() fixes the outcome, draws it and sends one request; m_bDrawn lets
 * that happen once per layer. The reply reaches showRevc(), which refills m_record, and the show
 * methods read their rewards from it. m_bWon and m_bSweepMode, set with the outcome, later decide
 * which rewards appear and where the buttons lead. The pointers to pictures and labels are plain
 * ones into the layer's child tree, and each is checked before use because creation can fail.
 */
#include "game/battle/result/COverScene.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/campaign/SysMenu.h"
#include "game/battle/hud/GameHUD.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/castle/achievements/CAchievementPopUp.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

constexpr const char* kFont = "Arial-BoldMT";
constexpr const char* kStar = "LittleStar.png";
constexpr const char* kFrame = "kuang.png";
constexpr int kBackdropZ = 1;
constexpr int kNoteZ = 3;  // defeat note, labels and captions, hero icon
constexpr int kPortraitZ = 4;
constexpr int kStarZ = 4;
constexpr int kFrameZ = 4;
constexpr int kIconZ = 5;
constexpr int kCountZ = 7;
// Shares its z with the backdrop and the banner, so the marks rely on being added later, when the
// reply comes, to be drawn over them.
constexpr int kMarkZ = 1;
// Upper bound for the city number that continueGame() steps to.
constexpr int kLastCity = 12;
// Reward icons are 100 apart from x 280; their count labels sit below right.
constexpr float kIconX = 280.0f;
constexpr float kIconStep = 100.0f;
constexpr float kIconY = 335.0f;
constexpr float kStarX = 406.0f;
constexpr float kStarY = 440.0f;
// Star i ends at 406 + 74 * i: 406, 480 and 554.
constexpr float kStarStep = 74.0f;

Point at(float x, float y) { return ScreenLayout::designPoint(x, y); }

// Replies with another id still update the action points in showRevc(), but grant nothing.
bool isResultReply(int id) { return id == 32 || id == 50 || id == 10001 || id == 10002; }

// The pattern must hold exactly one %lld. Text beyond 63 characters is cut; the longest use here,
// the hero picture name, needs at most 34.
std::string format(const char* pattern, long long value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Adds without leaving the int range. The amount is clamped first, so that even an extreme 64-bit
// value cannot overflow the sum; the sum is then clamped too. Example: 2000000000 + 500000000
// gives 2147483647.
int addSaturated(int base, long long add) {
    const long long sum = static_cast<long long>(base) +
                          std::max(std::min(add, static_cast<long long>(INT_MAX)), static_cast<long long>(INT_MIN));
    return static_cast<int>(std::max(std::min(sum, static_cast<long long>(INT_MAX)), static_cast<long long>(INT_MIN)));
}

// Both textures are noted in the RubbishBin, whose clearBin() is part of the way out in leaveTo().
// The item is not yet in any menu; init() adds it to one.
MenuItemImage* button(const char* normal, const char* pressed, Ref* target, SEL_MenuHandler handler) {
    RubbishBin::getInstance()->addTexturePathToBin(normal);
    RubbishBin::getInstance()->addTexturePathToBin(pressed);
    MenuItemImage* item = MenuItemImage::create(normal, pressed, target, handler);
    ScreenLayout::halveOnSmallWindowInPixels({item});
    return item;
}

}  // namespace

// --- making

COverScene* COverScene::create() { return createWithInit<COverScene>(); }

bool COverScene::init() {
    if (!ModalLayer::init()) return false;
    // Registration makes this layer the receiver of the result replies, so it has to be in place
    // before any request is sent.
    DataModel::getModel()->setOverScene(this);

    // The position is only a placeholder: it depends on the outcome and is set by gameOverAward()
    // or showSweep().
    m_pPortrait =
        addPicture(g_sex == 1 ? "ZhuCheng_ZhuGong_men.png" : "ZhuCheng_ZhuGong_women.png", Point(), kPortraitZ, true);
    // Stays empty and hidden at first. The outcome places and shows it, and the reply fills in the
    // number.
    m_pActionPoints = addLabel("", 22.0f, Point(), kActionPointZ);
    if (m_pActionPoints) {
        m_pActionPoints->setColor(Color3B(255, 255, 0));
        m_pActionPoints->setAnchorPoint(Point(0.0f, 0.5f));
        m_pActionPoints->setVisible(false);
    }

    m_pContinue = button("JiXu_button.png", "JiXu_button_click.png", this, menu_selector(COverScene::continueGame));
    m_pBack = button("TuiChu_button.png", "TuiChu_button_click.png", this, menu_selector(COverScene::backMainMenu));
    if (m_pContinue) m_pContinue->setPosition(at(680.0f, 192.0f));
    if (m_pBack) m_pBack->setPosition(at(680.0f, 120.0f));
    m_pMenu = Menu::create();
    if (m_pMenu) {
        // With the menu at the origin, the buttons' positions can be given in the same coordinates
        // as the layer's other parts.
        m_pMenu->setPosition(Point(0.0f, 0.0f));
        for (MenuItemImage* item : {m_pContinue, m_pBack})
            if (item) m_pMenu->addChild(item);
        addChild(m_pMenu, kMenuZ);
    }

    if (Sprite* backdrop = addPicture("TD_ShengFu_heidi.png", ScreenLayout::windowMiddle(), kBackdropZ, false)) {
        // The scale is set first and the small-window halving applied after it, which is why
        // addPicture() is told not to halve here. The win and defeat banners follow the same
        // order.
        backdrop->setScale(2.0f);
        ScreenLayout::halveOnSmallWindowInPixels({backdrop});
    }
    setTouchEnabled(true);
    return true;
}

COverScene::~COverScene() { DataModel::getModel()->clearOverScene(this); }

// Loads a picture, notes its texture in the RubbishBin and adds it to the layer. On a failed load
// nothing is added and the result is null. The layer owns the sprite, so callers keep the pointer
// no longer than the sprite stays a child.
Sprite* COverScene::addPicture(const std::string& name, const Point& position, int z, bool halve) {
    RubbishBin::getInstance()->addTexturePathToBin(name);
    Sprite* picture = Sprite::create(name);
    if (!picture) return nullptr;
    picture->setPosition(position);
    if (halve) ScreenLayout::halveOnSmallWindowInPixels({picture});
    addChild(picture, z);
    return picture;
}

LabelTTF* COverScene::addLabel(const std::string& text, float size, const Point& position, int z) {
    LabelTTF* label = LabelTTF::create(text, kFont, size);
    if (!label) return nullptr;
    label->setPosition(position);
    addChild(label, z);
    return label;
}

// --- grading and the result request

int COverScene::starsFor(int startHealth, int endHealth) {
    // The difference is taken in 64 bits so that it cannot overflow. Example with a start health
    // of 20: losing 2 still gives three stars, losing 5 gives two and losing 6 gives one. An end
    // health above the start makes the loss negative and gives three.
    const float lost = static_cast<float>(static_cast<long long>(startHealth) - endHealth);
    const float start = static_cast<float>(startHealth);
    if (lost <= start * 0.1f) return 3;
    if (lost <= start * 0.25f) return 2;
    return 1;
}

long long COverScene::resultFor(bool won, int stars) {
    if (!won) return kResultDefeat;
    // More than three counts as three, and anything below two, 0 included, falls through to one
    // star.
    if (stars >= 3) return kResultThreeStars;
    return stars == 2 ? kResultTwoStars : kResultOneStar;
}

std::string COverScene::resultData(long long result, long long kills) {
    // The fixed text takes 23 characters and each number at most 20, so the longest result, 63
    // characters, fits. Example: 5 and 42 give {"result":5,"enemyNum":42}.
    char text[96];
    std::snprintf(text, sizeof text, "{\"result\":%lld,\"enemyNum\":%lld}", result, kills);
    return text;
}

void COverScene::gameOverAward(bool won, GAME_STATE_STRUCT values) {
    if (m_bDrawn) {
        log("COverScene: the result is shown already");
        return;
    }
    // Never reset, so a later call of this method or of showSweep() neither redraws nor sends a
    // second request.
    m_bDrawn = true;
    m_bWon = won;
    if (won) {
        // The stars must be stored before drawWinScene(), which draws as many as m_iStars says.
        m_iStars = starsFor(values.startHealth, values.castleHealth);
        m_lResult = resultFor(true, m_iStars);
        if (m_pPortrait) m_pPortrait->setPosition(at(676.0f, 322.0f));
        if (m_pActionPoints) {
            m_pActionPoints->setPosition(at(714.0f, 242.0f));
            m_pActionPoints->setVisible(true);
        }
        drawWinScene();
    } else {
        if (m_pActionPoints) {
            m_pActionPoints->setPosition(at(714.0f, 288.0f));
            m_pActionPoints->setVisible(true);
        }
        if (m_pPortrait) m_pPortrait->setPosition(at(676.0f, 364.0f));
        drawDefeatScene();
        m_iStars = 0;
        m_lResult = kResultDefeat;
    }
    GameLayer* battle = DataModel::getModel()->getBattle();
    // Without a battle the result is still sent, with 0 kills.
    m_lKills = battle ? battle->getTotalKills() : 0;
    sendResult(BaseAttributes::sharedBaseAttributes()->getLevelRecord()->lv, kSweepNone);
}

void COverScene::showVipAward(int lv) { showSweep(lv, kSweepVip); }

void COverScene::showQuickAward(int lv) { showSweep(lv, kSweepQuick); }

void COverScene::showSweep(int lv, int sweep) {
    if (m_bDrawn) {
        log("COverScene: the result is shown already");
        return;
    }
    m_bDrawn = true;
    // A sweep counts as won, so that showRevc() grants its rewards; with no stars set,
    // drawWinScene() draws none.
    m_bWon = true;
    m_bSweepMode = true;
    m_iStars = 0;
    if (m_pPortrait) m_pPortrait->setPosition(at(676.0f, 322.0f));
    if (m_pActionPoints) {
        m_pActionPoints->setPosition(at(714.0f, 242.0f));
        m_pActionPoints->setVisible(true);
    }
    drawWinScene();
    m_lKills = 0;
    m_lResult = kResultSweep;
    sendResult(lv, sweep);
    // Has to follow drawWinScene(), which puts Continue back at its two-button height. With Back
    // hidden, Continue moves to 152, near the middle of the two places 192 and 120.
    if (m_pBack) m_pBack->setVisible(false);
    if (m_pContinue) m_pContinue->setPosition(at(680.0f, 152.0f));
}

void COverScene::sendResult(int lv, int sweep) {
    // Reads the stored result and kills, so callers set both before calling.
    const std::string data = resultData(m_lResult, m_lKills);
    CConnectServer::sharedConnectServer()->InGetGameOverTD(g_szUserID, lv, sweep, data.c_str());
}

// --- drawing

void COverScene::drawWinScene() {
    if (m_pContinue) m_pContinue->setPosition(at(680.0f, 192.0f));
    if (m_pBack) m_pBack->setPosition(at(680.0f, 120.0f));
    if (Sprite* banner = addPicture("TD_ShengLi.png", ScreenLayout::windowMiddle(), kBackdropZ, false)) {
        banner->setScale(2.0f);
        ScreenLayout::halveOnSmallWindowInPixels({banner});
    }
    // Only a placeholder picture: showRewards() swaps the texture and shows it if the reply grants
    // a hero.
    m_pHeroIcon = addPicture("icon_hero_7469.png", at(296.0f, 136.0f), kNoteZ, true);
    if (m_pHeroIcon) m_pHeroIcon->setVisible(false);

    // Name and type get fixed boxes of 100 by 30 with text from the left edge. They stay empty
    // until showRewards() fills them.
    for (LabelTTF** label : {&m_pHeroName, &m_pHeroType}) {
        *label = LabelTTF::create("", kFont, 22.0f, Size(100.0f, 30.0f), TextHAlignment::LEFT);
        if (!*label) continue;
        (*label)->setAnchorPoint(Point(0.0f, 0.5f));
        addChild(*label, kNoteZ);
    }
    if (m_pHeroName) m_pHeroName->setPosition(at(400.0f, 146.0f));
    if (m_pHeroType) m_pHeroType->setPosition(at(400.0f, 116.0f));
    m_pKnife = addLabel("", 22.0f, at(319.0f, 224.0f), kNoteZ);
    m_pHeroExp = addLabel("", 22.0f, at(478.0f, 260.0f), kNoteZ);
    m_pLordExp = addLabel("", 22.0f, at(319.0f, 260.0f), kNoteZ);
    for (LabelTTF* label : {m_pKnife, m_pHeroExp, m_pLordExp})
        if (label) label->setAnchorPoint(Point(0.0f, 0.5f));
    m_pItemName = addLabel("", 24.0f, at(312.0f, 288.0f), kItemNameZ);
    if (m_pItemName) m_pItemName->setVisible(false);
    // The captions never change, so their pointers are not kept. They stand beside, in this order,
    // the values of m_pLordExp, m_pHeroExp and m_pKnife.
    addLabel("主公:", 24.0f, at(291.0f, 260.0f), kNoteZ);
    addLabel("将领:", 24.0f, at(451.0f, 260.0f), kNoteZ);
    addLabel("刀币:", 24.0f, at(290.0f, 224.0f), kNoteZ);

    // All earned stars start stacked on the first star's place; spreadStars() then moves the
    // second and third out.
    for (int i = 0; i < m_iStars && i < 3; ++i) {
        Sprite* star = addPicture(kStar, at(kStarX, kStarY), kStarZ, true);
        if (!star) continue;
        star->setTag(kFirstStarTag + i);
        m_pStars[i] = star;
    }
    spreadStars();
}

// The first star stays put. The others wait one second and then move at the same speed, so the
// farther one takes longer: 74 / 40 = 1.85 seconds to x 480, and 148 / 40 = 3.7 seconds to x 554.
void COverScene::spreadStars() {
    for (int i = 1; i < 3; ++i) {
        if (!m_pStars[i]) continue;
        const float distance = kStarStep * static_cast<float>(i);
        m_pStars[i]->runAction(Sequence::create(DelayTime::create(kStarDelay),
                                                MoveTo::create(distance / kStarSpeed, at(kStarX + distance, kStarY))));
    }
}

void COverScene::drawDefeatScene() {
    if (m_pContinue) m_pContinue->setPosition(at(680.0f, 240.0f));
    if (m_pBack) m_pBack->setPosition(at(680.0f, 168.0f));
    if (Sprite* banner = addPicture("TD_ShiBai.png", ScreenLayout::windowMiddle(), kBackdropZ, false)) {
        banner->setScale(2.0f);
        ScreenLayout::halveOnSmallWindowInPixels({banner});
    }
    m_pDefeatNote = addPicture("f_info_2.png", at(360.0f, 340.0f), kNoteZ, true);
}

// Null for an index outside 0 to 2 and for a star that was not earned.
Sprite* COverScene::getStar(int i) const { return i >= 0 && i < 3 ? m_pStars[i] : nullptr; }

// --- the reply

void COverScene::showRevc(const char* text) {
    Json::Value root;
    int code = 0;
    int id = 0;
    // An unreadable reply or a code other than 200 leaves the layer and the last record as they
    // were.
    if (!HttpPost::readEnvelope(text, root, code, id) || code != 200) return;
    // Each reply tells its own rewards: nothing of an earlier one is granted again.
    m_record = gameOver_data();
    // A reply without a data object leaves the record at its defaults, so no old values remain in
    // it.
    if (const Json::Value* data = HttpPost::dataObject(root)) m_record.decode(*data);
    m_lActionPoints = m_record.blood;
    if (m_pActionPoints) m_pActionPoints->setString(format("%lld", m_record.blood));
    if (!isResultReply(id)) {
        log("http unexpected id: %d", id);
        return;
    }
    // After a defeat the reply can still bring action points and achievements, but no money, items
    // or marks.
    if (m_bWon) {
        showRewards();
        showItems();
        showMarks();
    }
    showAchievements();
}

void COverScene::showRewards() {
    // The global total grows by this reply's money, while the label shows that amount alone.
    g_iDaoBi = addSaturated(g_iDaoBi, m_record.money);
    if (m_pKnife) m_pKnife->setString(format("%lld", m_record.money));
    if (m_pHeroExp) m_pHeroExp->setString(format("%lld", m_record.exp));
    if (m_pLordExp) m_pLordExp->setString(format("%lld", m_record.UserExp));
    const gameOver_data::_class_hero& hero = m_record.hero;
    // The hero part needs both the flag and a positive ID; otherwise icon, name and type stay as
    // they are.
    if (m_record.isHero == 0 || hero.ID <= 0) return;
    const std::string picture = format("icon_hero_%lld.png", hero.ID);
    RubbishBin::getInstance()->addTexturePathToBin(picture);
    if (m_pHeroIcon) {
        // If the picture cannot be loaded, the icon keeps its earlier texture but is shown all the
        // same.
        if (Texture2D* texture = TextureCache::getInstance()->addImage(picture)) m_pHeroIcon->setTexture(texture);
        m_pHeroIcon->setVisible(true);
    }
    if (m_pHeroName) m_pHeroName->setString(hero.name);
    if (m_pHeroType) m_pHeroType->setString(hero.type);
}

std::string COverScene::itemIcon(const gameOver_data::_class_item& item) {
    char name[96];
    if (item.type == 10) {
        // Colour and level follow each other with no separator: colour 2 and level 3 give
        // icon_gem_23.png.
        std::snprintf(name, sizeof name, "icon_gem_%lld%lld.png", item.color, item.level);
    } else if (item.type == 15) {
        std::snprintf(name, sizeof name, "icon_consumalbe_%lld.png", item.ID);
    } else {
        std::snprintf(name, sizeof name, "icon_item%lld.png", item.ID);
    }
    return name;
}

// Takes the nodes off the layer before the list with their pointers is emptied. The casts give the
// braced list one element type, since sprites and labels differ. The name label is hidden too, as
// it may name an item that is going.
void COverScene::clearItems() {
    for (RewardIcon& reward : m_rewardIcons)
        for (Node* node :
             {static_cast<Node*>(reward.icon), static_cast<Node*>(reward.frame), static_cast<Node*>(reward.count)})
            if (node) node->removeFromParentAndCleanup(true);
    m_rewardIcons.clear();
    if (m_pItemName) m_pItemName->setVisible(false);
}

void COverScene::showItems() {
    // Returns before clearItems(), so a reply without items leaves the icons already shown.
    if (m_record.isItem == 0) return;
    // A new reply shows its own items in place of the last one's.
    clearItems();
    const std::vector<gameOver_data::_class_item>& items = m_record.item;
    for (size_t i = 0; i < items.size(); ++i) {
        const gameOver_data::_class_item& item = items[i];
        if (item.ID <= 0) continue;
        // The place follows the index in the record, so a skipped entry leaves a gap: entries 0
        // and 2 stand at 280 and 480 even if entry 1 has no valid ID.
        const float x = kIconX + kIconStep * static_cast<float>(i);
        RewardIcon reward;
        // A copy, because m_record is replaced by the next reply while touches still read the name
        // and quality from here.
        reward.item = item;
        reward.icon = addPicture(itemIcon(item), at(x, kIconY), kIconZ, false);
        if (reward.icon) reward.icon->setTag(static_cast<int>(i));
        reward.frame = addPicture(kFrame, at(x, kIconY), kFrameZ, false);
        // The record has no count: each entry is one piece.
        reward.count = addLabel("X 1", 22.0f, at(x + 15.0f, 320.0f), kCountZ);
        if (reward.count) reward.count->setAnchorPoint(Point(0.0f, 0.5f));
        m_rewardIcons.push_back(reward);
    }
}

void COverScene::showMarks() {
    if (m_record.first == 1) {
        // The sprite is made once and reused by later replies. Stopping its actions first keeps an
        // unfinished scaling from competing with the new one.
        if (!m_pFirstClear) m_pFirstClear = addPicture("ShouSha_logo.png", at(240.0f, 440.0f), kMarkZ, false);
        if (m_pFirstClear) {
            m_pFirstClear->stopAllActions();
            m_pFirstClear->setScale(4.0f);
            m_pFirstClear->runAction(ScaleTo::create(0.3f, 1.0f));
        }
        // The delay equals the mark's shrinking time, so the whole layer dips to 95 % and recovers
        // just as the mark reaches its normal size.
        runAction(
            Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0.08f, 0.95f), ScaleTo::create(0.08f, 1.0f)));
    }
    if (m_record.upgrade != 0) {
        if (!m_pLevelUp) m_pLevelUp = addPicture("ZhuGongShengJi_logo.png", at(610.0f, 358.0f), kMarkZ, false);
        if (m_pLevelUp) {
            m_pLevelUp->stopAllActions();
            m_pLevelUp->setScale(4.0f);
            m_pLevelUp->runAction(ScaleTo::create(0.3f, 1.0f));
        }
    }
}

void COverScene::showAchievements() {
    // The count told by the reply is held to the entries that really came: 5 with two entries
    // shows 2, and a negative count shows none. This keeps the index below in range.
    const long long shown = std::max(0LL, std::min(m_record.isAttain, static_cast<long long>(m_record.attain.size())));
    for (long long k = 0; k < shown; ++k) {
        CAchievementPopUp* banner = CAchievementPopUp::Create(m_record.attain[static_cast<size_t>(k)].name.c_str());
        if (!banner) continue;
        banner->setPosition(CAchievementPopUp::slot(static_cast<int>(k)));
        banner->addTo(this);
        banner->PopUp();
        // The list holds its own reference, so a banner stays valid here even after it leaves the
        // layer.
        m_achievements.emplace_back(banner);
    }
}

// --- touches

Color3B COverScene::qualityColor(long long quality) {
    // Green, cyan and violet for 11 to 13; any other value gives white.
    switch (quality) {
    case 11: return Color3B(0, 255, 0);
    case 12: return Color3B(0, 255, 255);
    case 13: return Color3B(215, 65, 255);
    default: return Color3B(255, 255, 255);
    }
}

bool COverScene::ccTouchBegan(Touch* touch) {
    if (!touch || !m_pItemName) return true;
    // The icons are children of this layer, so their boxes are in its coordinates and the touch
    // must be converted to match.
    const Point point = convertTouchToNodeSpace(touch);
    for (const RewardIcon& reward : m_rewardIcons) {
        if (!reward.icon) continue;
        const Rect box = reward.icon->boundingBox();
        if (!box.containsPoint(point)) continue;
        m_pItemName->setString(reward.item.name);
        m_pItemName->setColor(qualityColor(reward.item.quality));
        // Placed 50 above the icon's top edge, at the x of its left edge.
        m_pItemName->setPosition(Point(box.origin.x, box.getMaxY() + 50.0f));
        m_pItemName->setVisible(true);
        // The first icon hit wins, so where boxes overlap the lower index is taken.
        break;
    }
    // Claims the touch even when no icon was hit.
    return true;
}

void COverScene::ccTouchEnded(Touch* /*touch*/) {
    if (m_pItemName) m_pItemName->setVisible(false);
}

void COverScene::ccTouchCancelled(Touch* touch) { ccTouchEnded(touch); }

// --- the way back

void COverScene::continueGame(Ref* /*sender*/) {
    // Ignores further taps once the way out has begun.
    if (m_bLeaving) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    if (m_bSweepMode) {
        m_bLeaving = true;
        // Goes at the end of the frame, after the menu's call-back.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
        return;
    }
    restartBattle();
    // This is the shared level record, so a changed city lasts beyond this layer. Example: winning
    // stage 2 of city 4 at difficulty 1 moves it to city 5, while city 12 stays 12. A win at
    // difficulty 3 goes to the city map instead, and a defeat returns to the stage menu with the
    // city unchanged.
    LevelRecord* level = BaseAttributes::sharedBaseAttributes()->getLevelRecord();
    if (m_bWon && level->difficulty == 3) {
        leaveTo(2);
        return;
    }
    // The next city's stages; there is none after the last city.
    if (m_bWon && level->difficulty == 1 && level->stage == 2) level->city = std::min(level->city + 1, kLastCity);
    leaveTo(1);
}

void COverScene::backMainMenu(Ref* /*sender*/) {
    // A sweep has no battle to leave: its Back button is hidden, and Continue just removes the
    // layer.
    if (m_bLeaving || m_bSweepMode) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    restartBattle();
    leaveTo(2);
}

void COverScene::restartBattle() {
    // When there is a HUD, its own restart does the whole job and the steps below are skipped.
    if (GameHUD* hud = DataModel::getModel()->getHUD()) {
        hud->RestartGame(nullptr);
        return;
    }
    // Opened without a HUD: the same reset of speed, pause and battle.
    Director* director = Director::getInstance();
    // The director and its scheduler outlive the scene, so a changed speed or a pause would
    // otherwise carry over into the next one.
    director->getScheduler()->setTimeScale(1.0f);
    director->resume();
    if (GameLayer* battle = DataModel::getModel()->getBattle()) battle->resetLayer();
}

void COverScene::leaveTo(int type) {
    // Set first, so that another tap before the scene has changed does nothing.
    m_bLeaving = true;
    if (GameLayer* battle = DataModel::getModel()->getBattle()) {
        // With a battle present, the change of scene is left to it.
        battle->quitGame(type);
        return;
    }
    // Opened without a battle: the same way out.
    RubbishBin::getInstance()->clearBin();
    // Any type other than 1 leads to the city map. If the scene cannot be made, the current one
    // stays.
    Scene* next = type == 1 ? StageMenu::scene() : SysMenu::scene();
    if (next) Director::getInstance()->replaceScene(next);
}
