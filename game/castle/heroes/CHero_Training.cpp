/*
 * Runs the hero training screen: a currency pays for a draw, the dealt cards are shuffled face
 * down, and a touch on one reveals a reward. Control follows m_iDrawState: Reshuffle asks for a
 * draw only when idle, onDeal sets dealing, the timers FlipCard and ClearCard lead to picking, and
 * pick sends the second request and returns to idle. Replies enter through onRequestCompleted,
 * which pairs them with the Sent record of their request. That record decides which hero gains a
 * bonus and which balance is charged, even if the selection has changed since.
 */
#include "game/castle/heroes/CHero_Training.h"

#include <cstdio>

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
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/heroes/CBonusCard.h"
#include "game/castle/heroes/CHero.h"
#include "game/castle/heroes/CPK_HeroUpgrade.h"
#include "game/castle/heroes/HeroScreenParts.h"
#include "game/castle/heroes/Hero_ExpUpView.h"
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

// Drawing order from back to front: card faces at 10, their parts at 11, the value panel at 15,
// buttons at 18, and the loading text, message and hint at 50. The strip and the tab row are added
// at 20.
constexpr int kPanelZ = 15;
constexpr int kMenuZ = 18;
constexpr int kTopZ = 50;
constexpr int kFaceZ = 10;
constexpr int kPartZ = 11;
const Color3B kCaptionColor(0, 216, 255);
const Color3B kBonusColor(20, 250, 20);
const Color3B kCostColor(240, 240, 10);
// The draw request carries the hero id and the currency number. Callers of IntensifyHeroList::path
// pass just those two, so the %s is filled in there.
constexpr const char* kDrawRequest = "/?ct=info&ac=intensify_hero&usersn=%s&id=%d&type=%d";
// Carries the hero but not the card touched. The reward comes from the reply, and the touched
// position only decides where it is shown.
constexpr const char* kPickRequest = "/?ct=info&ac=intensify_ok&usersn=%s&id=%d";

// Screen positions of one value: its caption, the number 78 units to the right and the bonus 142
// units to the right. For the first entry that is x 346, 424 and 488.
struct Place {
    const char* caption;
    Point captionAt;
    Point valueAt;
    Point bonusAt;
};

// In the order of CHero_Training::Label.
const Place kPlaces[CHero_Training::kValueCount] = {
    {"气血", Point(346, 484), Point(424, 484), Point(488, 484)},
    {"攻击", Point(346, 454), Point(424, 454), Point(488, 456)},
    {"防御", Point(346, 424), Point(424, 424), Point(488, 426)},
    {"命中", Point(536, 484), Point(614, 484), Point(678, 486)},
    {"暴击", Point(536, 454), Point(614, 454), Point(678, 456)},
    {"反击", Point(536, 424), Point(614, 424), Point(678, 426)},
    {"闪避", Point(726, 484), Point(804, 484), Point(868, 486)},
};

// The pattern must hold exactly one %d. Text beyond 63 characters is cut off by snprintf instead
// of overrunning the buffer. For example, "+ %d" with 5 gives "+ 5".
std::string withNumber(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Gives 0 when the member is missing, so callers can treat an absent number as zero without a test
// of their own.
int intMember(const Json::Value& object, const char* key) {
    int value = 0;
    if (const Json::Value* member = JsonField::member(object, key)) HttpPost::readNumber(*member, value);
    return value;
}

// Gives an empty string when the member is missing.
std::string textMember(const Json::Value& object, const char* key) {
    std::string value;
    if (const Json::Value* member = JsonField::member(object, key)) JsonField::read(*member, value);
    return value;
}

// A card of the kind the reply names, built from its "Type" or "Item".
CBonusCard* makeCard(const Json::Value& entry, int kind) {
    // The caller receives the reference made by new and must release it, as clearDeal and the
    // destructor do for the cards in m_cards.
    auto* card = new CBonusCard();
    if (kind == CBonusCard::kGem) {
        card->Create(kind, intMember(entry, "Type"));
    } else if (kind == CBonusCard::kItem) {
        ItemFields fields;
        // A failed parse is logged, but the card is still created, so the number of cards does not
        // depend on item text.
        if (!ItemString::parse(textMember(entry, "Item"), ItemString::Form::Bag, fields))
            log("CHero_Training: short reward item");
        card->Create(kind, fields);
    } else {
        card->Create(kind);
    }
    return card;
}

}  // namespace

// --- making

CHero_Training* CHero_Training::create() { return createWithInit<CHero_Training>(); }

