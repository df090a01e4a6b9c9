/*
 * Runs the screen where the player picks a leader and up to four heroes for a stage. init asks the
 * server for the owned heroes; their reply starts loading the background, and the loading callback
 * then draws the scene once. Touches move cards between the list, the slots and the leader's
 * place, and m_ids follows them, with the leader at index 0 and slot k at index k. The back button
 * sends m_ids, and the reply to that opens the stage menu.
 */
#include "game/battle/campaign/CHeroSetingScene.h"

#include <cstdio>

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/campaign/skillInfoView.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

const char* const kFont = "Arial-BoldMT";
// showRecv tells the two replies apart by these envelope ids.
constexpr int kOwnedHeroesReply = 21;
constexpr int kLineupSavedReply = 22;

const Color3B kWhite(255, 255, 255);
const Color3B kGreen(10, 240, 10);
const Color3B kRed(240, 10, 10);

// Turns coordinates of the design layout into a point in the window.
Point at(float x, float y) { return ScreenLayout::designPoint(x, y); }

std::string number(long long value) { return std::to_string(value); }

std::string formatFloat(const char* pattern, float value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, static_cast<double>(value));
    return text;
}

std::string skillIcon(long long id) { return "icon_skill_" + number(id) + ".png"; }

// Anchored at the middle of its left edge, so text of any length starts at the given position. The
// result can be null, which setText accepts.
LabelTTF* addLabel(Node* parent, const std::string& text, float size, const Point& position, int zOrder) {
    LabelTTF* label = LabelTTF::create(text, kFont, size);
    if (!label) return nullptr;
    label->setAnchorPoint(Point(0.0f, 0.5f));
    label->setPosition(position);
    parent->addChild(label, zOrder);
    return label;
}

void setText(LabelTTF* label, const std::string& text, const Color3B& colour) {
    if (!label) return;
    label->setString(text);
    label->setColor(colour);
}

// Swaps a sprite's picture; a missing one leaves it as it was.
void setPicture(Sprite* sprite, const std::string& file) {
    if (!sprite) return;
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return;
    sprite->setTexture(texture);
    // The rect follows the new texture, so a picture of another size shows whole.
    sprite->setTextureRect(Rect(Point(), texture->getContentSize()));
}

// A level or attack difference: "+%d" green, "%d" white or red.
void showDifference(LabelTTF* label, long long d) {
    // number writes the minus sign itself, so only a gain needs a sign added: 3 gives "+3" in
    // green, -2 gives "-2" in red, 0 gives "0" in white.
    setText(label, d > 0 ? "+" + number(d) : number(d), d > 0 ? kGreen : d < 0 ? kRed : kWhite);
}

}  // namespace

// --- making

Scene* CHeroSetingScene::scene() {
    Scene* scene = Scene::create();
    if (CHeroSetingScene* layer = CHeroSetingScene::create()) {
        scene->addChild(layer);
        // Registers the layer with DataModel, which the destructor undoes; a layer made through
        // create alone is not registered here.
        DataModel::getModel()->setHeroSeting(layer);
    }
    return scene;
}

CHeroSetingScene* CHeroSetingScene::create() { return createWithInit<CHeroSetingScene>(); }

CHeroSetingScene::~CHeroSetingScene() { DataModel::getModel()->clearHeroSeting(this); }

bool CHeroSetingScene::init() {
    if (!Layer::init()) return false;
    if ((m_pLoading = Sprite::create("loading.png"))) {
        m_pLoading->setPosition(ScreenLayout::windowMiddle());
        // Half a turn per second, repeated until loadingCallBack hides the sprite.
        m_pLoading->runAction(RepeatForever::create(RotateBy::create(1.0f, 180.0f)));
        addChild(m_pLoading, kTopZ);
    }
    // Nothing else is drawn until the reply to this request reaches showRecv.
    CConnectServer::sharedConnectServer()->InHeroSetTD(g_szUserID,
                                                       BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city);
    return true;
}

// --- replies and loading

