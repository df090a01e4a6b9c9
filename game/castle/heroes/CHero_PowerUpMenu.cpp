/*
 * Runs the screen that asks the server for new combat values for a hero, shows them beside the
 * present ones and has the player save or drop them. GetData requests the hero list after init;
 * replies arrive in onRequestCompleted, which pairs them with the Sent record of their request.
 * powerUp leads to onProposal, and from there confirm leads to onSaved, while cancle just slides
 * the buttons back. m_bReady blocks the buttons and tabs during a wash or a slide out, m_bDecision
 * lets one press of save or cancel through, and m_bLeaving silences replies once another screen is
 * on its way.
 */
#include "game/castle/heroes/CHero_PowerUpMenu.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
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
#include "game/castle/heroes/CHero.h"
#include "game/castle/heroes/CHero_Training.h"
#include "game/castle/heroes/CPK_HeroUpgrade.h"
#include "game/castle/heroes/HeroScreenParts.h"
#include "game/castle/heroes/IntensifyHeroList.h"
#include "game/castle/hub/BasicUILayout.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/items/equipment/CEquipmentMenu.h"
#include "game/items/model/ItemArt.h"
#include "game/items/model/ItemString.h"
#include "game/items/popups/PopupSupport.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/widgets/HeroTabRow.h"

using namespace engine;

namespace {

constexpr int kValueZ = 18;
constexpr int kMenuZ = 15;
const Color3B kRise(20, 240, 20);
const Color3B kFall(240, 20, 20);
// The three buttons share this place. Save and cancel start here, hidden, and slide 140 to either
// side: 606 - 140 = 466 and 606 + 140 = 746.
const Point kButtonHome(606, 147);
const Point kSaveOut(466, 147);
const Point kCancelOut(746, 147);
// Heights of the value rows, top to bottom: health, attack, defence, hit, critical, counter,
// dodge. The arrays of values in onProposal and update_HeroInfo use the same order.
const float kRowY[CHero_PowerUpMenu::kRowCount] = {460, 430, 400, 370, 340, 310, 280};
constexpr const char* kWashRequest = "/?ct=edit&ac=wash&usersn=%s&id=%d&type=%d";
// Carries the hero but none of the values, whereas the wash request also sends m_iCurrency as its
// type.
constexpr const char* kSaveRequest = "/?ct=edit&ac=wash_new&usersn=%s&id=%d";

// The label belongs to its parent; the pointer returned is borrowed. Right alignment in the 100
// wide box keeps the digits of a column in line.
LabelTTF* valueLabel(Node* parent, float x, float y) {
    LabelTTF* label = LabelTTF::create("", "Arial-BoldMT", 20, Size(100, 24), TextHAlignment::RIGHT);
    label->setPosition(Point(x, y));
    parent->addChild(label, kValueZ);
    return label;
}

// Returns a menu even when its item could not be made, so the caller can show and hide it without
// a test. itemOut is written only when there is an item, which is why the slides test their item
// pointers first.
Menu* buttonMenu(Node* parent, const char* up, const char* down, const std::function<void()>& press,
                 MenuItemImage** itemOut) {
    RubbishBin::getInstance()->addTexturePathToBin(up);
    RubbishBin::getInstance()->addTexturePathToBin(down);
    Menu* menu = Menu::create();
    // With the menu at the origin, item positions such as kButtonHome and the slide targets are
    // meant in the parent's coordinates.
    menu->setPosition(Point(0, 0));
    if (MenuItemImage* item = MenuItemImage::create(up, down, [press](Ref*) { press(); })) {
        item->setPosition(kButtonHome);
        itemart::fitWindow(item);
        menu->addChild(item);
        if (itemOut) *itemOut = item;
    }
    parent->addChild(menu, kMenuZ);
    return menu;
}

Sprite* hint(Node* parent, const char* name) {
    Sprite* sprite = itemart::sprite(name);
    if (!sprite) sprite = Sprite::create();
    sprite->setPosition(Point(606, 207));
    // Starts invisible; powerUp fades the knife coin hint in and out again.
    sprite->setOpacity(0);
    parent->addChild(sprite, 20);
    return sprite;
}

}  // namespace

// --- making