// If the layer cannot be made, the result is an empty scene and not null, so the caller can still
// switch to it.
Scene* CHero_Training::scene() {
    Scene* scene = Scene::create();
    if (CHero_Training* layer = create()) scene->addChild(layer);
    return scene;
}

CHero_Training::~CHero_Training() {
    // The column was given icons that belong to the heroes, so it is emptied before the heroes go.
    m_list.clear();
    m_heroes.clear();
    // Each card still carries the reference from its new in makeCard, and this gives it back.
    for (CBonusCard* card : m_cards) card->release();
    m_cards.clear();
    if (m_pResult) m_pResult->release();
    if (m_pBackTexture) m_pBackTexture->release();
}

bool CHero_Training::init() {
    if (!Layer::init()) return false;
    buildView();
    // Needs the labels made by buildView, so it has to come after it.
    setBalances();
    // The list is requested by a timer with no delay, after init has returned and not from within
    // it. GetData then also takes down the loading label added below.
    scheduleOnce(schedule_selector(CHero_Training::GetData), 0.0f);
    m_pLoading = LabelTTF::create("Loading...", "Arial-BoldMT", 20);
    m_pLoading->setPosition(Point(480, 360));
    addChild(m_pLoading, kTopZ);
    return true;
}

void CHero_Training::update(float /*dt*/) {}