void CHeroSetingScene::showRecv(const char* text) {
    Json::Value root;
    int code = 0;
    int id = 0;
    // An unreadable reply changes nothing, so the loading sprite keeps turning.
    if (!HttpPost::readEnvelope(text, root, code, id)) return;
    if (id == kOwnedHeroesReply) {
        hero_data heroes;
        // Without data the hero list stays empty and loading still goes on, so the scene appears
        // with no cards to pick.
        if (const Json::Value* data = HttpPost::dataOrLog(root, id)) heroes.decode(*data);
        m_owned = heroes.hero;
        loadingData();
        return;
    }
    if (id == kLineupSavedReply) {
        std::vector<gk_data::_class_hero>& lineup = DataModel::getModel()->stageRecord.hero;
        // Counterpart of the quartering in drawScene on the same shared record: an attack of 400
        // was shown as 100 and becomes 400 again. The back button that asks for this reply is made
        // in drawScene, so the quartering has been done by then.
        if (!lineup.empty()) lineup[0].atk *= 4;
        Director::getInstance()->replaceScene(StageMenu::scene());
        return;
    }
    log("http unexpected id: %d", id);
}

void CHeroSetingScene::loadingData() {
    // Loads the background ahead of time, so that drawScene finds it in the texture cache when it
    // creates the sprite.
    TextureCache::getInstance()->addImageAsync(kBackground, this,
                                               callfuncO_selector(CHeroSetingScene::loadingCallBack));
}

void CHeroSetingScene::loadingCallBack(Ref* /*texture*/) {
    ++m_iLoadCount;
    // Compared for equality, so the scene is drawn by exactly one callback, the one that completes
    // the count.
    if (m_iLoadCount != kLoadTotal) return;
    if (m_pLoading) m_pLoading->setVisible(false);
    drawScene();
    promptTutorial();
}

void CHeroSetingScene::promptTutorial() {
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    const auto found = tutorial->m_mapTutorial.find(DDGameTutorial::kFirstHeroSeting);
    // Goes on only when the step is listed and still pending.
    if (found == tutorial->m_mapTutorial.end() || found->second != DDGameTutorial::kFlagPending) return;
    // Players above level 2 do not see the guide, but the step is still marked as done for them
    // below.
    if (g_iPlayerLevel <= 2) {
        DDGameGuide* guide = DDGameGuide::getIntance();
        addChild(guide, DDGameGuide::kZOrder);
        guide->setPosition(Point(0.0f, 0.0f));
        guide->showDialogBox(14);
    }
    tutorial->updateTutorialDB(DDGameTutorial::kFirstHeroSeting);
    // Updated along with the database, so a second visit in the same session finds the step done.
    tutorial->m_mapTutorial[DDGameTutorial::kFirstHeroSeting] = DDGameTutorial::kFlagDone;
}

// --- drawing