CHero_PowerUpMenu* CHero_PowerUpMenu::create() { return createWithInit<CHero_PowerUpMenu>(); }

Scene* CHero_PowerUpMenu::scene() {
    Scene* scene = Scene::create();
    if (CHero_PowerUpMenu* layer = create()) scene->addChild(layer);
    return scene;
}

// The cards are made with new and are not children of this layer, so removing the layer's children
// would not free them.
CHero_PowerUpMenu::~CHero_PowerUpMenu() { clearHeroes(); }

void CHero_PowerUpMenu::clearHeroes() {
    // The list goes before the cards, since its icons are retained by the cards released next.
    m_list.clear();
    for (CHero* hero : m_heroes) hero->release();
    m_heroes.clear();
}

// Each limit belongs to the higher grade: 99.9 is 平庸, 100 is 优秀, 105 is 卓越 and 110 is 完美.
const char* CHero_PowerUpMenu::gradeText(float gradeValue) {
    if (gradeValue < 100.0f) return "平庸";
    if (gradeValue < 105.0f) return "优秀";
    if (gradeValue < 110.0f) return "卓越";
    return "完美";
}

bool CHero_PowerUpMenu::init() {
    if (!Layer::init()) return false;
    buildView();
    // The request waits for a scheduler call after init, so the label made below exists by the
    // time GetData removes it.
    scheduleOnce(schedule_selector(CHero_PowerUpMenu::GetData), 0.0f);
    m_pLoading = LabelTTF::create("Loading...", "Arial-BoldMT", 20);
    m_pLoading->setPosition(Point(480, 360));
    addChild(m_pLoading, 50);
    return true;
}

void CHero_PowerUpMenu::update(float /*dt*/) {}

void CHero_PowerUpMenu::buildView() {
    const char* art[] = {"JiangLingXiLian_bj.jpg", "JiangLingXiLian_DaDong.png"};
    for (int i = 0; i < 2; ++i) {
        Sprite* sprite = itemart::sprite(art[i]);
        if (!sprite) sprite = Sprite::create();
        sprite->setAnchorPoint(Point(0, 0));
        sprite->setPosition(Point(0, 0));
        // Multiplies the scale the sprite already has, so a scale set while it was made is kept.
        sprite->setScale(sprite->getScale() * 2.0f);
        addChild(sprite, i == 0 ? 0 : 5);
    }
    LabelTTF** heads[3] = {&m_pName, &m_pLevel, &m_pGrade};
    const Point headAt[3] = {Point(540, 535), Point(616, 535), Point(740, 535)};
    for (int i = 0; i < 3; ++i) {
        *heads[i] = LabelTTF::create("", "Arial-BoldMT", 22, Size(90, 30), TextHAlignment::CENTER);
        (*heads[i])->setPosition(headAt[i]);
        addChild(*heads[i], 30);
    }
    for (int r = 0; r < kRowCount; ++r) {
        m_valueLabels[r] = valueLabel(this, 480, kRowY[r]);
        m_proposedLabels[r] = valueLabel(this, 724, kRowY[r]);
        m_differenceLabels[r] = valueLabel(this, 774, kRowY[r]);
    }
    m_pWashMenu = buttonMenu(
        this, "XiLian.png", "XiLian_click.png", [this] { powerUp(); }, nullptr);
    m_pSaveMenu = buttonMenu(
        this, "BaoCun.png", "BaoCun_click.png", [this] { confirm(); }, &m_pSaveItem);
    m_pCancelMenu = buttonMenu(
        this, "QuXiao.png", "QuXiao_click.png", [this] { cancle(); }, &m_pCancelItem);
    // Hidden until onProposal has something to save or drop.
    m_pSaveMenu->setVisible(false);
    m_pCancelMenu->setVisible(false);
    m_pKnifeHint = hint(this, "TiShi_DaoBi.png");
    m_pIngotHint = hint(this, "TiShi_YuanBao.png");

    m_pStrip = BasicUILayout::create();
    if (m_pStrip) {
        m_pStrip->setPosition(Point(0, 0));
        addChild(m_pStrip, 20);
        m_pStrip->unlockingGameMenu(g_iPlayerLevel);
    }
    // One bit per tab. Training joins from level 4: a player at level 3 gets two tabs, one at
    // level 4 gets three.
    unsigned tabs = (1u << HeroTabRow::kEquipment) | (1u << HeroTabRow::kUpgrade);
    if (g_iPlayerLevel > 3) tabs |= 1u << HeroTabRow::kTraining;
    // No tab of the row is this screen's: it carries no mark.
    m_pTabRow = HeroTabRow::create(HeroTabRow::kExperience, "", Point(0, 0), tabs,
                                   [this](HeroTabRow::Tab tab) { switchTo(tab); });
    if (m_pTabRow) addChild(m_pTabRow, 20);
    m_list.attach(this, Point(0, 960));
}