void CHero_Training::buildView() {
    const char* art[] = {"JiangLingPeiYang_bj.jpg", "JiangLingPeiYang_DaDong.png"};
    for (int i = 0; i < 2; ++i) {
        Sprite* sprite = itemart::sprite(art[i]);
        // A missing picture is replaced by an empty sprite, so the placement below always has a
        // node to work on.
        if (!sprite) sprite = Sprite::create();
        sprite->setAnchorPoint(Point(0, 0));
        sprite->setPosition(Point(0, 0));
        // Multiplies the scale the sprite already has, so a factor set while loading is kept. A
        // sprite loaded at 0.5 ends at 1.0.
        sprite->setScale(sprite->getScale() * 2.0f);
        addChild(sprite, i == 0 ? 0 : 5);
    }
    m_pStrip = BasicUILayout::create();
    if (m_pStrip) {
        m_pStrip->setPosition(Point(0, 0));
        addChild(m_pStrip, 20);
        m_pStrip->unlockingGameMenu(g_iPlayerLevel);
    }
    // One bit per tab, at the position of its enum value. The training tab is passed separately as
    // the current one and has no bit here.
    const unsigned tabs =
        (1u << HeroTabRow::kEquipment) | (1u << HeroTabRow::kUpgrade) | (1u << HeroTabRow::kExperience);
    m_pTabRow = HeroTabRow::create(HeroTabRow::kTraining, "tag_PeiYang_click.png", Point(466, 606), tabs,
                                   [this](HeroTabRow::Tab tab) { switchTo(tab); });
    if (m_pTabRow) addChild(m_pTabRow, 20);

    m_pName = LabelTTF::create("", "Arial-BoldMT", 22, Size(160, 30), TextHAlignment::CENTER);
    m_pLevel = LabelTTF::create("", "Arial-BoldMT", 22, Size(160, 30), TextHAlignment::CENTER);
    m_pType = LabelTTF::create("", "Arial-BoldMT", 22, Size(160, 30), TextHAlignment::CENTER);
    const Point namePlaces[3] = {Point(570, 526), Point(650, 526), Point(720, 526)};
    LabelTTF* names[3] = {m_pName, m_pLevel, m_pType};
    for (int i = 0; i < 3; ++i) {
        names[i]->setPosition(namePlaces[i]);
        addChild(names[i], kPanelZ);
    }
    // One index serves caption, value and bonus. kPlaces, m_valueLabels, m_bonusLabels and the
    // arrays in updateHeroAttribute must therefore keep the same order.
    for (int i = 0; i < kValueCount; ++i) {
        heroscreen::addLabel(this, kPlaces[i].caption, kPlaces[i].captionAt, kPanelZ)->setColor(kCaptionColor);
        m_valueLabels[i] = LabelTTF::create("", "Arial-BoldMT", 20, Size(100, 24), TextHAlignment::CENTER);
        m_valueLabels[i]->setPosition(kPlaces[i].valueAt);
        addChild(m_valueLabels[i], kPanelZ);
        m_bonusLabels[i] = heroscreen::addLabel(this, "", kPlaces[i].bonusAt, kPanelZ);
        m_bonusLabels[i]->setColor(kBonusColor);
    }

    heroscreen::addLabel(this, "消耗", Point(352, 191), kPanelZ);
    heroscreen::addLabel(this, "消耗", Point(352, 141), kPanelZ);
    heroscreen::addLabel(this, withNumber("%d声威", kPrice), Point(430, 191), kPanelZ)->setColor(kCostColor);
    heroscreen::addLabel(this, withNumber("%d元宝", kPrice), Point(430, 141), kPanelZ)->setColor(kCostColor);
    heroscreen::addLabel(this, "当前声威", Point(548, 191), kPanelZ);
    heroscreen::addLabel(this, "当前元宝", Point(548, 141), kPanelZ);
    m_pPrestige = heroscreen::addLabel(this, "", Point(630, 191), kPanelZ);
    m_pIngots = heroscreen::addLabel(this, "", Point(630, 141), kPanelZ);

    Menu* boxes = Menu::create();
    boxes->setPosition(Point(0, 0));
    // Index 0 is prestige and index 1 is ingots, in m_toggles as well. SelectGold and getToggle
    // depend on that order.
    const int tags[2] = {kTagPrestige, kTagIngots};
    const Point boxAt[2] = {Point(302, 194), Point(302, 143)};
    RubbishBin::getInstance()->addTexturePathToBin("GouXuan.png");
    RubbishBin::getInstance()->addTexturePathToBin("GouXuan_click.png");
    for (int i = 0; i < 2; ++i) {
        MenuItemImage* off = MenuItemImage::create("GouXuan.png", "GouXuan.png");
        MenuItemImage* on = MenuItemImage::create("GouXuan_click.png", "GouXuan_click.png");
        // A box whose pictures fail to load is left out and its slot in m_toggles is not filled,
        // which is why SelectGold tests the slots before using them.
        if (!off || !on) continue;
        MenuItemToggle* toggle =
            MenuItemToggle::createWithCallback([this](Ref* sender) { SelectGold(sender); }, {off, on});
        toggle->setTag(tags[i]);
        toggle->setPosition(boxAt[i]);
        // Index 0 shows the empty box and index 1 the ticked one, so the prestige box starts
        // ticked.
        toggle->setSelectedIndex(i == 0 ? 1 : 0);
        itemart::fitWindow(toggle);
        boxes->addChild(toggle);
        m_toggles[i] = toggle;
    }
    addChild(boxes, kMenuZ);

    RubbishBin::getInstance()->addTexturePathToBin("PeiYangAnNiu.png");
    RubbishBin::getInstance()->addTexturePathToBin("PeiYangAnNiu_click.png");
    if (MenuItemImage* draw =
            MenuItemImage::create("PeiYangAnNiu.png", "PeiYangAnNiu_click.png", [this](Ref*) { Reshuffle(); })) {
        draw->setPosition(Point(816, 160));
        itemart::fitWindow(draw);
        Menu* menu = Menu::create();
        menu->setPosition(Point(0, 0));
        menu->addChild(draw);
        addChild(menu, kMenuZ);
    }

    m_pMessage = LabelTTF::create("", "Arial-BoldMT", 30, Size(300, 50), TextHAlignment::CENTER);
    m_pMessage->setPosition(Point(850, 200));
    // Invisible until showMessage fades it in. The hint below works the same way for Reshuffle.
    m_pMessage->setOpacity(0);
    addChild(m_pMessage, kTopZ);
    m_pHint = itemart::sprite("TiShi_ShengWei.png");
    if (!m_pHint) m_pHint = Sprite::create();
    m_pHint->setPosition(Point(606, 210));
    m_pHint->setOpacity(0);
    addChild(m_pHint, kTopZ);

    itemart::texture("Pai_2.png");
    m_pBackTexture = itemart::texture("Pai_1.png");
    // FlipCard passes this texture to every card long after loading. The extra reference keeps it
    // alive until the destructor, even if a texture cache lets go of it.
    if (m_pBackTexture) m_pBackTexture->retain();
    m_list.attach(this, Point(0, 960));
}

// Copies the two global balances into their labels. The labels do not follow the globals, so code
// that changes a balance must also rewrite its label, as onDeal does.
void CHero_Training::setBalances() {
    m_pPrestige->setString(withNumber("%d声威", g_iShengWang));
    m_pIngots->setString(withNumber("%d元宝", g_iYuanBao));
}