void CHeroSetingScene::drawScene() {
    // The flag also guards touchEnded, which needs the nodes made below.
    if (m_bDrawn) return;
    m_bDrawn = true;
    if (Sprite* background = Sprite::create(kBackground)) {
        background->setPosition(ScreenLayout::windowMiddle());
        background->setScale(2.0f);
        ScreenLayout::halveOnSmallWindowInPixels({background});
        addChild(background, 1);
    }
    if (Sprite* frame = Sprite::create("WuJiangPeiZhi_DaDong.png")) {
        frame->setPosition(ScreenLayout::windowMiddle());
        frame->setScale(2.0f);
        ScreenLayout::halveOnSmallWindowInPixels({frame});
        addChild(frame, 5);
    }
    Menu* menu = Menu::create();
    menu->setPosition(Point(0.0f, 0.0f));
    addChild(menu, kCardZ);
    if ((m_pBack = MenuItemImage::create("X_button.png", "X_button_click.png", this,
                                         menu_selector(CHeroSetingScene::backButton)))) {
        m_pBack->setPosition(at(920.0f, 608.0f));
        ScreenLayout::halveOnSmallWindowInPixels({m_pBack});
        menu->addChild(m_pBack);
    }

    // The texts start empty and are filled by drawLeader, so the labels have to exist before it is
    // called.
    m_pLeaderName = addLabel(this, "", 22.0f, at(500.0f, 474.0f), 6);
    m_pLeaderLevel = addLabel(this, "", 20.0f, at(500.0f, 443.0f), 6);
    m_pLeaderText = addLabel(this, "", 20.0f, at(500.0f, 413.0f), 6);
    m_pLeaderAttack = addLabel(this, "", 20.0f, at(500.0f, 384.0f), 6);
    m_pLeaderSkillNames[0] = addLabel(this, "", 22.0f, at(738.0f, 384.0f), 6);
    m_pLeaderSkillNames[1] = addLabel(this, "", 22.0f, at(860.0f, 384.0f), 6);

    // The leader shows a quarter of his attack, kept so in the stage record
    // until the save's reply multiplies it again.
    std::vector<gk_data::_class_hero>& lineup = DataModel::getModel()->stageRecord.hero;
    if (lineup.empty()) {
        log("CHeroSetingScene: the stage record has no leader");
    } else {
        gk_data::_class_hero& leader = lineup[0];
        leader.atk = static_cast<long long>(static_cast<float>(leader.atk) * 0.25f);
        drawLeader(leader, kCardZ);
        // The leader's icon sets the size of the slot rectangles, so the leader must be drawn
        // before the slots are laid out. Without a leader icon, m_slotSize keeps the value it had.
        if (m_pLeader && m_pLeader->getIcon()) m_slotSize = m_pLeader->getIcon()->getContentSize();
    }

    for (int k = 1; k <= kSlotCount; ++k) {
        Slot& slot = m_slots[k - 1];
        const Point centre = slotCentre(k);
        slot.rect = Rect(centre.x - m_slotSize.width / 2.0f, centre.y - m_slotSize.height / 2.0f, m_slotSize.width,
                         m_slotSize.height);
        const Point offsets[4] = {{-36.0f, 140.0f}, {-18.0f, 108.0f}, {-18.0f, 78.0f}, {-18.0f, 48.0f}};
        for (int i = 0; i < 4; ++i)
            slot.labels[i] = addLabel(this, "", 20.0f, at(centre.x + offsets[i].x, offsets[i].y), kMovedZ);
    }
    // Starts at 1 because entry 0 is the leader. A hero's Type is the slot number plus one, so
    // Type 2 goes to slot 1 and Type 5 to slot 4; other values are logged and left out.
    for (size_t i = 1; i < lineup.size(); ++i) {
        const long long type = lineup[i].Type;
        if (type < 2 || type > kSlotCount + 1) {
            log("CHeroSetingScene: hero %lld has no slot (Type %lld)", lineup[i].ID, type);
            continue;
        }
        const int k = static_cast<int>(type) - 1;
        // The first hero to claim a slot keeps it.
        if (m_slots[k - 1].card) {
            log("CHeroSetingScene: slot %d is taken, hero %lld left out", k, lineup[i].ID);
            continue;
        }
        placeInSlot(k, lineup[i], static_cast<int>(lineup[i].ID), kCardZ);
        showSlotValues(m_slots[k - 1], &m_slots[k - 1].card->getValues());
    }

    m_pListLayer = Layer::create();
    m_pListLayer->setAnchorPoint(Point(0.0f, 0.0f));
    m_pListLayer->setPosition(Point(0.0f, 0.0f));
    addChild(m_pListLayer, 2);
    for (const hero_data::_class_hero& hero : m_owned) addListCard(hero, static_cast<int>(hero.ID), 2);
    // Lays out the new cards and leaves them all unselected.
    updateHeroList();

    drawPanel();
    if ((m_pTooltip = skillInfoView::create("icon_skill_4.png", "10", "xzx"))) {
        m_pTooltip->setPosition(at(860.0f, 270.0f));
        m_pTooltip->setVisible(false);
        addChild(m_pTooltip, kTopZ);
    }
    // Enabled last, because the touch code uses m_pListLayer without checking it.
    setTouchEnabled(true);
}