// --- requests and replies

void CHero_PowerUpMenu::GetData(float /*dt*/) {
    if (m_pLoading) {
        m_pLoading->removeFromParentAndCleanup(true);
        // Removal gives up the parent's hold on the label, so the pointer must not be used after
        // it.
        m_pLoading = nullptr;
    }
    sendHeroList(0);
}

// The number of attempts travels with the request, so the reply handler can tell whether another
// one is allowed.
void CHero_PowerUpMenu::sendHeroList(int retries) {
    Sent sent;
    sent.retries = retries;
    m_pending.send(IntensifyHeroList::path(IntensifyHeroList::kRequest), this,
                   httpresponse_selector(CHero_PowerUpMenu::onRequestCompleted), "td", sent);
}

void CHero_PowerUpMenu::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    Sent sent;
    const bool known = m_pending.take(response, sent);
    // After switchTo the screen is being replaced, so a late reply must not change its labels or
    // start a retry.
    if (m_bLeaving) return;
    const char* text = HttpPost::getResponseString(response);
    Json::Value root;
    int code = 0;
    int id = 0;
    // Without text readEnvelope is skipped and code and id stay 0. read thus separates a reply
    // that could not be understood from one the server refused with a code.
    const bool read = text && HttpPost::readEnvelope(text, root, code, id);
    if (!read || code != 200) {
        if (read) HttpPost::processError(id, code);
        if (!known) return;
        // No request of this screen stays out for ever.
        if (sent.kind == Request::HeroList && !read && isRunning()) {
            // Just the hero list is asked for again, and only after an unreadable reply while the
            // screen is running. A reply with an error code goes to processError and is not
            // repeated.
            if (heroscreen::mayRetry(sent.retries, kInfoRetries, "CHero_PowerUpMenu: no hero list"))
                sendHeroList(sent.retries + 1);
        }
        // A failed wash or save must hand back the flag its button took, or the buttons would stay
        // dead. No proposal is lost: after a failed save the player can press save or cancel
        // again.
        if (sent.kind == Request::Wash) m_bReady = true;
        if (sent.kind == Request::Save) m_bDecision = true;
        return;
    }
    // The hero list is taken even when it matches no request on record. The other two need their
    // own Sent, because it names the hero they are about.
    switch (id) {
    case IntensifyHeroList::kReplyId:
        if (const Json::Value* data = HttpPost::dataOrLog(root, id)) onHeroList(*data);
        break;
    case kProposalReply:
        if (!known || sent.kind != Request::Wash) {
            log("CHero_PowerUpMenu: proposal for no request of this screen");
            break;
        }
        onProposal(root, sent);
        break;
    case kSavedReply:
        if (!known || sent.kind != Request::Save) {
            log("CHero_PowerUpMenu: save reply for no request of this screen");
            break;
        }
        onSaved(sent);
        break;
    default: log("http unexpected id: %d", id); break;
    }
}