// Card i stands i steps from the first: card 0 at kFirstCardX, card 2 at kFirstCardX plus twice
// kCardStep. Faces, backs and the result all use this, so they line up.
Point CHero_Training::cardSlot(int i) { return Point(kFirstCardX + kCardStep * static_cast<float>(i), kCardY); }

// Takes a Label number. Anything outside 0 to kValueCount - 1 gives null instead of reading past
// the array.
LabelTTF* CHero_Training::getValueLabel(int label) const {
    return label >= 0 && label < kValueCount ? m_valueLabels[label] : nullptr;
}

LabelTTF* CHero_Training::getBonusLabel(int label) const {
    return label >= 0 && label < kValueCount ? m_bonusLabels[label] : nullptr;
}

MenuItemToggle* CHero_Training::getToggle(int tag) const {
    return tag == kTagPrestige ? m_toggles[0] : tag == kTagIngots ? m_toggles[1] : nullptr;
}

// --- requests and replies

void CHero_Training::GetData(float /*dt*/) {
    // The pointer is cleared because removal can free the label, and a second call must not touch
    // it again.
    if (m_pLoading) {
        m_pLoading->removeFromParentAndCleanup(true);
        m_pLoading = nullptr;
    }
    sendHeroList(0);
}

// The count travels with the request, so a failed reply knows how many attempts came before it.
// The first call passes 0, and each retry passes one more.
void CHero_Training::sendHeroList(int retries) {
    Sent sent;
    sent.retries = retries;
    m_pending.send(IntensifyHeroList::path(IntensifyHeroList::kRequest), this,
                   httpresponse_selector(CHero_Training::onRequestCompleted), "td", sent);
}

void CHero_Training::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    Sent sent;
    // Tells whether this reply answers a request of this screen, and fills sent with what was
    // stored when it was made.
    const bool known = m_pending.take(response, sent);
    // Once switchTo has started leaving, replies change nothing, because the screen is about to be
    // replaced.
    if (m_bLeaving) return;
    const char* text = HttpPost::getResponseString(response);
    Json::Value root;
    int code = 0;
    int id = 0;
    if (!text || !HttpPost::readEnvelope(text, root, code, id)) {
        // Only the hero list is asked for again, and only while the screen is running. A draw or a
        // pick without a readable reply is not repeated, so one press never sends a second draw by
        // itself.
        if (known && sent.kind == Request::HeroList && isRunning()) {
            if (heroscreen::mayRetry(sent.retries, kInfoRetries, "CHero_Training: no hero list"))
                sendHeroList(sent.retries + 1);
        }
        return;
    }
    // The reply was readable but reports a failure. It goes to the common error handler and is not
    // retried.
    if (code != 200) {
        HttpPost::processError(id, code);
        return;
    }
    // Can be null, so every branch below tests it before use.
    const Json::Value* data = HttpPost::dataOrLog(root, id);
    switch (id) {
    // Unlike the two replies below, a hero list is accepted without a matching request, since it
    // is not tied to a hero or a payment.
    case IntensifyHeroList::kReplyId:
        if (data) onHeroList(*data);
        break;
    case kDealReply:
    case kResultReply:
        // The id must fit the kind of request stored: a deal reply for a Deal, a result reply for
        // a Pick. Otherwise sent would hold the wrong hero or currency, and the wrong balance or
        // bonus would change.
        if (!known || sent.kind != (id == kDealReply ? Request::Deal : Request::Pick)) {
            log("CHero_Training: reply %d for no request of this screen", id);
            break;
        }
        if (!data) break;
        if (id == kDealReply) {
            onDeal(*data, sent);
        } else {
            onResult(*data, sent);
        }
        break;
    default: log("http unexpected id: %d", id); break;
    }
}