// Overwrites m_pLeader without removing an earlier card, so a caller that replaces the leader
// removes the old one first. Also puts the new leader's id into m_ids[0], which is what gets
// saved.
void CHeroSetingScene::drawLeader(const HeroRecord& record, int zOrder) {
    m_pLeader = heroAvatar::create(static_cast<int>(record.ID), record);
    if (!m_pLeader) return;
    m_pLeader->setPosition(leaderPosition());
    ScreenLayout::halveOnSmallWindowInPixels({m_pLeader});
    // The frame and highlight parts of a card are not shown in the leader's place.
    if (m_pLeader->getFrame()) m_pLeader->getFrame()->setVisible(false);
    if (m_pLeader->getHighlight()) m_pLeader->getHighlight()->setVisible(false);
    addChild(m_pLeader, zOrder);
    m_ids[0] = m_pLeader->getId();
    setText(m_pLeaderName, record.name, kWhite);
    setText(m_pLeaderLevel, number(m_pLeader->getLevel()), kWhite);
    setText(m_pLeaderText, record.elseStr1, kWhite);
    setText(m_pLeaderAttack, number(m_pLeader->getAttack()), kWhite);
    setLeaderSkills(record);
}

void CHeroSetingScene::setLeaderSkills(const HeroRecord& record) {
    const long long skills[2] = {record.s_ID_1, record.s_ID_2};
    const float x[2] = {738.0f, 860.0f};
    for (int i = 0; i < 2; ++i) {
        if (m_pLeaderSkillNames[i]) m_pLeaderSkillNames[i]->setString(skillInfoView::readSkillRow(skills[i]).name);
        // A reference, so a sprite created in the condition below lands in the member.
        Sprite*& icon = m_pLeaderSkillIcons[i];
        // The first call creates the icon and later calls only swap its picture. If creation
        // fails, setPicture ignores the null and the next call tries again.
        if (!icon && (icon = Sprite::create(skillIcon(skills[i])))) {
            icon->setPosition(at(x[i], 448.0f));
            ScreenLayout::halveOnSmallWindowInPixels({icon});
            addChild(icon, 6);
        } else {
            setPicture(icon, skillIcon(skills[i]));
        }
        // The tag carries the skill id, shifted by kSkillIconTag; updateHeroSkill subtracts the
        // shift to find the skill under a touch.
        if (icon) icon->setTag(static_cast<int>(skills[i] + kSkillIconTag));
    }
}

void CHeroSetingScene::drawPanel() {
    m_pPanel = Node::create();
    m_pPanel->setPosition(at(10.0f, 340.0f));
    m_pPanel->setVisible(false);
    addChild(m_pPanel, 10);
    if (Sprite* picture = Sprite::create("TanChuKuang_JiangLing.png")) {
        // Anchored at its top left corner on the panel's origin, so the picture hangs down from
        // there and the panel's contents have negative y values.
        picture->setAnchorPoint(Point(0.0f, 1.0f));
        picture->setPosition(Point(0.0f, 0.0f));
        picture->setScale(2.0f);
        ScreenLayout::halveOnSmallWindowInPixels({picture});
        m_pPanel->addChild(picture, 1);
    }
    if (Sprite* mark = Sprite::create("Ji.png")) {
        mark->setPosition(Point(150.0f, -24.0f));
        ScreenLayout::halveOnSmallWindowInPixels({mark});
        m_pPanel->addChild(mark, 1);
    }
    // Used when there is no leader. It must live as long as the reference below, which may refer
    // to it.
    const HeroRecord none;
    const HeroRecord& leader = m_pLeader ? static_cast<const HeroRecord&>(m_pLeader->getRecord()) : none;
    const long long skills[2] = {leader.s_ID_1, leader.s_ID_2};
    const float iconY[2] = {-112.0f, -194.0f};
    for (int i = 0; i < 2; ++i) {
        // An icon that cannot be created stays null, and updateHeroInfo then skips it.
        if ((m_pPanelSkillIcons[i] = Sprite::create(skillIcon(skills[i])))) {
            m_pPanelSkillIcons[i]->setPosition(Point(46.0f, iconY[i]));
            m_pPanelSkillIcons[i]->setScale(0.8f);
            ScreenLayout::halveOnSmallWindowInPixels({m_pPanelSkillIcons[i]});
            m_pPanel->addChild(m_pPanelSkillIcons[i], 1);
        }
    }
    m_pPanelName = addLabel(m_pPanel, leader.name, 22.0f, Point(20.0f, -28.0f), 1);
    m_pPanelLevel = addLabel(m_pPanel, number(leader.level), 22.0f, Point(170.0f, -28.0f), 1);
    if (m_pPanelLevel) m_pPanelLevel->setColor(Color3B(255, 255, 0));
    const float nameY[2] = {-98.0f, -184.0f};
    const float cooldownY[2] = {-128.0f, -216.0f};
    for (int i = 0; i < 2; ++i) {
        // Placeholder texts: touchEnded calls updateHeroInfo before it makes the panel visible.
        m_pPanelSkillNames[i] = addLabel(m_pPanel, "XXX", 22.0f, Point(96.0f, nameY[i]), 1);
        m_pPanelCooldowns[i] = addLabel(m_pPanel, "CD 10 秒", 22.0f, Point(96.0f, cooldownY[i]), 1);
        if (m_pPanelCooldowns[i]) m_pPanelCooldowns[i]->setColor(Color3B(140, 140, 140));
    }
}