void CHero_PowerUpMenu::onHeroList(const Json::Value& data) {
    // Cards of an earlier list go first. Below, cards and icons are added in the same order, so an
    // index from m_list is also an index into m_heroes.
    clearHeroes();
    for (const IntensifyHero& record : IntensifyHeroList::read(data)) {
        auto* hero = new CHero();
        // Critical and counter are set to 0 here, so these two rows show 0. The grade value is
        // stored as the card's factor, which update_HeroInfo turns into the grade text.
        hero->Create(record.id, record.kind, record.level, record.type, record.health, record.attack, record.defence,
                     record.hit, 0, 0, record.dodge, record.gradeValue);
        m_heroes.push_back(hero);
        m_list.add(hero->m_pIcon);
    }
    if (m_list.select(0)) update_HeroInfo(0);
    m_bReady = true;
    setTouchEnabled(true);
    if (g_iPlayerLevel >= 4 && heroscreen::tutorialPending(DDGameTutorial::kHeroPowerUp)) {
        heroscreen::showGuide(this, 26);
        DDGameTutorial* tutorial = DDGameTutorial::getIntance();
        // The flag is set in memory and then stored, so the guide is not due again the next time
        // the list arrives.
        tutorial->m_mapTutorial[DDGameTutorial::kHeroPowerUp] = DDGameTutorial::kFlagDone;
        tutorial->updateTutorialDB(DDGameTutorial::kHeroPowerUp);
    }
}

// Requests remember the hero's id and not the index, since the list can be rebuilt before the
// reply comes. -1 means the hero is no longer listed.
int CHero_PowerUpMenu::indexOfHero(int heroId) const {
    for (size_t i = 0; i < m_heroes.size(); ++i)
        if (m_heroes[i]->m_iHeroID == heroId) return static_cast<int>(i);
    return -1;
}

void CHero_PowerUpMenu::onProposal(const Json::Value& root, const Sent& sent) {
    const int index = indexOfHero(sent.heroId);
    std::string text;
    const Json::Value* data = JsonField::member(root, "data");
    if (index < 0 || !data || !JsonField::read(*data, text)) {
        log("CHero_PowerUpMenu: proposal for hero %d not shown", sent.heroId);
        // powerUp cleared m_bReady when it sent the wash, so a proposal that cannot be shown has
        // to set it again, here and below.
        m_bReady = true;
        return;
    }
    // Compared with the hero the wash was for, whichever is selected now.
    const CHero& hero = *m_heroes[static_cast<size_t>(index)];
    const std::vector<std::string> fields = ItemString::splitFields(ItemString::cutAtCharBoundary(text, 255));
    if (fields.size() < 6) {
        log("CHero_PowerUpMenu: short proposal \"%s\" not shown", text.c_str());
        m_bReady = true;
        return;
    }
    static const std::string kEmpty;
    auto field = [&](size_t i) -> const std::string& { return i < fields.size() ? fields[i] : kEmpty; };
    // Order of the reply: attack, defence, health, hit, dodge, grade value.
    const int rows[5] = {kAttack, kDefence, kHealth, kHit, kDodge};
    // Present values in row order, not in reply order, so they can be read with the same r as the
    // labels.
    const int current[kRowCount] = {hero.m_iHealth,   hero.m_iAttack,  hero.m_iDefence, hero.m_iHit,
                                    hero.m_iCritical, hero.m_iCounter, hero.m_iDodge};
    // Takes each field to its row. For "120,80,500,60,40,103.5" the first field goes to the attack
    // row; with a present attack of 100 it shows 120 and +20.
    for (int i = 0; i < 5; ++i) {
        const int r = rows[i];
        m_proposed[r] = ItemString::toInt(field(static_cast<size_t>(i)));
        m_proposedLabels[r]->setString(field(static_cast<size_t>(i)));
        // Widened first, because the difference of two ints far apart may not fit an int.
        const long long difference = static_cast<long long>(m_proposed[r]) - current[r];
        char shown[32];
        // A negative number prints its own sign, so just the others get a plus. No change shows as
        // "+0" in the rising colour.
        std::snprintf(shown, sizeof shown, difference >= 0 ? "+%lld" : "%lld", difference);
        m_differenceLabels[r]->setString(shown);
        m_differenceLabels[r]->setColor(difference >= 0 ? kRise : kFall);
    }
    // The reply has no field for these two. Keeping the present values means UpdateInfo in onSaved
    // leaves them unchanged.
    m_proposed[kCritical] = hero.m_iCritical;
    m_proposed[kCounter] = hero.m_iCounter;
    m_proposedLabels[kCritical]->setString("0");
    m_proposedLabels[kCounter]->setString("0");
    const double grade = std::strtod(field(5).c_str(), nullptr);
    // NaN fails both comparisons and infinity one of them, so either becomes 0. The bounds also
    // keep the conversion within the range of a float.
    m_fProposedGrade = grade > -1e30 && grade < 1e30 ? static_cast<float>(grade) : 0.0f;
    // Fixes whom the save is for; the player may select another hero while the proposal is open.
    m_iProposalHero = sent.heroId;

    m_pWashMenu->setVisible(false);
    m_pSaveMenu->setVisible(true);
    m_pCancelMenu->setVisible(true);
    // Save and cancel are already visible but must not react while they slide. The flag returns
    // when the cancel item arrives, or at once if there is no such item.
    m_bReady = false;
    if (m_pSaveItem) m_pSaveItem->runAction(MoveTo::create(kSlideSeconds, kSaveOut));
    if (m_pCancelItem)
        m_pCancelItem->runAction(
            Sequence::create(MoveTo::create(kSlideSeconds, kCancelOut), CallFunc::create([this] { m_bReady = true; })));
    else
        m_bReady = true;
}