void CHero_Training::onHeroList(const Json::Value& data) {
    // Column first, then heroes, as in the destructor, because the column's icons come from the
    // heroes. Clearing both also keeps a second list reply from doubling the entries.
    m_list.clear();
    m_heroes.clear();
    for (const IntensifyHero& record : IntensifyHeroList::read(data)) {
        auto entry = std::make_unique<Hero_Attribute_Structure>();
        entry->m_pHero = new CHero();
        entry->m_pHero->Create(record.id, record.kind, record.level, record.type, record.health, record.attack,
                               record.defence, record.hit, 0, 0, record.dodge, 0.0f);
        // The trained amounts are kept beside the hero's own values and not added to them, because
        // the panel shows the two separately.
        entry->m_iAttack = record.trainedAttack;
        entry->m_iDefence = record.trainedDefence;
        entry->m_iHealth = record.trainedHealth;
        entry->m_iHit = record.trainedHit;
        entry->m_iDodge = record.trainedDodge;
        // Icon and entry are added in the same pass, so a column index is also an index into
        // m_heroes. The rest of the screen relies on this.
        m_list.add(entry->m_pHero->m_pIcon);
        m_heroes.push_back(std::move(entry));
    }
    if (m_list.select(0)) updateHeroAttribute(0);
    // From here on SelectGold accepts a change of currency, and the next line lets touches reach
    // the column and the cards.
    m_bList = true;
    setTouchEnabled(true);
    // The guide needs player level 4 or higher and a training tutorial that is still pending.
    if (g_iPlayerLevel > 3 && heroscreen::tutorialPending(DDGameTutorial::kHeroTraining))
        heroscreen::showGuide(this, 25);
}

// Looks a hero up by id, because the selection can change or the list can be rebuilt while a
// request is under way. Gives -1 if the hero is not listed.
int CHero_Training::indexOfHero(int heroId) const {
    for (size_t i = 0; i < m_heroes.size(); ++i)
        if (m_heroes[i]->m_pHero->m_iHeroID == heroId) return static_cast<int>(i);
    return -1;
}

// --- the panel

void CHero_Training::updateHeroAttribute(int index) {
    // An index outside the list leaves the panel as it was.
    if (index < 0 || index >= static_cast<int>(m_heroes.size())) return;
    const Hero_Attribute_Structure& entry = *m_heroes[static_cast<size_t>(index)];
    const CHero& hero = *entry.m_pHero;
    m_pName->setString(hero.m_sName);
    m_pLevel->setString(withNumber("%d级", hero.m_iLevel));
    m_pType->setString(hero.m_sType);
    // Both arrays follow the order of Label: health, attack, defence, hit, critical, counter,
    // dodge. A new label needs an entry in each of them at the same place.
    const int values[kValueCount] = {hero.m_iHealth,   hero.m_iAttack,  hero.m_iDefence, hero.m_iHit,
                                     hero.m_iCritical, hero.m_iCounter, hero.m_iDodge};
    // Critical and counter bonuses are not shown.
    const int bonuses[kValueCount] = {entry.m_iHealth, entry.m_iAttack, entry.m_iDefence, entry.m_iHit, 0, 0,
                                      entry.m_iDodge};
    for (int i = 0; i < kValueCount; ++i) {
        m_valueLabels[i]->setString(std::to_string(values[i]));
        m_bonusLabels[i]->setString(withNumber("+ %d", bonuses[i]));
    }
}

// --- currency and draw

void CHero_Training::SelectGold(Ref* sender) {
    // Before the list arrives a press is undone. Box i is ticked when both comparisons agree: with
    // prestige chosen, box 0 gives true == true and index 1, while box 1 gives true == false and
    // index 0.
    if (!m_bList) {
        // The box keeps the state it had.
        for (int i = 0; i < 2; ++i)
            if (m_toggles[i]) m_toggles[i]->setSelectedIndex((m_iCurrency == kPrestige) == (i == 0) ? 1 : 0);
        return;
    }
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const Node* pressed = dynamic_cast<Node*>(sender);
    // Anything other than the prestige box counts as ingots, including a sender that is not a
    // node.
    m_iCurrency = pressed && pressed->getTag() == kTagPrestige ? kPrestige : kIngots;
    // Both boxes are set outright from the currency, so exactly one is ticked. Pressing the box
    // that is already ticked leaves it ticked.
    if (m_toggles[0]) m_toggles[0]->setSelectedIndex(m_iCurrency == kPrestige ? 1 : 0);
    if (m_toggles[1]) m_toggles[1]->setSelectedIndex(m_iCurrency == kIngots ? 1 : 0);
}

