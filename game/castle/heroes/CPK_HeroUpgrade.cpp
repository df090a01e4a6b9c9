/*
 * Runs the hero level-up screen, where experience from a shared pool is spent on the selected
 * hero. After init a scheduled call asks for the hero list, its reply triggers the pool request,
 * and the pool reply selects the first hero and opens the screen for input. A press on the button
 * is judged locally by decide, sent to the server, and applied to the hero and pool when the reply
 * comes. m_bReady is the lock shared by loading, level-up and tab switching, and m_bLeaving makes
 * replies that arrive after a switch go unused.
 */
#include "game/castle/heroes/CPK_HeroUpgrade.h"

#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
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
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ProgressTo.h"
#include "game/castle/heroes/CHero.h"
#include "game/castle/heroes/CHero_Training.h"
#include "game/castle/heroes/CSkill.h"
#include "game/castle/heroes/CSkillInformation.h"
#include "game/castle/heroes/HeroScreenParts.h"
#include "game/castle/heroes/Hero_ExpUpView.h"
#include "game/castle/heroes/IntensifyHeroList.h"
#include "game/castle/hub/BasicUILayout.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/core/stores/SqlQuery.h"
#include "game/items/equipment/CEquipmentMenu.h"
#include "game/items/model/ItemArt.h"
#include "game/items/model/ItemDatabase.h"
#include "game/items/model/ItemString.h"
#include "game/items/popups/PopupSupport.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/widgets/HeroTabRow.h"

using namespace engine;