// Reached after the server confirmed the save. The reply's own data is not read: the values come
// from m_proposed, as onProposal left them.
void CHero_PowerUpMenu::onSaved(const Sent& sent) {
    slideBack();
    // The values go to the hero the proposal was for.
    const int index = indexOfHero(sent.heroId);
    if (index >= 0) {
        m_heroes[static_cast<size_t>(index)]->UpdateInfo(m_proposed[kHealth], m_proposed[kAttack], m_proposed[kDefence],
                                                         m_proposed[kHit], m_proposed[kCritical], m_proposed[kCounter],
                                                         m_proposed[kDodge], m_fProposedGrade);
    } else {
        log("CHero_PowerUpMenu: saved values for hero %d, who is not listed", sent.heroId);
    }
    // Redraws the selected hero, who may be another than the one just saved.
    if (m_list.selected() >= 0) update_HeroInfo(m_list.selected());
    emptyProposal();
}

// Brings both buttons home and then swaps them for the wash button. m_bDecision is given back only
// at the end, so a second press during the slide does nothing.
void CHero_PowerUpMenu::slideBack() {
    auto settle = [this] {
        m_bDecision = true;
        m_pWashMenu->setVisible(true);
        m_pSaveMenu->setVisible(false);
        m_pCancelMenu->setVisible(false);
    };
    if (m_pSaveItem) m_pSaveItem->runAction(MoveTo::create(kSlideSeconds, kButtonHome));
    if (m_pCancelItem) {
        m_pCancelItem->runAction(
            Sequence::create(MoveTo::create(kSlideSeconds, kButtonHome), CallFunc::create(settle)));
    } else {
        settle();
    }
}

// Clears the labels only; m_proposed and m_iProposalHero keep their values until the next proposal
// overwrites them.
void CHero_PowerUpMenu::emptyProposal() {
    for (int r = 0; r < kRowCount; ++r) {
        m_proposedLabels[r]->setString("");
        m_differenceLabels[r]->setString("");
    }
}

// --- the panel

void CHero_PowerUpMenu::update_HeroInfo(int index) {
    // An index out of range leaves the panel as it is.
    if (index < 0 || index >= static_cast<int>(m_heroes.size())) return;
    const CHero& hero = *m_heroes[static_cast<size_t>(index)];
    m_pName->setString(hero.m_sName);
    char level[32];
    std::snprintf(level, sizeof level, "%d级", hero.m_iLevel);
    m_pLevel->setString(level);
    m_pGrade->setString(gradeText(hero.m_fFactor));
    const int values[kRowCount] = {hero.m_iHealth,   hero.m_iAttack,  hero.m_iDefence, hero.m_iHit,
                                   hero.m_iCritical, hero.m_iCounter, hero.m_iDodge};
    for (int r = 0; r < kRowCount; ++r) m_valueLabels[r]->setString(std::to_string(values[r]));
}

// --- buttons