// Appends a card to the end of the list. Tag and position use the size before the push, so the
// first card gets index 0. When no card can be created, the list stays as it was.
heroAvatar* CHeroSetingScene::addListCard(const HeroRecord& record, int id, int zOrder) {
    heroAvatar* card = heroAvatar::create(id, record);
    if (!card) return nullptr;
    card->setTag(kListTag + static_cast<int>(m_listCards.size()));
    card->setPosition(listPosition(static_cast<int>(m_listCards.size())));
    ScreenLayout::halveOnSmallWindowInPixels({card});
    m_pListLayer->addChild(card, zOrder);
    m_listCards.push_back(card);
    return card;
}

void CHeroSetingScene::placeInSlot(int k, const HeroRecord& record, int id, int zOrder) {
    // Slots count from 1 while m_slots starts at 0. m_ids takes k unchanged, because its index 0
    // belongs to the leader.
    Slot& slot = m_slots[k - 1];
    // Overwrites the pointer without removing an earlier card, so an occupied slot has to go
    // through emptySlot first.
    slot.card = heroAvatar::create(id, record);
    if (!slot.card) return;
    slot.card->setPosition(slotCentre(k));
    ScreenLayout::halveOnSmallWindowInPixels({slot.card});
    addChild(slot.card, zOrder);
    m_ids[k] = id;
    if (slot.labels[kSlotName]) slot.labels[kSlotName]->setString(record.name);
}

void CHeroSetingScene::emptySlot(int k) {
    Slot& slot = m_slots[k - 1];
    if (slot.card) {
        // The list card is made from the slot card's record, so this has to come before that card
        // is removed. m_ids[k] is left as it is; the caller writes the new id or 0.
        addListCard(slot.card->getRecord(), slot.card->getId(), kMovedZ);
        slot.card->removeFromParent();
        slot.card = nullptr;
    }
}

void CHeroSetingScene::showSlotValues(Slot& slot, const heroAvatar::Values* values) {
    // Null values blank the three labels. Attack is shown with two decimals, defence and hit as
    // percentages: 12.5 becomes "12.50" and "12.5%".
    setText(slot.labels[kSlotAttack], values ? formatFloat("%.2f", values->attack) : "", kWhite);
    setText(slot.labels[kSlotDefence], values ? formatFloat("%.1f%%", values->defence) : "", kWhite);
    setText(slot.labels[kSlotHit], values ? formatFloat("%.1f%%", values->hit) : "", kWhite);
}

// --- labels and the list

std::string CHeroSetingScene::differenceText(float value, bool percent) {
    // Differences within 0.1 of zero count as none, the same limits compareDifference uses for its
    // colours. 3.25 gives "+3.25", and -0.5 as a percentage gives "-0.5%", its minus coming from
    // the format.
    if (value > 0.1f) return formatFloat(percent ? "+%.1f%%" : "+%.2f", value);
    if (value < -0.1f) return formatFloat(percent ? "%.1f%%" : "%.2f", value);
    return "0%";
}