namespace {

// Drawing order: captions lie above the background art at 0, the menus above the captions, and the
// tooltip and loading text above everything else placed here.
constexpr int kCaptionZ = 15;
constexpr int kMenuZ = 20;
constexpr int kTopZ = 50;
const Color3B kCaptionColor(0, 216, 255);
// The positions serve touches too: ccTouchesEnded tests the bounding boxes of the icons placed
// here.
const Point kSkillAt[2] = {Point(702, 494), Point(804, 494)};
constexpr const char* kPoolRequest = "/?ct=info&ac=experience&usersn=%s";
constexpr const char* kLevelUpRequest = "/?ct=edit&ac=upgrade&usersn=%s&id=%d";

struct Place {
    const char* caption;
    Point captionAt;
    Point valueAt;
};

// In the order of CPK_HeroUpgrade::Label.
const Place kValuePlaces[CPK_HeroUpgrade::kValueCount] = {
    {"气血", Point(340, 371), Point(440, 371)}, {"攻击", Point(340, 341), Point(440, 341)},
    {"防御", Point(340, 311), Point(440, 311)}, {"命中", Point(340, 281), Point(440, 281)},
    {"暴击", Point(480, 371), Point(580, 371)}, {"反击", Point(480, 341), Point(580, 341)},
    {"闪避", Point(480, 311), Point(580, 311)},
};
// The order must match the out array of derivedValues, because updateHero writes result i into
// label i.
const Place kDerivedPlaces[3] = {
    {"攻击强度", Point(716, 371), Point(810, 371)},
    {"攻击范围", Point(716, 341), Point(810, 341)},
    {"攻击频率", Point(716, 311), Point(810, 311)},
};

// Never returns null: when the art cannot be loaded, an empty sprite takes its place, so buildView
// can set anchors, scale and opacity without checks.
Sprite* addArt(Node* parent, const char* name, const Point& at, int z) {
    Sprite* sprite = itemart::sprite(name);
    if (!sprite) sprite = Sprite::create();
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

// The pattern must hold exactly one floating-point conversion. Text beyond 63 characters is cut
// off by snprintf instead of overrunning the buffer.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string number(int value) { return std::to_string(value); }

// Percentage of the bar; nothing is divided by a maximum of 0 or less.
float barPercent(float pool, float maximum) { return maximum > 0.0f ? pool / maximum * 100.0f : 0.0f; }

}  // namespace

// --- making

CPK_HeroUpgrade* CPK_HeroUpgrade::create() { return createWithInit<CPK_HeroUpgrade>(); }

// The scene is returned even when the layer could not be created; it is then simply empty.
Scene* CPK_HeroUpgrade::scene() {
    Scene* scene = Scene::create();
    if (CPK_HeroUpgrade* layer = create()) scene->addChild(layer);
    return scene;
}

CPK_HeroUpgrade::~CPK_HeroUpgrade() {
    // The list was given the heroes' icons by addEntry, so it lets go of them before the heroes
    // themselves are destroyed.
    m_list.clear();
    m_heroes.clear();
    itemdb::close(&m_db);
}

bool CPK_HeroUpgrade::init() {
    if (!Layer::init()) return false;
    // addEntry tests m_db before each query, so a database that did not open costs the skill texts
    // but not the screen.
    itemdb::open(&m_db);
    buildView();
    m_pTooltip = CSkillInformation::createInfomation();
    if (m_pTooltip) addChild(m_pTooltip, kTopZ);
    m_pLoading = LabelTTF::create("Loading...", "Arial-BoldMT", 20);
    m_pLoading->setPosition(Point(480, 360));
    addChild(m_pLoading, kTopZ);
    // The first request waits for the scheduler instead of going out from init, so the layer is
    // completely built before any reply can touch its labels.
    scheduleOnce(schedule_selector(CPK_HeroUpgrade::GetData), 0.0f);
    return true;
}

void CPK_HeroUpgrade::update(float /*dt*/) {}

void CPK_HeroUpgrade::buildView() {
    for (const char* name : {"JiangLing_ShengJi_bj.jpg", "JiangLing_ShengJi_DaDong.png"}) {
        Sprite* art = addArt(this, name, Point(0, 0), 0);
        art->setAnchorPoint(Point(0, 0));
        // Multiplies the current scale instead of setting 2, so a scale the sprite already carries
        // is kept. With the anchor at the lower left corner the art grows up and to the right from
        // the origin.
        art->setScale(art->getScale() * 2.0f);
    }
    m_pTabRow =
        HeroTabRow::create(HeroTabRow::kUpgrade, "tag_ShengJi_click.png", Point(202, 606),
                           HeroTabRow::tabsForLevel(g_iPlayerLevel), [this](HeroTabRow::Tab tab) { switchTo(tab); });
    if (m_pTabRow) addChild(m_pTabRow, kMenuZ);

    const std::string up = "upgrade_button.png";
    const std::string down = "upgrade_button_click.png";
    // Both button textures are registered with the bin, which switchTo clears when the screen is
    // left.
    RubbishBin::getInstance()->addTexturePathToBin(up);
    RubbishBin::getInstance()->addTexturePathToBin(down);
    if (MenuItemImage* button = MenuItemImage::create(up, down, [this](Ref*) { upgrade(); })) {
        button->setPosition(Point(590, 140));
        itemart::fitWindow(button);
        Menu* menu = Menu::create();
        // A menu does not start at the origin by default; moving it there lets the button's
        // position be read as layer coordinates.
        menu->setPosition(Point(0, 0));
        menu->addChild(button);
        addChild(menu, kMenuZ);
    }

    m_pStrip = BasicUILayout::create();
    if (m_pStrip) {
        m_pStrip->setPosition(Point(0, 0));
        addChild(m_pStrip, kMenuZ);
        m_pStrip->unlockingGameMenu(g_iPlayerLevel);
    }

    m_pPortrait = addArt(this, "DaoJuKuang.png", Point(355, 490), 5);
    for (int n = 0; n < 2; ++n) m_skillIcons[n] = addArt(this, "icon_skill_1.png", kSkillAt[n], 5);
    m_list.attach(this, Point(960, 960));

    auto caption = [&](const char* text, const Point& at) {
        heroscreen::addLabel(this, text, at, kCaptionZ)->setColor(kCaptionColor);
    };
    caption("姓名", Point(448, 520));
    caption("等级", Point(448, 490));
    caption("类型", Point(448, 462));
    m_pName = heroscreen::addLabel(this, "", Point(560, 520), kCaptionZ);
    m_pLevel = heroscreen::addLabel(this, "", Point(560, 490), kCaptionZ);
    m_pType = heroscreen::addLabel(this, "", Point(560, 462), kCaptionZ);
    for (int i = 0; i < kValueCount; ++i) {
        caption(kValuePlaces[i].caption, kValuePlaces[i].captionAt);
        m_valueLabels[i] = heroscreen::addLabel(this, "", kValuePlaces[i].valueAt, kCaptionZ);
    }
    for (int i = 0; i < 3; ++i) {
        caption(kDerivedPlaces[i].caption, kDerivedPlaces[i].captionAt);
        m_derivedLabels[i] = heroscreen::addLabel(this, "", kDerivedPlaces[i].valueAt, kMenuZ);
    }

    Sprite* barArt = itemart::sprite("ExpPool.png");
    m_pBar = ProgressTimer::create(barArt ? barArt : Sprite::create());
    m_pBar->setType(ProgressTimer::Type::Bar);
    // The midpoint at the left edge and a change rate of 1 across and 0 upwards make the bar fill
    // from left to right at full height.
    m_pBar->setMidpoint(Point(0, 0.5f));
    m_pBar->setBarChangeRate(Point(1, 0));
    m_pBar->setAnchorPoint(Point(0, 0.5f));
    m_pBar->setPosition(Point(390, 236));
    m_pBar->setPercentage(0);
    addChild(m_pBar, kCaptionZ);
    // Right-aligned in a box 90 wide centred on x 540, this text ends at 585. The maximum is
    // left-aligned in a box 180 wide centred on 683 and starts at 593, so the two read as one
    // "pool / maximum" whatever their lengths.
    m_pPoolLabel = LabelTTF::create("", "Arial-BoldMT", 20, Size(90, 24), TextHAlignment::RIGHT);
    m_pPoolLabel->setPosition(Point(540, 236));
    addChild(m_pPoolLabel, 16);
    m_pMaxLabel = LabelTTF::create("", "Arial-BoldMT", 20, Size(180, 24), TextHAlignment::LEFT);
    m_pMaxLabel->setPosition(Point(683, 236));
    addChild(m_pMaxLabel, 16);
    m_pNeedLabel = heroscreen::addLabel(this, "", Point(640, 206), 16);
    // Anchored at its left edge so that a longer number grows to the right and its start stays in
    // place.
    m_pNeedLabel->setAnchorPoint(Point(0, 0.5f));
    m_pNeedLabel->setColor(Color3B(250, 250, 10));

    m_pEffect = addArt(this, "texiao.png", Point(356, 490), 17);
    // The effect and the hint stay in the scene fully transparent and are only faded in and out by
    // onLevelUp and upgrade, so nothing has to be created or removed for each use.
    m_pEffect->setOpacity(0);
    m_pHint = addArt(this, "TiShi_JingYan.png", Point(590, 200), 17);
    m_pHint->setOpacity(0);
}

// --- requests and replies

void CPK_HeroUpgrade::GetData(float /*dt*/) {
    // Removing the label from its parent can destroy it, so the pointer is cleared at once and a
    // second call skips this block.
    if (m_pLoading) {
        m_pLoading->removeFromParentAndCleanup(true);
        m_pLoading = nullptr;
    }
    sendInfo(Request::HeroList, 0);
}

void CPK_HeroUpgrade::sendInfo(Request kind, int retries) {
    Sent sent;
    sent.kind = kind;
    sent.retries = retries;
    // Anything other than HeroList selects the pool path, so this method is for the two
    // information requests only. Level-ups are sent by upgrade, which also has to supply the hero
    // id.
    const char* format = kind == Request::HeroList ? IntensifyHeroList::kRequest : kPoolRequest;
    m_pending.send(IntensifyHeroList::path(format), this, httpresponse_selector(CPK_HeroUpgrade::onRequestCompleted),
                   "td", sent);
}

void CPK_HeroUpgrade::retryInfo(const Sent& sent) {
    // A screen that has left asks no more.
    if (!isRunning()) return;
    // The count travels inside the Sent record, so the list and the pool each have their own
    // number of attempts, and the same kind of request is repeated with the count one higher.
    if (heroscreen::mayRetry(sent.retries, kInfoRetries, "CPK_HeroUpgrade: no answer to the hero info"))
        sendInfo(sent.kind, sent.retries + 1);
}

void CPK_HeroUpgrade::onRequestCompleted(Node* /*node*/, HttpResponse* response) {
    Sent sent;
    // The pending record is taken before the leaving check, so that a reply is matched with its
    // request even when its content is no longer wanted.
    const bool known = m_pending.take(response, sent);
    if (m_bLeaving) return;
    const char* text = HttpPost::getResponseString(response);
    Json::Value root;
    int code = 0;
    int id = 0;
    if (!text || !HttpPost::readEnvelope(text, root, code, id)) {
        if (!known) return;
        // A lost level-up is not repeated, because without an answer it is unknown whether the
        // server carried it out, and a second request might spend experience twice. It only
        // unlocks the screen; list and pool requests change nothing and can be asked again.
        if (sent.kind == Request::LevelUp) {
            log("CPK_HeroUpgrade: the level-up of hero %d got no answer", sent.heroId);
            m_bReady = true;
        } else {
            retryInfo(sent);
        }
        return;
    }
    // This has to come before the general test for codes other than 200, which would hand the
    // level cap to processError instead of showing its own message. The reply id is compared too,
    // so the same code on another reply is treated as an ordinary error.
    if (code == kLevelCapCode && id == kLevelUpReply) {
        itempopup::showMessage(kCapText);
        m_bReady = true;
        return;
    }
    if (code != 200) {
        HttpPost::processError(id, code);
        // Only a failed level-up gives the lock back. A list or pool error leaves it closed, since
        // the screen has no complete data to work with.
        if (known && sent.kind == Request::LevelUp) m_bReady = true;
        return;
    }
    switch (id) {
    case IntensifyHeroList::kReplyId:
        if (const Json::Value* data = HttpPost::dataOrLog(root, id)) onHeroList(*data);
        // The pool is requested only after the list has been handled, because onPool selects the
        // first hero and fills the panel from it. It is requested even when the list reply held no
        // data, so the pool display still gets its values.
        sendInfo(Request::Pool, 0);
        break;
    case kPoolReply:
        if (const Json::Value* data = HttpPost::dataOrLog(root, id)) onPool(*data);
        break;
    case kLevelUpReply:
        // The reply text does not name the hero; that comes from the Sent record. Without a
        // matching record there is nothing to apply the values to.
        if (!known || sent.kind != Request::LevelUp) {
            log("CPK_HeroUpgrade: level-up reply for no request of this screen");
            break;
        }
        onLevelUp(root, sent);
        break;
    default: log("http unexpected id: %d", id); break;
    }
}

void CPK_HeroUpgrade::onHeroList(const Json::Value& data) {
    // The list and m_heroes are emptied and refilled together, because one index is used for both:
    // row i of the list shows m_heroes[i].
    m_list.clear();
    m_heroes.clear();
    for (const IntensifyHero& record : IntensifyHeroList::read(data)) addEntry(record);
}

void CPK_HeroUpgrade::addEntry(const IntensifyHero& record) {
    auto entry = std::make_unique<HeroGrade_Structrue>();
    entry->m_pHero = new CHero();
    entry->m_pHero->Create(record.id, record.kind, record.level, record.type, record.health, record.attack,
                           record.defence, record.hit, 0, 0, record.dodge, 0.0f);
    entry->m_iNeedExp = record.nextExp;
    // Pointers to the two member pointers let one loop fill both skills.
    CSkill** skills[2] = {&entry->m_pSkill1, &entry->m_pSkill2};
    for (int n = 0; n < 2; ++n) {
        CSkill* skill = new CSkill();
        SqlRows rows;
        if (m_db &&
            SqlQuery::select(m_db, "SELECT t_skill.* FROM t_skill WHERE ID=?", {record.skills[n]}, rows) == SQLITE_OK &&
            !rows.empty()) {
            skill->Create(record.skills[n], rows.text(0, 4), rows.text(0, 3), rows.text(0, 0),
                          ItemString::toInt(rows.text(0, 5)));
        } else {
            log("CPK_HeroUpgrade: no skill %d in t_skill", record.skills[n]);
            // A skill missing from the table still becomes an object, with its id and empty texts,
            // so a hero added here always has both skill pointers set.
            skill->Create(record.skills[n], "", "", "", 0);
        }
        *skills[n] = skill;
    }
    // Must come before the move on the next line, which leaves entry null.
    m_list.add(entry->m_pHero->m_pIcon);
    m_heroes.push_back(std::move(entry));
}

void CPK_HeroUpgrade::onPool(const Json::Value& data) {
    int pool = 0;
    int maximum = 0;
    // A missing or unreadable field leaves its value at 0. With a maximum of 0 barPercent returns
    // 0 and the bar stays empty.
    if (const Json::Value* value = JsonField::member(data, "exp")) HttpPost::readNumber(*value, pool);
    if (const Json::Value* value = JsonField::member(data, "max_exp")) HttpPost::readNumber(*value, maximum);
    m_fPool = static_cast<float>(pool);
    m_fMaxExp = static_cast<float>(maximum);
    setPoolDisplay(0.0f);
    m_pMaxLabel->setString(format("/ %.f", m_fMaxExp));
    if (!m_heroes.empty() && m_list.select(0)) updateHero(0);
    // Loading ends here: until now m_bReady kept the button and the tabs from acting, and touches
    // were not yet enabled.
    m_bReady = true;
    setTouchEnabled(true);
    if (heroscreen::tutorialPending(DDGameTutorial::kHeroUpgrade)) {
        // New players up to level 2 are shown the guide; for a higher level the pending tutorial
        // is marked done without being shown.
        if (g_iPlayerLevel <= 2) {
            heroscreen::showGuide(this, 8);
        } else {
            markUpgradeTutorialDone();
        }
    }
}

void CPK_HeroUpgrade::setPoolDisplay(float barSeconds) {
    m_pPoolLabel->setString(format("%.f", m_fPool));
    const float percent = barPercent(m_fPool, m_fMaxExp);
    // A bar animation still running from an earlier call would go on overwriting the percentage,
    // so it is stopped before the new value is set or animated to. A pool of 250 with a maximum of
    // 1000 gives 25 percent.
    m_pBar->stopAllActions();
    if (barSeconds > 0.0f) {
        m_pBar->runAction(ProgressTo::create(barSeconds, percent));
    } else {
        m_pBar->setPercentage(percent);
    }
}

void CPK_HeroUpgrade::onLevelUp(const Json::Value& root, const Sent& sent) {
    // The hero the request went for, whichever is selected now.
    const int index = indexOfHero(sent.heroId);
    std::string text;
    const Json::Value* data = JsonField::member(root, "data");
    // The data must be present and readable as one text, and the hero must still be in the list.
    // Otherwise nothing is changed, and the screen is unlocked here because the closing animation
    // will not run.
    if (index < 0 || !data || !JsonField::read(*data, text)) {
        log("CPK_HeroUpgrade: level-up reply for hero %d not applied", sent.heroId);
        m_bReady = true;
        return;
    }
    HeroGrade_Structrue& entry = *m_heroes[static_cast<size_t>(index)];
    // Level, attack, defence, health, hit, dodge, next level's experience.
    int values[7] = {};
    int count = 0;
    size_t start = 0;
    // Splits the text at commas and stops after seven values or at the last field.
    // "5,120,80,900,40,30,600" gives level 5, attack 120, defence 80, health 900, hit 40, dodge 30
    // and 600 for the next level. Fields after the seventh are ignored.
    while (count < 7) {
        const size_t comma = text.find(',', start);
        values[count++] =
            ItemString::toInt(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The whole text is read before the hero is touched, so a short reply such as "5,120,80" is
    // rejected at three values and cannot leave the hero half updated.
    if (count < 7) {
        log("CPK_HeroUpgrade: short level-up reply \"%s\" not applied", text.c_str());
        m_bReady = true;
        return;
    }
    DDPlayMusic::getIntance()->playMenuMusic(7);
    // Subtracts the cost of the level just bought, so it must run before m_iNeedExp is replaced by
    // the next level's cost below. The pool is reduced locally and not asked for again.
    m_fPool -= static_cast<float>(entry.m_iNeedExp);
    CHero& hero = *entry.m_pHero;
    hero.m_iLevel = values[0];
    // The argument order differs from the reply: health comes first here but fourth in the text.
    // Critical, counter and the factor are not part of the reply and are passed back unchanged.
    hero.UpdateInfo(values[3], values[1], values[2], values[4], hero.m_iCritical, hero.m_iCounter, values[5],
                    hero.m_fFactor);
    entry.m_iNeedExp = values[6];
    m_iUpgradedHero = sent.heroId;
    // The panel shows the selected hero, who may no longer be the upgraded one, so it is redrawn
    // from the selection and not from index.
    if (m_list.selected() >= 0) updateHero(m_list.selected());
    setPoolDisplay(1.0f);
    m_pEffect->stopAllActions();
    // m_bReady stays false until the callback at the end, about 0.6 seconds later (0.15 + 0.2 +
    // 0.25), so no second level-up or tab switch can start during the effect.
    m_pEffect->runAction(Sequence::create(FadeIn::create(0.15f), DelayTime::create(0.2f), FadeOut::create(0.25f),
                                          CallFunc::create([this] { upgradeComplete(); })));
}

int CPK_HeroUpgrade::indexOfHero(int heroId) const {
    for (size_t i = 0; i < m_heroes.size(); ++i)
        if (m_heroes[i]->m_pHero->m_iHeroID == heroId) return static_cast<int>(i);
    // Callers must test for -1 before indexing, as the hero may not be in the present list.
    return -1;
}

void CPK_HeroUpgrade::markUpgradeTutorialDone() {
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    // The flag is put in the map before updateTutorialDB is called, since that call receives only
    // the key and not the new value.
    tutorial->m_mapTutorial[DDGameTutorial::kHeroUpgrade] = DDGameTutorial::kFlagDone;
    tutorial->updateTutorialDB(DDGameTutorial::kHeroUpgrade);
}

// --- the panel

void CPK_HeroUpgrade::derivedValues(const CHero& hero, float out[3]) {
    // An attack of 500 gives 400, shown as "+400.00".
    out[0] = static_cast<float>(hero.m_iAttack) * 0.8f;
    // Each value is a float before it is added, so no sum overflows.
    const float health = static_cast<float>(hero.m_iHealth);
    const float defence = static_cast<float>(hero.m_iDefence);
    const float dodge = static_cast<float>(hero.m_iDodge);
    const float hit = static_cast<float>(hero.m_iHit);
    // Health and defence adding up to 3136 give 0.1, plus the base of 0.24 makes 0.34, shown as
    // "+34.0%". With both at 0 the result is still 24 percent.
    out[1] = ((health + defence) / 31360.0f + 0.24f) * 100.0f;
    // Dodge and hit adding up to 1800 give 0.1, plus the base of 0.1 makes 0.2, shown as "+20.0%".
    out[2] = static_cast<float>((static_cast<double>((dodge + hit) / 18000.0f) + 0.1) * 100.0);
}

LabelTTF* CPK_HeroUpgrade::getValueLabel(int label) const {
    return label >= 0 && label < kValueCount ? m_valueLabels[label] : nullptr;
}

void CPK_HeroUpgrade::updateHero(int index) {
    if (index < 0 || index >= static_cast<int>(m_heroes.size())) return;
    const HeroGrade_Structrue& entry = *m_heroes[static_cast<size_t>(index)];
    const CHero& hero = *entry.m_pHero;
    // A hero without an icon texture leaves the portrait as it was.
    if (hero.m_pIcon && hero.m_pIcon->getTexture()) m_pPortrait->setTexture(hero.m_pIcon->getTexture());
    m_pName->setString(hero.m_sName);
    m_pType->setString(hero.m_sType);
    m_pLevel->setString(number(hero.m_iLevel));
    // The order must follow the Label enum, and with it kValuePlaces, because value i goes into
    // label i beside caption i.
    const int values[kValueCount] = {hero.m_iHealth,   hero.m_iAttack,  hero.m_iDefence, hero.m_iHit,
                                     hero.m_iCritical, hero.m_iCounter, hero.m_iDodge};
    for (int i = 0; i < kValueCount; ++i) m_valueLabels[i]->setString(number(values[i]));
    m_pNeedLabel->setString(number(entry.m_iNeedExp));
    float derived[3];
    derivedValues(hero, derived);
    m_derivedLabels[0]->setString(format("+%.2f", derived[0]));
    m_derivedLabels[1]->setString(format("+%.1f%%", derived[1]));
    m_derivedLabels[2]->setString(format("+%.1f%%", derived[2]));
    const CSkill* skills[2] = {entry.m_pSkill1, entry.m_pSkill2};
    // A skill without an icon shows none, not the one of the hero before.
    for (int n = 0; n < 2; ++n)
        if (skills[n]) m_skillIcons[n]->setTexture(skills[n]->m_pIcon);
}

// --- level-up

CPK_HeroUpgrade::Decision CPK_HeroUpgrade::decide(float pool, float needed, int heroLevel, int lordLevel) {
    // A hero already at kTopLevel fails this test however large the pool is, and then ends in
    // Nothing, or in PoolShort if the pool is also too small.
    if (pool > needed && heroLevel <= kTopLevel - 1) {
        // The hero may not pass three times the player's level: at player level 10 a hero at 29
        // can be raised, while one at 30 gets LordCap. Player level 1 or below has no such limit.
        // The factor 3LL makes the product 64 bits wide, so it cannot overflow.
        if (lordLevel <= 1 || heroLevel < 3LL * lordLevel) return Decision::Send;
        return Decision::LordCap;
    }
    if (pool < needed) return Decision::PoolShort;
    return Decision::Nothing;
}

void CPK_HeroUpgrade::upgrade() {
    if (!m_bReady) return;
    // Taken before anything else so that a second press has no effect. Each path below must give
    // the lock back, except a request that was sent, where the reply does it.
    m_bReady = false;
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const int index = m_list.selected();
    if (index < 0 || index >= static_cast<int>(m_heroes.size())) {
        m_bReady = true;
        return;
    }
    const HeroGrade_Structrue& entry = *m_heroes[static_cast<size_t>(index)];
    const CHero& hero = *entry.m_pHero;
    switch (decide(m_fPool, static_cast<float>(entry.m_iNeedExp), hero.m_iLevel, g_iPlayerLevel)) {
    case Decision::Send: {
        Sent sent;
        sent.kind = Request::LevelUp;
        sent.heroId = hero.m_iHeroID;
        // If the request could not be sent, no reply will come to unlock the screen, so it is
        // unlocked here.
        if (!m_pending.send(IntensifyHeroList::path(kLevelUpRequest, hero.m_iHeroID), this,
                            httpresponse_selector(CPK_HeroUpgrade::onRequestCompleted), "td", sent))
            m_bReady = true;
        break;
    }
    case Decision::LordCap:
        itempopup::showMessage(kCapText);
        markUpgradeTutorialDone();
        m_bReady = true;
        break;
    case Decision::PoolShort:
        // Repeated presses restart the hint instead of stacking fades on one another. It lasts
        // about 1.4 seconds, and the button can be used again at once.
        m_pHint->stopAllActions();
        m_pHint->runAction(Sequence::create(FadeIn::create(0.15f), DelayTime::create(1.0f), FadeOut::create(0.25f)));
        m_bReady = true;
        break;
    case Decision::Nothing: m_bReady = true; break;
    }
}

void CPK_HeroUpgrade::upgradeComplete() {
    m_bReady = true;
    if (g_iPlayerLevel > 3) return;
    // The hero is looked up by the id kept in onLevelUp, because the player may have selected
    // another one while the effect was running.
    const int index = indexOfHero(m_iUpgradedHero);
    if (index < 0) return;
    const int level = m_heroes[static_cast<size_t>(index)]->m_pHero->m_iLevel;
    if ((level == 2 || level == 3) && heroscreen::tutorialPending(DDGameTutorial::kHeroUpgrade)) {
        // Level 2 shows guide 29 and level 3 shows guide 30.
        heroscreen::showGuide(this, 27 + level);
    } else if (level >= 4) {
        heroscreen::showGuide(this, 39);
        markUpgradeTutorialDone();
    }
}

// --- tabs

void CPK_HeroUpgrade::switchTo(int tab) {
    // No switch happens while the screen is loading or a level-up is under way, since m_bReady is
    // false during both. It is cleared below as well, so a second tap cannot replace the scene
    // twice.
    if (!m_bReady) return;
    RubbishBin::getInstance()->clearBin();
    m_bReady = false;
    // Requests may still be open when the scene is replaced; this flag makes onRequestCompleted
    // drop their replies.
    m_bLeaving = true;
    Layer* next = nullptr;
    if (tab == HeroTabRow::kEquipment) {
        next = CEquipmentMenu::create();
    } else {
        DDPlayMusic::getIntance()->playMenuMusic(4);
        if (tab == HeroTabRow::kExperience) next = Hero_ExpUpView::create();
        if (tab == HeroTabRow::kTraining) next = CHero_Training::create();
    }
    Scene* scene = Scene::create();
    if (next) scene->addChild(next);
    Director::getInstance()->replaceScene(scene);
}

// Like the two methods after it, this goes through switchTo and so is refused under the same
// conditions as a tap on a tab.
void CPK_HeroUpgrade::transToEquipmentMenu() { switchTo(HeroTabRow::kEquipment); }

void CPK_HeroUpgrade::transToPowerUpMenu() { switchTo(HeroTabRow::kExperience); }

void CPK_HeroUpgrade::transToTrainingMenu() { switchTo(HeroTabRow::kTraining); }

// --- touches

void CPK_HeroUpgrade::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_list.began(touches.front()->getLocation());
    // Any new touch hides the skill tooltip; ccTouchesEnded shows it again if the touch ends on a
    // skill icon.
    if (m_pTooltip) m_pTooltip->clear();
}

void CPK_HeroUpgrade::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_list.moved(touches.front()->getLocation());
}

void CPK_HeroUpgrade::ccTouchesEnded(const std::vector<Touch*>& touches) {
    // A touch that dragged the list is not a tap, so it neither selects a hero nor opens a
    // tooltip.
    if (touches.empty() || m_list.dragState() != HeroColumnList::kNoDrag) return;
    const Point point = touches.front()->getLocation();
    const int hit = m_list.indexAt(point);
    // Tapping the hero already selected does nothing, and the panel is refilled only if the list
    // accepts the new selection.
    if (hit >= 0 && hit != m_list.selected() && m_list.select(hit)) updateHero(hit);
    // Read again after the possible change above, so the tooltip describes the skills of the hero
    // now shown.
    const int index = m_list.selected();
    if (index < 0 || index >= static_cast<int>(m_heroes.size()) || !m_pTooltip) return;
    const HeroGrade_Structrue& entry = *m_heroes[static_cast<size_t>(index)];
    const CSkill* skills[2] = {entry.m_pSkill1, entry.m_pSkill2};
    for (int n = 0; n < 2; ++n) {
        if (!skills[n] || !m_skillIcons[n]->boundingBox().containsPoint(point)) continue;
        m_pTooltip->updateInfomation(skills[n]->m_sName, skills[n]->m_iCooldown, skills[n]->m_sDescription);
        const Point at = m_skillIcons[n]->getPosition();
        // The first tooltip is placed at its icon's x of 702, the second at 804 less the tooltip's
        // width, so it extends to the left and not further towards the right edge. Both are
        // lowered by the tooltip's height.
        m_pTooltip->setPosition(
            Point(n == 0 ? at.x : at.x - CSkillInformation::kWidth, at.y - CSkillInformation::kHeight));
        return;
    }
}