void CHero_Training::Reshuffle() {
    // A draw can start only when no cards are being shuffled and none are waiting for a choice.
    if (m_iDrawState != kIdle) return;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const int index = m_list.selected();
    // Also covers an empty list, where there is no hero to train.
    if (index < 0 || index >= static_cast<int>(m_heroes.size())) return;
    if (m_iCurrency == kPrestige && g_iShengWang < kPrice) {
        // An earlier fade may still be running. Stopping it first keeps two sequences from working
        // on the same opacity. The hint then lasts 0.15 + 0.75 + 0.25 = 1.15 seconds.
        m_pHint->stopAllActions();
        m_pHint->runAction(Sequence::create(FadeIn::create(0.15f), DelayTime::create(0.75f), FadeOut::create(0.25f)));
        return;
    }
    // A true result means the warning was raised, so no request goes out. The screen passes itself
    // along to receive the answer in action().
    if (m_iCurrency == kIngots && itempopup::warnTooFewIngots(kPrice, this, this)) return;
    // Backs from the previous deal are only hidden here. clearDeal removes them when the new cards
    // arrive.
    for (Sprite* back : m_backs) back->setVisible(false);
    Sent sent;
    // Hero and currency are fixed at the moment of sending. The balance is not touched here but in
    // onDeal, so a failed draw leaves the shown amounts as they were.
    sent.kind = Request::Deal;
    sent.heroId = m_heroes[static_cast<size_t>(index)]->m_pHero->m_iHeroID;
    sent.currency = m_iCurrency;
    m_pending.send(IntensifyHeroList::path(kDrawRequest, sent.heroId, sent.currency), this,
                   httpresponse_selector(CHero_Training::onRequestCompleted), "td", sent);
}

// Called with the answer to the ingot warning from Reshuffle. The button number makes no
// difference.
void CHero_Training::action(int /*button*/) { itempopup::openGoldShop(); }

// Takes the previous deal off the screen so that onDeal starts from empty card and back lists.
void CHero_Training::clearDeal() {
    // The timers go first, so a flip left over from the old deal cannot run on the new cards.
    unschedule(schedule_selector(CHero_Training::FlipCard));
    unschedule(schedule_selector(CHero_Training::ClearCard));
    for (CBonusCard* card : m_cards) {
        // The parts come off while the card is certain to exist, since release may free it.
        card->removeParts();
        card->release();
    }
    m_cards.clear();
    // The layer owns the backs and m_backs only points to them. After removal the pointers may be
    // dead, so the list is cleared at once.
    for (Sprite* back : m_backs) back->removeFromParentAndCleanup(true);
    m_backs.clear();
    // The result card loses its picture but is kept, and onResult fills it again.
    if (m_pResult) m_pResult->removeParts();
}

void CHero_Training::onDeal(const Json::Value& data, const Sent& sent) {
    clearDeal();
    // The cards are members named "1", "2" and so on, so the member count gives the highest number
    // to look for. Data that is not an object counts as no cards.
    unsigned count = data.isObject() ? data.size() : 0;
    if (count > static_cast<unsigned>(kMaxCards)) {
        log("CHero_Training: %u cards dealt, %d shown", count, kMaxCards);
        count = kMaxCards;
    }
    for (unsigned k = 1; k <= count; ++k) {
        const Json::Value* entry = JsonField::member(data, std::to_string(k).c_str());
        if (!entry) continue;
        // The slot comes from the cards made so far, not from k. A missing number leaves no gap on
        // screen, and cards and backs keep matching indices.
        const int i = static_cast<int>(m_cards.size());
        CBonusCard* card = makeCard(*entry, intMember(*entry, "ID"));
        card->addTo(this, kFaceZ, kPartZ);
        card->setPosition(cardSlot(i));
        m_cards.push_back(card);
        Sprite* back = itemart::sprite("Pai_1.png");
        if (!back) back = Sprite::create();
        back->setPosition(cardSlot(i));
        // The back lies on the same slot as the face and stays hidden until ClearCard swaps the
        // two.
        back->setVisible(false);
        addChild(back, kFaceZ);
        m_backs.push_back(back);
    }
    scheduleOnce(schedule_selector(CHero_Training::FlipCard), kFlipDelay);
    // While dealing, Reshuffle refuses a new draw and touches do not yet choose a card.
    m_iDrawState = kDealing;
    // The currency the draw was paid with, whichever is ticked now.
    if (sent.currency == kIngots) {
        // The price is taken from the game's own copy of the balance now that the draw has
        // succeeded, and the label is rewritten to match.
        itempopup::addClamped(g_iYuanBao, -kPrice);
        m_pIngots->setString(withNumber("%d元宝", g_iYuanBao));
    } else {
        itempopup::addClamped(g_iShengWang, -kPrice);
        m_pPrestige->setString(withNumber("%d威望", g_iShengWang));
    }
}