// Shows what the selected hero would change in each place, as selected minus present, so a
// positive number in green means the selected hero is stronger. The texts stay until revert writes
// the real values back.
void CHeroSetingScene::compareDifference() {
    const heroAvatar* selected = selectedCard();
    if (!selected) return;
    const hero_data::_class_hero& s = selected->getRecord();
    if (m_pLeader) {
        showDifference(m_pLeaderLevel, s.level - m_pLeader->getRecord().level);
        showDifference(m_pLeaderAttack, s.atk - m_pLeader->getRecord().atk);
    }
    const heroAvatar::Values own = heroAvatar::valuesOf(s);
    for (Slot& slot : m_slots) {
        // For an empty slot there is nothing to subtract, so the hero's full values appear as the
        // gain.
        heroAvatar::Values d = own;
        if (slot.card) {
            const heroAvatar::Values& other = slot.card->getValues();
            d.attack = selected->getValues().attack - other.attack;
            d.defence = selected->getValues().defence - other.defence;
            d.hit = selected->getValues().hit - other.hit;
        }
        const float values[3] = {d.attack, d.defence, d.hit};
        for (int i = 0; i < 3; ++i) {
            const float v = values[i];
            // Relies on the attack, defence and hit labels following each other in that order from
            // kSlotAttack. Only the first is not a percentage.
            setText(slot.labels[kSlotAttack + i], differenceText(v, i > 0),
                    v > 0.1f    ? kGreen
                    : v < -0.1f ? kRed
                                : kWhite);
        }
    }
}

// Reads the values again from the cards now in place instead of restoring saved texts, so it is
// right to call it after a card has moved. Empty slots get blank labels.
void CHeroSetingScene::revert() {
    if (m_pLeader) {
        setText(m_pLeaderLevel, number(m_pLeader->getRecord().level), kWhite);
        setText(m_pLeaderAttack, number(m_pLeader->getRecord().atk), kWhite);
    }
    for (Slot& slot : m_slots) showSlotValues(slot, slot.card ? &slot.card->getValues() : nullptr);
}

void CHeroSetingScene::updateHeroList() {
    for (size_t i = 0; i < m_listCards.size(); ++i) {
        // Closes gaps left by removed cards. The list has two columns, 88 apart, filled row by
        // row: index 0 lies at design point (88, 488), index 3 at (176, 400).
        m_listCards[i]->setPosition(listPosition(static_cast<int>(i)));
        // Only the cards' look is reset; m_iHighlighted is left to the caller.
        m_listCards[i]->onSelect(false);
    }
}

void CHeroSetingScene::updateHeroInfo(const HeroRecord& record) {
    const long long skills[2] = {record.s_ID_1, record.s_ID_2};
    for (int i = 0; i < 2; ++i) {
        // A skill without a picture keeps the icon of the hero shown before, while its name and
        // cooldown change.
        setPicture(m_pPanelSkillIcons[i], skillIcon(skills[i]));
        const skillInfoView::SkillRow row = skillInfoView::readSkillRow(skills[i]);
        if (m_pPanelSkillNames[i]) m_pPanelSkillNames[i]->setString(row.name);
        if (m_pPanelCooldowns[i]) m_pPanelCooldowns[i]->setString("CD " + row.cooldown + " 秒");
    }
    if (m_pPanelName) m_pPanelName->setString(record.name);
    if (m_pPanelLevel) m_pPanelLevel->setString(number(record.level));
}

void CHeroSetingScene::updateHeroSkill(const Point& point) {
    if (!m_pTooltip) return;
    for (int i = 0; i < 2; ++i) {
        Sprite* icon = m_pLeaderSkillIcons[i];
        // The icons are direct children of the layer, so their boxes and the point are in the same
        // coordinates.
        if (!icon || !icon->boundingBox().containsPoint(point)) continue;
        m_pTooltip->setVisible(true);
        // Only x follows the icon, with the second one's tooltip 36 further left; the height stays
        // as drawScene set it.
        m_pTooltip->setPosition(Point(icon->getPosition().x - (i == 0 ? 0.0f : 36.0f), m_pTooltip->getPosition().y));
        const skillInfoView::SkillRow row = skillInfoView::readSkillRow(icon->getTag() - kSkillIconTag);
        m_pTooltip->updateSkillInfo(row.name, row.cooldownSeconds, row.description);
        // Returns here because the line after the loop hides the tooltip, which is what a touch
        // beside both icons should do.
        return;
    }
    m_pTooltip->setVisible(false);
}

// --- touches

Point CHeroSetingScene::firstTouch(const CHeroSetingScene* layer, const std::vector<Touch*>& touches, bool& found) {
    // Only the first finger counts. When found is false, the returned point means nothing and
    // callers stop.
    found = !touches.empty() && touches.front();
    return found ? layer->convertToNodeSpace(touches.front()->getLocation()) : Point();
}