void CHero_PowerUpMenu::powerUp() {
    const int index = m_list.selected();
    if (!m_bReady || index < 0 || index >= static_cast<int>(m_heroes.size())) return;
    // Taken before the price checks, so a second press cannot start a second wash. Each way out
    // gives it back: the end of the hint, the ingot warning, a failed send, or the handling of the
    // reply.
    m_bReady = false;
    if (m_iCurrency == kKnifeCoins && g_iDaoBi < kKnifePrice) {
        // Restarts the hint from a clean state. It takes 0.15 + 0.75 + 0.25 = 1.15 s, and the
        // buttons stay blocked for that long.
        m_pKnifeHint->stopAllActions();
        m_pKnifeHint->runAction(Sequence::create(FadeIn::create(0.15f), DelayTime::create(0.75f),
                                                 FadeOut::create(0.25f),
                                                 CallFunc::create([this] { m_bReady = true; })));
        return;
    }
    if (m_iCurrency == kIngots && itempopup::warnTooFewIngots(kIngotPrice, this, this)) {
        // The screen stays usable behind the warning.
        m_bReady = true;
        return;
    }
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Sent sent;
    sent.kind = Request::Wash;
    sent.heroId = m_heroes[static_cast<size_t>(index)]->m_iHeroID;
    // When send returns false the flag is set back right here rather than left for a reply
    // handler.
    if (!m_pending.send(IntensifyHeroList::path(kWashRequest, sent.heroId, m_iCurrency), this,
                        httpresponse_selector(CHero_PowerUpMenu::onRequestCompleted), "td", sent))
        m_bReady = true;
}

void CHero_PowerUpMenu::confirm() {
    // m_bReady says the slide out is over, m_bDecision that neither save nor cancel has been
    // pressed yet. Both are needed.
    if (!m_bReady || !m_bDecision) return;
    m_bDecision = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Sent sent;
    sent.kind = Request::Save;
    // The hero of the proposal, not the selected one.
    sent.heroId = m_iProposalHero;
    if (!m_pending.send(IntensifyHeroList::path(kSaveRequest, sent.heroId), this,
                        httpresponse_selector(CHero_PowerUpMenu::onRequestCompleted), "td", sent))
        m_bDecision = true;
}

// Nothing is sent and no card is changed, so the panel needs no redraw; dropping the proposal is a
// matter of this screen alone.
void CHero_PowerUpMenu::cancle() {
    if (!m_bReady || !m_bDecision) return;
    m_bDecision = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    slideBack();
    emptyProposal();
}

// The shop opens whichever button number is passed.
void CHero_PowerUpMenu::action(int /*button*/) { itempopup::openGoldShop(); }

// --- tabs

void CHero_PowerUpMenu::switchTo(int tab) {
    if (!m_bReady) return;
    // Done before the next screen is made, so whatever that screen puts into the bin while it is
    // created is not cleared with this screen's pictures.
    RubbishBin::getInstance()->clearBin();
    // Not set back in this method: the screen is on its way out and takes no further press of its
    // buttons or tabs.
    m_bReady = false;
    m_bLeaving = true;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Layer* next = nullptr;
    if (tab == HeroTabRow::kEquipment) next = CEquipmentMenu::create();
    if (tab == HeroTabRow::kUpgrade) next = CPK_HeroUpgrade::create();
    if (tab == HeroTabRow::kTraining) next = CHero_Training::create();
    Scene* scene = Scene::create();
    // A tab matching none of the three, or a screen that could not be made, leaves next null, and
    // the new scene then starts empty.
    if (next) scene->addChild(next);
    Director::getInstance()->replaceScene(scene);
}

// --- touches

void CHero_PowerUpMenu::ccTouchesBegan(const std::vector<Touch*>& touches) {
    // The list follows the first touch of the set; further fingers are ignored, here and in the
    // two methods below.
    if (!touches.empty()) m_list.began(touches.front()->getLocation());
}

void CHero_PowerUpMenu::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (!touches.empty()) m_list.moved(touches.front()->getLocation());
}

void CHero_PowerUpMenu::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Dragged or not, the icon under the lift is selected.
    const int hit = m_list.indexAt(touches.front()->getLocation());
    // A lift beside the icons keeps the selection. Choosing another hero redraws the present
    // values but leaves an open proposal standing, still tied to m_iProposalHero.
    if (hit >= 0 && m_list.select(hit)) update_HeroInfo(hit);
}