// Turns the cards over and plays the shuffle. Every card returns to its own slot, so the movement
// is for show and the order in m_cards stays valid.
void CHero_Training::FlipCard(float /*dt*/) {
    for (size_t i = 0; i < m_cards.size(); ++i) {
        CBonusCard* card = m_cards[i];
        card->FlipDown(m_pBackTexture);
        if (!card->m_pFace) continue;
        // The cards wait 0.5 s, gather at kGatherX in 0.5 s, rest for 0.2 s and spread out again
        // in 0.5 s, 1.7 s in all.
        card->m_pFace->runAction(
            Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, Point(kGatherX, kCardY)),
                             DelayTime::create(0.2f), MoveTo::create(0.5f, cardSlot(static_cast<int>(i)))));
    }
    // ClearCard does not check whether the movement has ended. If kClearDelay were shorter than
    // those 1.7 s, the still backs would appear while faces were moving.
    scheduleOnce(schedule_selector(CHero_Training::ClearCard), kClearDelay);
}

void CHero_Training::ClearCard(float /*dt*/) {
    // The backs are plain sprites at fixed slots and serve as touch targets for pick, while the
    // moved faces are hidden.
    for (Sprite* back : m_backs) back->setVisible(true);
    for (CBonusCard* card : m_cards) card->showAll(false);
    m_iDrawState = kPicking;
    // The tutorial ends once the first shuffle is over. Its flag is set before updateTutorialDB is
    // called, so the guide does not return on the next draw.
    if (heroscreen::tutorialPending(DDGameTutorial::kHeroTraining)) {
        heroscreen::showGuide(this, 33);
        DDGameTutorial* tutorial = DDGameTutorial::getIntance();
        tutorial->m_mapTutorial[DDGameTutorial::kHeroTraining] = DDGameTutorial::kFlagDone;
        tutorial->updateTutorialDB(DDGameTutorial::kHeroTraining);
    }
}

// Finds the back under the touch and asks for the reward. A touch beside all the backs does
// nothing, and the screen keeps waiting for a choice.
void CHero_Training::pick(const Point& point) {
    for (size_t i = 0; i < m_backs.size(); ++i) {
        if (!m_backs[i]->boundingBox().containsPoint(point)) continue;
        const int index = m_list.selected();
        if (index < 0 || index >= static_cast<int>(m_heroes.size())) return;
        // Remembered only so that onResult can place the reward on the touched slot.
        m_iChosen = static_cast<int>(i);
        Sent sent;
        sent.kind = Request::Pick;
        sent.heroId = m_heroes[static_cast<size_t>(index)]->m_pHero->m_iHeroID;
        m_pending.send(IntensifyHeroList::path(kPickRequest, sent.heroId), this,
                       httpresponse_selector(CHero_Training::onRequestCompleted), "td", sent);
        // Going back to idle at once means a second touch cannot send another pick for the same
        // deal.
        m_iDrawState = kIdle;
        return;
    }
}

// Tells whether a card of this kind is among those on the table. onResult uses it to accept gem
// and item rewards.
bool CHero_Training::dealtKind(int kind) const {
    for (const CBonusCard* card : m_cards)
        if (card->m_iKind == kind) return true;
    return false;
}