void CHeroSetingScene::ccTouchesBegan(const std::vector<Touch*>& touches) {
    bool found = false;
    const Point point = firstTouch(this, touches, found);
    if (!found) return;
    // Kept for touchEnded, which needs to know where the touch started as well as where it ended.
    m_touchBegin = point;
    updateHeroSkill(point);
}

void CHeroSetingScene::ccTouchesMoved(const std::vector<Touch*>& /*touches*/) {
    // Moving the finger hides the panel; touchEnded may show it again if the touch selects a card.
    if (m_pPanel) m_pPanel->setVisible(false);
}

void CHeroSetingScene::ccTouchesEnded(const std::vector<Touch*>& touches) {
    bool found = false;
    const Point point = firstTouch(this, touches, found);
    if (found && m_bDrawn) touchEnded(point);
}

heroAvatar* CHeroSetingScene::selectedCard() const {
    // -1 means no selection. The upper check covers an index left over from a longer list.
    if (m_iHighlighted < 0 || static_cast<size_t>(m_iHighlighted) >= m_listCards.size()) return nullptr;
    return m_listCards[m_iHighlighted];
}

void CHeroSetingScene::removeListCard(int id) {
    for (auto it = m_listCards.begin(); it != m_listCards.end(); ++it) {
        if ((*it)->getId() != id) continue;
        (*it)->removeFromParent();
        m_listCards.erase(it);
        // Must leave at once, since erase invalidates the iterator. Only the first card with the
        // id goes.
        return;
    }
}

void CHeroSetingScene::touchEnded(const Point& end) {
    // The cards sit on the list layer, so its vertical offset is taken off before the point is
    // compared with their rectangles.
    const Point begin(m_touchBegin.x, m_touchBegin.y - m_pListLayer->getPosition().y);
    for (size_t i = 0; i < m_listCards.size(); ++i) {
        heroAvatar* card = m_listCards[i];
        if (!card->iconRect().containsPoint(begin)) continue;
        m_iHitIndex = static_cast<int>(i);
        // Touching the highlighted card again cancels the selection: the real values come back and
        // the panel closes.
        if (m_iHitIndex == m_iHighlighted) {
            revert();
            if (m_pPanel) m_pPanel->setVisible(false);
            card->onSelect(false);
            m_iHighlighted = -1;
            m_bSelecting = false;
        } else {
            m_bSelecting = true;
            // The order matters: selectedCard reads m_iHighlighted, so the old card is unselected
            // before the index changes, and compareDifference runs only after it points at the new
            // card.
            if (heroAvatar* previous = selectedCard()) previous->onSelect(false);
            m_iHighlighted = m_iHitIndex;
            compareDifference();
            updateHeroInfo(card->getRecord());
            if (m_pPanel) m_pPanel->setVisible(true);
            card->onSelect(true);
        }
        break;
    }

    // Also holds for a card picked in an earlier touch, so choosing a hero and choosing the place
    // can be two separate touches.
    heroAvatar* selected = m_bSelecting ? selectedCard() : nullptr;
    if (selected) {
        // The card leaves the list below, so its record is copied now.
        const hero_data::_class_hero record = selected->getRecord();
        const int id = selected->getId();
        bool moved = false;
        if (m_pLeader && m_pLeader->iconRect().containsPoint(end)) {
            DDPlayMusic::getIntance()->playMenuMusic(4);
            // The old leader returns to the list before his card is removed, as the card holds the
            // record being passed on. drawLeader then sets the new card and its id.
            addListCard(m_pLeader->getRecord(), m_pLeader->getId(), kMovedZ);
            m_pLeader->removeFromParent();
            m_pLeader = nullptr;
            drawLeader(record, kMovedZ);
            moved = true;
        } else {
            for (int k = 1; k <= kSlotCount && !moved; ++k) {
                if (!m_slots[k - 1].rect.containsPoint(m_touchBegin)) continue;
                // Sends the present hero back to the list first, since placeInSlot would overwrite
                // the pointer to his card.
                emptySlot(k);
                placeInSlot(k, record, id, kMovedZ);
                moved = true;
            }
        }
        // No place was hit: the card stays selected and waits for the next touch.
        if (!moved) return;
        // The placed hero leaves the list only now. A hero he replaced is already at its end, and
        // updateHeroList moves the cards up to fill the gap.
        removeListCard(id);
        m_bSelecting = false;
        updateHeroList();
        if (m_pPanel) m_pPanel->setVisible(false);
        // Called after the move, so the labels show the values of the newly placed hero and the
        // differences disappear.
        revert();
        m_iHighlighted = -1;
        return;
    }
    if (m_bSelecting) return;

    // The block above returns in both cases, so no card is selected here. A touch ending on a
    // filled slot sends its hero back to the list.
    for (int k = 1; k <= kSlotCount; ++k) {
        Slot& slot = m_slots[k - 1];
        if (!slot.card || !slot.rect.containsPoint(end)) continue;
        emptySlot(k);
        // revert blanks the value labels of an empty slot but not the name, so all labels are
        // cleared here.
        for (LabelTTF* label : slot.labels)
            if (label) label->setString("");
        // 0 is what gets saved for an empty slot.
        m_ids[k] = 0;
        updateHeroList();
        revert();
        return;
    }
}

// --- saving

void CHeroSetingScene::backButton(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // Sends the leader's id and then those of slots 1 to 4. The scene stays open until the reply
    // with kLineupSavedReply arrives.
    CConnectServer::sharedConnectServer()->InSaveHeroSetTD(
        g_szUserID, BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city, m_ids[0], m_ids[1], m_ids[2],
        m_ids[3], m_ids[4]);
}

// --- tables

Point CHeroSetingScene::listPosition(int i) { return at(88.0f + 88.0f * (i % 2), 488.0f - 88.0f * (i / 2)); }

Point CHeroSetingScene::slotCentre(int k) {
    static const float kX[kSlotCount] = {350.0f, 520.0f, 692.0f, 862.0f};
    // Slots run from 1 to kSlotCount; other numbers give the default point instead of reading
    // outside the table.
    if (k < 1 || k > kSlotCount) return Point();
    return at(kX[k - 1], 200.0f);
}

Point CHeroSetingScene::leaderPosition() { return at(356.0f, 428.0f); }

// Counts from 1: n = 1 is the leader and n = 2 to 5 are slots 1 to 4. Out of range gives 0, the
// same as an emptied slot.
int CHeroSetingScene::getLineupId(int n) const { return n >= 1 && n <= 5 ? m_ids[n - 1] : 0; }

// Null can mean an empty slot as well as a number out of range.
heroAvatar* CHeroSetingScene::getSlotCard(int k) const {
    return k >= 1 && k <= kSlotCount ? m_slots[k - 1].card : nullptr;
}

Rect CHeroSetingScene::getSlotRect(int k) const { return k >= 1 && k <= kSlotCount ? m_slots[k - 1].rect : Rect(); }

// Only k is checked; label indexes the array directly and must be one of the slot's labels.
LabelTTF* CHeroSetingScene::getSlotLabel(int k, SlotLabel label) const {
    return k >= 1 && k <= kSlotCount ? m_slots[k - 1].labels[label] : nullptr;
}

// i counts from 1 here and in the getters below, so 2 reads array index 1. Null is also returned
// when the label could not be created.
LabelTTF* CHeroSetingScene::getLeaderSkillName(int i) const {
    return i >= 1 && i <= 2 ? m_pLeaderSkillNames[i - 1] : nullptr;
}

Sprite* CHeroSetingScene::getLeaderSkillIcon(int i) const {
    return i >= 1 && i <= 2 ? m_pLeaderSkillIcons[i - 1] : nullptr;
}

LabelTTF* CHeroSetingScene::getPanelSkillName(int i) const {
    return i >= 1 && i <= 2 ? m_pPanelSkillNames[i - 1] : nullptr;
}

LabelTTF* CHeroSetingScene::getPanelCooldown(int i) const {
    return i >= 1 && i <= 2 ? m_pPanelCooldowns[i - 1] : nullptr;
}

Sprite* CHeroSetingScene::getPanelSkillIcon(int i) const {
    return i >= 1 && i <= 2 ? m_pPanelSkillIcons[i - 1] : nullptr;
}