void CHero_Training::onResult(const Json::Value& data, const Sent& sent) {
    // A reply without "ID" reads as kind 0, which none of the tests below accept, so it ends at
    // the log line.
    const int kind = intMember(data, "ID");
    bool built = false;
    if (kind >= 1 && kind <= 10) {
        built = true;
    } else if (kind == CBonusCard::kCharm) {
        built = true;
    } else if (kind == CBonusCard::kGem || kind == CBonusCard::kItem) {
        // Gems and items are shown only if the current deal contained that kind. Kinds 1 to 10 and
        // the charm need no such match.
        built = dealtKind(kind);
    }
    if (!built) {
        log("CHero_Training: result of kind %d shows nothing", kind);
        return;
    }
    // One result card is made on first use and then reused. Its old parts must come off before
    // Create gives it new content.
    if (!m_pResult) m_pResult = new CBonusCard();
    m_pResult->removeParts();
    if (kind == CBonusCard::kGem) {
        m_pResult->Create(kind, intMember(data, "Type"));
    } else if (kind == CBonusCard::kItem) {
        ItemFields fields;
        ItemString::parse(textMember(data, "Item"), ItemString::Form::Bag, fields);
        m_pResult->Create(kind, fields);
    } else {
        m_pResult->Create(kind);
    }
    m_pResult->addTo(this, kFaceZ, kPartZ);
    // Slot 0 is the fallback when no card has been chosen on this screen.
    m_pResult->setPosition(cardSlot(m_iChosen < 0 ? 0 : m_iChosen));
    if (m_pResult->m_pFace) m_pResult->m_pFace->setScale(m_pResult->m_pFace->getScale() * 1.2f);

    // Bonuses go to the hero the draw was for, whichever is shown now.
    const int index = indexOfHero(sent.heroId);
    Hero_Attribute_Structure* entry = index >= 0 ? m_heroes[static_cast<size_t>(index)].get() : nullptr;
    // Stays null unless the kind is 1 to 7 and the hero is listed, so one test below covers every
    // case without a bonus.
    int* bonus = nullptr;
    if (entry) {
        switch (kind) {
        case 1: bonus = &entry->m_iAttack; break;
        case 2: bonus = &entry->m_iDefence; break;
        case 3: bonus = &entry->m_iHealth; break;
        case 4: bonus = &entry->m_iCritical; break;
        case 5: bonus = &entry->m_iCounter; break;
        case 6: bonus = &entry->m_iHit; break;
        case 7: bonus = &entry->m_iDodge; break;
        default: break;
        }
    } else if (kind <= 7) {
        // Only kinds up to 7 need a hero. For higher kinds an unlisted hero does not matter and is
        // not logged.
        log("CHero_Training: bonus for hero %d, who is not listed", sent.heroId);
    }
    if (bonus) {
        itempopup::addClamped(*bonus, CBonusCard::kBonusAmount);
        // Redraws the selected hero, who may not be the one that gained. The other hero's new
        // bonus shows when that hero is selected.
        if (m_list.selected() >= 0) updateHeroAttribute(m_list.selected());
    }
    // Kinds 8 and 10 credit the player and not a hero. With kind 10, a prestige of 45 becomes 55.
    if (kind == 8) itempopup::addClamped(g_iDaoBi, 1000);
    if (kind == 10) {
        itempopup::addClamped(g_iShengWang, 10);
        m_pPrestige->setString(std::to_string(g_iShengWang));
    }
    showMessage(CBonusCard::message(kind));
}

void CHero_Training::showMessage(const std::string& text) {
    // A kind without a message leaves any text still showing undisturbed.
    if (text.empty()) return;
    m_pMessage->setString(text);
    // Stops the fade of an earlier message, which would otherwise dim the new text too early. Each
    // message lasts 0.15 + 1.5 + 0.25 = 1.9 seconds.
    m_pMessage->stopAllActions();
    m_pMessage->runAction(Sequence::create(FadeIn::create(0.15f), DelayTime::create(1.5f), FadeOut::create(0.25f)));
}

// --- tabs

void CHero_Training::switchTo(int tab) {
    // Only the first tab press counts. The flag is never set again here, because the scene is
    // replaced at the end.
    if (!m_bTabs) return;
    // Done before the next screen is created, so paths that screen may add to the bin are not part
    // of this clearing.
    RubbishBin::getInstance()->clearBin();
    m_bTabs = false;
    // Makes onRequestCompleted ignore replies that arrive from now on.
    m_bLeaving = true;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Layer* next = nullptr;
    if (tab == HeroTabRow::kEquipment) next = CEquipmentMenu::create();
    if (tab == HeroTabRow::kUpgrade) next = CPK_HeroUpgrade::create();
    if (tab == HeroTabRow::kExperience) next = Hero_ExpUpView::create();
    Scene* scene = Scene::create();
    // The scene is replaced even if no layer could be made, and then it is empty.
    if (next) scene->addChild(next);
    Director::getInstance()->replaceScene(scene);
}

// --- touches

void CHero_Training::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_list.began(touches.front()->getLocation());
}

void CHero_Training::ccTouchesMoved(const std::vector<Touch*>& touches) {
    // While a card is to be chosen, movement does not reach the column, so it cannot scroll under
    // the player's finger.
    if (touches.empty() || m_iDrawState == kPicking) return;
    m_list.moved(touches.front()->getLocation());
}

void CHero_Training::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point point = touches.front()->getLocation();
    // During picking the whole touch belongs to the cards. The column is not tested, so the
    // selected hero cannot change before a card is chosen.
    if (m_iDrawState == kPicking) {
        pick(point);
        return;
    }
    // A release that ends a drag is not a tap, so scrolling the column does not also select a
    // hero.
    if (m_list.dragState() != HeroColumnList::kNoDrag) return;
    const int hit = m_list.indexAt(point);
    // The panel is redrawn only if the touch met an icon and the column accepted it as the
    // selection.
    if (hit >= 0 && m_list.select(hit)) updateHeroAttribute(hit);
}
