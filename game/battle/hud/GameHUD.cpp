/*
 * Draws the controls laid over a running battle and turns touches on its skill icons into casts.
 * sharedHUD() makes the object, initGameHUD() fills it once with children, and updateHUD(),
 * initSymbol() and updateSymbol() refresh the counters and the strip from the battle's records. A
 * cast runs through ccTouchesBegan (choose), ccTouchesMoved (aim) and ccTouchesEnded (arm, then
 * fire), which share m_selectedTag, m_previousTag and m_aimArmed; firing starts a scheduled
 * cooldown on that button. Buttons are numbered from 1, while their records and slots count from
 * 0. Pause and speed act on the shared Director and its Scheduler, so onExit() has to put both
 * back.
 */
#include "game/battle/hud/GameHUD.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TMXLayer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ProgressTimer.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/hud/SetingLayerTD.h"
#include "game/battle/hud/symbolSprite.h"
#include "game/battle/map/GameMap.h"
#include "game/battle/result/COverScene.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/skills/Skill.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

GameHUD* GameHUD::s_instance = nullptr;

namespace {

constexpr const char* kFont = "Arial-BoldMT";
constexpr int kMenuZ = 3;
constexpr int kLabelZ = 1;
constexpr int kWaveLabelZ = 2;
constexpr int kSymbolZ = 2;
constexpr int kEmblemZ = 6;
constexpr int kIconZ = 3;
constexpr int kTimerZ = 4;
constexpr int kMarkerZ = 3;
constexpr int kAimZ = 1;
constexpr int kSkillLayerZ = 2;
constexpr float kDesignIconX = 916.0f;
constexpr float kDesignIconY[GameHUD::kButtonCount] = {320.0f, 200.0f, 80.0f};
constexpr float kFlashTime = 0.15f;
constexpr float kFirstSymbolX = 324.0f;
// The fifth slot of the strip: 324 - 4 * 140 = -236. It has to follow any change of kFirstSymbolX,
// kSymbolStep or kMaxSymbols, or a new symbol lands out of line with the others.
constexpr float kNewSymbolX = -236.0f;
constexpr float kSymbolY = 40.0f;
// Skills with these two ids get no range circle in aimAt(); the reticle still tells whether the
// target is accepted.
constexpr int kWholeMapSkillA = 16;
constexpr int kWholeMapSkillB = 20;
// The skill with this id passes the road test anywhere, both while aiming and when it is fired.
constexpr int kAnywhereSkill = 8;
// The aim circle's size: its scale for a range of 16 pixels.
constexpr float kRangeUnit = 16.0f;

Point at(float x, float y) { return ScreenLayout::designPoint(x, y); }

// The frame of that name, or an empty sprite (logged) so the HUD still works.
Sprite* frameOrEmpty(const char* name) {
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return Sprite::createWithSpriteFrameName(name);
    log("GameHUD: no frame %s", name);
    return Sprite::create();
}

// A missing frame leaves the sprite with the picture it had.
void setFrame(Sprite* sprite, const char* name) {
    if (!sprite) return;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        sprite->setDisplayFrame(frame);
}

// Null when the tag is absent or belongs to a node of another type, so callers test the result
// before they write to it.
LabelTTF* label(GameHUD* hud, int tag) { return dynamic_cast<LabelTTF*>(hud->getChildByTag(tag)); }

// Depth-first search of the whole subtree, since a guide can hang under any node of the scene. A
// null node counts as "none", which covers a director without a running scene.
bool findGuide(const Node* node) {
    if (!node) return false;
    if (dynamic_cast<const DDGameGuide*>(node)) return true;
    for (const Node* child : node->getChildren())
        if (findGuide(child)) return true;
    return false;
}

}  // namespace

// --- life

GameHUD* GameHUD::sharedHUD() {
    // The new object's first reference belongs to s_instance and is given back in closedHUD().
    // init() only prepares the layer: no label or button exists until initGameHUD() is called.
    if (!s_instance) {
        s_instance = new GameHUD();
        s_instance->init();
    }
    return s_instance;
}

void GameHUD::closedHUD() {
    GameHUD* hud = s_instance;
    // The pointer is cleared before the teardown, so a second closedHUD() finds nothing to release
    // and the reference is dropped once.
    s_instance = nullptr;
    if (!hud) return;
    DataModel::getModel()->clearHUD(hud);
    // A scene that is going (the battle's own, as it releases its layers)
    // lets go of the HUD itself.
    if (hud->getParent() && hud->getParent()->isRunning()) hud->removeFromParentAndCleanup(true);
    // Drops only the singleton's reference. A parent that still holds the HUD keeps it alive until
    // it lets go, so this need not be where the destructor runs.
    hud->release();
}

GameHUD::~GameHUD() {
    // By now s_instance may already be null or point at the HUD of a newer battle; the comparison
    // keeps an old HUD's late death from wiping the newer pointer.
    if (s_instance == this) s_instance = nullptr;
    DataModel::getModel()->clearHUD(this);
}

void GameHUD::onEnter() {
    Layer::onEnter();
    // The flag pairs one registration with one removal, even when the layer enters and leaves a
    // scene several times.
    if (!m_relayRegistered) {
        Director::getInstance()->getTouchDispatcher()->addStandardDelegate(&m_moveRelay, 0);
        m_relayRegistered = true;
    }
}

void GameHUD::onExit() {
    Director* director = Director::getInstance();
    // The relay is a member of this object and points back at it, so the dispatcher must forget it
    // before the HUD goes; otherwise the next move would reach a dead object.
    if (m_relayRegistered) {
        director->getTouchDispatcher()->removeDelegate(&m_moveRelay);
        m_relayRegistered = false;
    }
    // Leaving the battle leaves no fast-forward and no pause behind, whoever
    // still holds the HUD.
    director->getScheduler()->setTimeScale(1.0f);
    director->resume();
    Layer::onExit();
}

// Moves arrive here for any touch, whether or not it began on an icon; the HUD's handler drops
// them while no skill is selected.
void GameHUD::MoveRelay::ccTouchesMoved(const std::vector<Touch*>& touches) { m_hud->ccTouchesMoved(touches); }

// --- building

void GameHUD::initGameHUD() {
    // A second build would add the same children again under the same tags, and getChildByTag()
    // could then no longer tell the live label from the stale one.
    if (m_built) {
        log("GameHUD::initGameHUD: already built");
        return;
    }
    m_skillSource = 1;
    for (int n = 1; n <= kButtonCount; ++n) unschedule(tickOf(n));

    MenuItemImage* fastOff = MenuItemImage::create("fastForward_1.png", "fastForward_1.png");
    MenuItemImage* fastOn = MenuItemImage::create("fastForward_2.png", "fastForward_2.png");
    m_fastToggle = MenuItemToggle::createWithTarget(this, menu_selector(GameHUD::fastForwardGame), fastOff, fastOn);
    MenuItemImage* running = MenuItemImage::create("Pause.png", "Pause.png");
    MenuItemImage* paused = MenuItemImage::create("Pause_click.png", "Pause_click.png");
    m_pauseToggle = MenuItemToggle::createWithTarget(this, menu_selector(GameHUD::SwitchPauseResume), running, paused);
    m_settingsButton =
        MenuItemImage::create("Seting.png", "Seting_click.png", this, menu_selector(GameHUD::gameSetting));
    // Items that could not be created are left out, so the menu is built from the remaining ones
    // and a missing picture costs only its own button.
    std::vector<MenuItem*> items;
    if (m_fastToggle) {
        m_fastToggle->setPosition(at(764.0f, 594.0f));
        items.push_back(m_fastToggle);
    }
    if (m_pauseToggle) {
        m_pauseToggle->setPosition(at(840.0f, 594.0f));
        items.push_back(m_pauseToggle);
    }
    if (m_settingsButton) {
        m_settingsButton->setPosition(at(916.0f, 594.0f));
        items.push_back(m_settingsButton);
    }
    ScreenLayout::halveOnSmallWindowInPixels({m_fastToggle, m_pauseToggle, m_settingsButton});
    m_menu = Menu::createWithArray(items);
    if (m_menu) {
        m_menu->setPosition(Point(0.0f, 0.0f));
        addChild(m_menu, kMenuZ);
    }
    initUI();
    m_built = true;
}

void GameHUD::initUI() {
    // Without stage data the labels show the values of a default record. `none` is declared in the
    // function's scope because `stage` may point at it until the last label is made.
    const m_baseData* stage = BaseAttributes::sharedBaseAttributes()->getBaseData();
    const m_baseData none;
    if (!stage) stage = &none;

    // With `corner` set, the position means the picture's lower left corner instead of its middle.
    // The cast on the null return gives both returns the same type, which the lambda's deduced
    // return type requires.
    auto picture = [this](const char* name, const Point& where, int z, bool corner) {
        Sprite* sprite = Sprite::create(name);
        if (!sprite) return static_cast<Sprite*>(nullptr);
        if (corner) sprite->setAnchorPoint(Point(0.0f, 0.0f));
        sprite->setPosition(where);
        ScreenLayout::halveOnSmallWindowInPixels({sprite});
        addChild(sprite, z);
        return sprite;
    };
    picture("Display.png", at(178.0f, 606.0f), 1, false);
    picture("ProgressBar.png", at(30.0f, 10.0f), 1, true);
    picture("YuanKuang.png", at(290.0f, 8.0f), 3, true);
    picture("Quan_Jian.png", at(50.0f, 46.0f), kEmblemZ, false);
    // Starts as a small placeholder frame over the emblem; updateSymbol() plays the flash
    // animation on it.
    m_emblemFlash = frameOrEmpty("null_8X8.png");
    m_emblemFlash->setPosition(at(50.0f, 46.0f));
    ScreenLayout::halveOnSmallWindowInPixels({m_emblemFlash});
    addChild(m_emblemFlash, kEmblemZ, kEmblemFlashTag);

    // Anchored at the lower left, so a number that gains digits grows to the right and keeps its
    // left edge.
    auto text = [this](const std::string& value, float size, const Point& where, int z, int tag) {
        LabelTTF* made = LabelTTF::create(value, kFont, size);
        made->setAnchorPoint(Point(0.0f, 0.0f));
        made->setPosition(where);
        addChild(made, z, tag);
    };
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d", stage->health);
    text(buffer, 34.0f, at(60.0f, 583.0f), kLabelZ, kHealthLabelTag);
    std::snprintf(buffer, sizeof buffer, "%d", stage->money);
    text(buffer, 34.0f, at(210.0f, 583.0f), kLabelZ, kMoneyLabelTag);
    std::snprintf(buffer, sizeof buffer, "%d/%d", stage->currentWave, stage->waveCount);
    text(buffer, 28.0f, at(360.0f, 20.0f), kWaveLabelZ, kWaveLabelTag);

    // Icons, timers and marker live on their own layer, found again by its tag. Touch points must
    // therefore be converted to this layer's space before they are compared with an icon's box.
    Layer* skillLayer = Layer::create();
    skillLayer->setPosition(Point(0.0f, 0.0f));
    addChild(skillLayer, kSkillLayerZ, kSkillLayerTag);
    buildSkillButtons(skillLayer);

    m_aimCircle = frameOrEmpty("GongJiRange.png");
    ScreenLayout::halveOnSmallWindowInPixels({m_aimCircle});
    // A picture narrower than two tiles would give a divisor of 0.
    const float pixels = m_aimCircle->getContentSize().width * Director::getInstance()->getContentScaleFactor();
    // 0.03125 * 0.5 is 1/64, so the divisor is the picture's width in units of 64 pixels, rounded
    // down. A picture 320 pixels wide at scale 1 gives 5 and a unit scale of 0.2; a skill range of
    // 80 then gives 0.2 * 80 / 16 = 1, the full picture.
    const int divisor = std::max(1, static_cast<int>(pixels * 0.03125f * 0.5f));
    // The scale is read after the small-window adjustment above, so whatever that did to the
    // circle carries over into each later aim scale.
    m_unitScale = static_cast<double>(m_aimCircle->getScale()) / divisor;
    // The circle is kept out of sight by its position, not by its visibility: aimAt() only moves
    // and scales it and would not show a hidden one.
    m_aimCircle->setPosition(Point(20000.0f, 16000.0f));
    addChild(m_aimCircle, kAimZ, kAimTag);
    m_aimReticle = frameOrEmpty("MiaoZhunKuang_Off.png");
    ScreenLayout::halveOnSmallWindowInPixels({m_aimReticle});
    m_aimReticle->setVisible(false);
    // Circle and reticle share one tag, so a lookup by tag cannot tell them apart; the code
    // reaches them through the member pointers.
    addChild(m_aimReticle, kAimZ, kAimTag);
}

void GameHUD::buildSkillButtons(Node* skillLayer) {
    const std::vector<gk_data::_class_Skill>& records = DataModel::getModel()->stageRecord.Skill;
    for (int n = 1; n <= kButtonCount; ++n) {
        SkillButton& slot = m_buttons[static_cast<size_t>(n - 1)];
        // The slot is emptied first. Each `continue` that follows then leaves null pointers, which
        // the touch code reads as a button that cannot be chosen.
        slot = SkillButton();
        if (static_cast<size_t>(n) > records.size()) continue;
        const long long id = records[static_cast<size_t>(n - 1)].ID;
        if (id < Skill::kFirstId || id > Skill::kLastId) {
            log("GameHUD: no button for skill id %lld", id);
            continue;
        }
        const Point where = at(kDesignIconX, kDesignIconY[n - 1]);
        char name[64];
        std::snprintf(name, sizeof name, "icon_skill_%lld.png", id);
        slot.icon = Sprite::create(name);
        if (!slot.icon) {
            log("GameHUD: no icon %s", name);
            continue;
        }
        slot.icon->setPosition(where);
        skillLayer->addChild(slot.icon, kIconZ, kFirstIconTag + n - 1);

        Sprite* shade = Sprite::create("CD.png");
        // The timer lies above the icon and shows the share of the cooldown still to run: 0 means
        // idle, and cooldownTick() sets it to 100 less the progress. Without the shade picture an
        // empty sprite keeps the percentage usable, which isTouchToSkill() depends on.
        slot.timer = ProgressTimer::create(shade ? shade : Sprite::create());
        if (slot.timer) {
            slot.timer->setType(ProgressTimer::Type::Radial);
            slot.timer->setReverseDirection(true);
            slot.timer->setPercentage(0.0f);
            slot.timer->setPosition(where);
            skillLayer->addChild(slot.timer, kTimerZ, kFirstTimerTag + n - 1);
        }
        slot.flash = Sprite::create("LengQueWan.png");
        if (slot.flash) {
            // Fully transparent until a cooldown ends; cooldownTick() then fades it in and out
            // again.
            slot.flash->setOpacity(0);
            slot.flash->setPosition(where);
            skillLayer->addChild(slot.flash, kTimerZ);
        }
        ScreenLayout::halveOnSmallWindowInPixels({slot.icon, slot.timer, slot.flash});
    }
    // One marker serves the three buttons and is moved to the chosen icon. It turns without end,
    // 45 degrees in 0.25 s or a full turn in 2 s, and is shown and hidden by visibility alone, so
    // its action is started just once.
    m_marker = Sprite::create("SkillCircle.png");
    if (!m_marker) m_marker = Sprite::create();
    m_marker->setVisible(false);
    ScreenLayout::halveOnSmallWindowInPixels({m_marker});
    m_marker->runAction(RepeatForever::create(RotateBy::create(0.25f, 45.0f)));
    skillLayer->addChild(m_marker, kMarkerZ);
}

// --- counters and the wave strip

void GameHUD::updateHUD(m_baseData* record) {
    if (!record) {
        log("GameHUD::updateHUD: no record");
        return;
    }
    char buffer[64];
    // Each label is looked up and tested separately, so a record that arrives before initGameHUD()
    // changes nothing and does no harm.
    if (LabelTTF* health = label(this, kHealthLabelTag)) {
        std::snprintf(buffer, sizeof buffer, "%d", record->health);
        health->setString(buffer);
    }
    if (LabelTTF* money = label(this, kMoneyLabelTag)) {
        std::snprintf(buffer, sizeof buffer, "%d", record->money);
        money->setString(buffer);
    }
    if (LabelTTF* wave = label(this, kWaveLabelTag)) {
        std::snprintf(buffer, sizeof buffer, "%d/%d", record->currentWave, record->waveCount);
        wave->setString(buffer);
    }
}

// Builds the strip picture for a wave counted from 0, or returns null when the setup has no such
// wave. The result has no parent yet; the caller places it and adds it.
symbolSprite* GameHUD::makeSymbol(int wave) const {
    const std::vector<game_data::_class_wave>& waves = DataModel::getModel()->battleSetup.wave;
    if (wave < 0 || static_cast<size_t>(wave) >= waves.size()) {
        log("GameHUD: no wave %d for the strip", wave);
        return nullptr;
    }
    std::vector<std::string> names;
    for (const auto& group : waves[static_cast<size_t>(wave)].enem) {
        // A group is shown by its first id alone: 12 gives "enemy_12.png", while an id of 1000 or
        // more gives the common "BOSS.png". A group without ids adds no picture.
        if (group.ID.empty()) continue;
        const long long id = group.ID.front();
        char name[64];
        if (id >= 1000)
            std::snprintf(name, sizeof name, "BOSS.png");
        else
            std::snprintf(name, sizeof name, "enemy_%lld.png", id);
        names.emplace_back(name);
    }
    return symbolSprite::symbolSpriteWithType(names);
}

// m_symbols holds plain pointers that stay good only while the symbols are children of the HUD, so
// the list is emptied together with the removal.
void GameHUD::removeSymbols() {
    for (symbolSprite* symbol : m_symbols) symbol->removeFromParentAndCleanup(true);
    m_symbols.clear();
}

void GameHUD::initSymbol(m_baseData record) {
    removeSymbols();
    // Kept for updateSymbol(), which receives only the wave number and needs the total to know
    // when no further symbol is due.
    m_waveCount = record.waveCount;
    const int count = std::min(kMaxSymbols, record.waveCount);
    for (int i = 0; i < count; ++i) {
        symbolSprite* symbol = makeSymbol(i);
        if (!symbol) continue;
        // The first wave stands rightmost and later ones follow to the left: x = 324, 184, 44,
        // -96, -236. A wave that cannot be made leaves its place empty, since the position comes
        // from i and not from the list's size.
        symbol->setPosition(at(kFirstSymbolX - kSymbolStep * static_cast<float>(i), kSymbolY));
        addChild(symbol, kSymbolZ);
        m_symbols.push_back(symbol);
    }
}

void GameHUD::updateSymbol(int wave) {
    // The emblem flashes on each call, also when the strip below stays as it is.
    if (m_emblemFlash) {
        if (Animation* flash = cAnimationStall::instance()->createAnimate("GuangAnim"))
            m_emblemFlash->runAction(Animate::create(flash));
    }
    const int n = m_waveCount;
    // In a battle of fewer than five waves the strip does not move before wave 2. An empty strip
    // ends here as well, because front() needs an element.
    if (!(wave >= 2 || n >= 5) || m_symbols.empty()) return;
    symbolSprite* oldest = m_symbols.front();
    // Taken out of the list before it is removed from the parent, which may free it; the slide
    // below must not meet a dead pointer.
    m_symbols.erase(m_symbols.begin());
    oldest->setVisible(false);
    oldest->removeFromParentAndCleanup(true);
    const Point step = at(kSymbolStep, 0.0f);
    for (symbolSprite* symbol : m_symbols) symbol->runAction(MoveBy::create(kSymbolMoveTime, step));
    // Decides whether another wave is left to show, and takes the one at index wave + 3. With 8
    // waves, wave 2 brings in index 5 (4 < 7) and wave 4 brings in index 7, the last; at wave 5
    // the test 7 < 7 fails and the strip only shrinks. The new symbol is put straight into the
    // fifth slot after the slide has been started, so it does not slide with the others.
    if (wave + 2 < n - 1) {
        if (symbolSprite* symbol = makeSymbol(wave + 3)) {
            symbol->setPosition(at(kNewSymbolX, kSymbolY));
            addChild(symbol, kSymbolZ);
            m_symbols.push_back(symbol);
        }
    }
}

// --- skill buttons

const std::vector<Skill*>& GameHUD::skillList() const {
    DataModel* model = DataModel::getModel();
    // Any source other than 2 means the battle's own list. The caller gets the model's list
    // itself, not a copy.
    return m_skillSource == 2 ? model->otherSkills : model->skills;
}

// With nothing selected the tag is 0, which gives 0 - 99 + 1 = -98 and so button 0;
// skillOfButton() answers that with null, and callers need no test of their own.
int GameHUD::buttonOfIconTag(int tag) {
    const int n = tag - kFirstIconTag + 1;
    return n >= 1 && n <= kButtonCount ? n : 0;
}

GameHUD::SkillButton* GameHUD::button(int n) {
    return n >= 1 && n <= kButtonCount ? &m_buttons[static_cast<size_t>(n - 1)] : nullptr;
}

const GameHUD::SkillButton* GameHUD::button(int n) const {
    return n >= 1 && n <= kButtonCount ? &m_buttons[static_cast<size_t>(n - 1)] : nullptr;
}

Sprite* GameHUD::getSkillIcon(int n) const {
    const SkillButton* slot = button(n);
    return slot ? slot->icon : nullptr;
}

ProgressTimer* GameHUD::getCooldownTimer(int n) const {
    const SkillButton* slot = button(n);
    return slot ? slot->timer : nullptr;
}

Sprite* GameHUD::getReadyFlash(int n) const {
    const SkillButton* slot = button(n);
    return slot ? slot->flash : nullptr;
}

float GameHUD::getCooldownProgress(int n) const {
    const SkillButton* slot = button(n);
    return slot ? slot->progress : 0.0f;
}

// Button n shows the stage record's skill n - 1; the battle made the skills
// of the valid records in order, so the button takes the skill of that id at
// the same count of earlier records of the id.
Skill* GameHUD::skillOfButton(int n) const {
    if (!button(n)) return nullptr;
    const std::vector<gk_data::_class_Skill>& records = DataModel::getModel()->stageRecord.Skill;
    if (static_cast<size_t>(n) > records.size()) return nullptr;
    const long long id = records[static_cast<size_t>(n - 1)].ID;
    // With records 5, 7, 5, button 3 has id 5 and one earlier record of it, so the first skill of
    // id 5 is passed over and the second returned. Without the count, buttons 1 and 3 would share
    // one skill and one cooldown flag.
    int earlier = 0;
    for (int i = 0; i < n - 1; ++i)
        if (records[static_cast<size_t>(i)].ID == id) ++earlier;
    for (Skill* skill : skillList()) {
        if (!skill || skill->getSkillId() != id) continue;
        if (earlier == 0) return skill;
        --earlier;
    }
    return nullptr;
}

bool GameHUD::isTouchToSkill(const Point& point) const {
    const Node* skillLayer = getChildByTag(kSkillLayerTag);
    if (!skillLayer) return false;
    const Point local = skillLayer->convertToNodeSpace(point);
    for (int n = 1; n <= kButtonCount; ++n) {
        const SkillButton* slot = button(n);
        // The first icon that contains the point settles the answer, also when that answer is no.
        if (!slot->icon || !slot->icon->boundingBox().containsPoint(local)) continue;
        if (!skillOfButton(n)) return false;
        // The exact comparison with 0 works because an idle timer is set to 0.0f, not counted down
        // to it. The timer also reads 0 between a cast and its first tick, so ccTouchesEnded()
        // asks the skill itself before it fires.
        return !slot->timer || slot->timer->getPercentage() == 0.0f;
    }
    return false;
}

// The fields go back together: a leftover m_previousTag would make the next tap on that icon a
// cancel instead of a choice, and a leftover m_aimArmed would let its first lift fire.
void GameHUD::cancelSelection() {
    if (m_marker) m_marker->setVisible(false);
    m_selectedTag = 0;
    m_previousTag = 0;
    m_aimArmed = false;
}

void GameHUD::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty() || !touches.front()) return;
    const Node* skillLayer = getChildByTag(kSkillLayerTag);
    if (!skillLayer) return;
    const Point local = skillLayer->convertToNodeSpace(touches.front()->getLocation());
    int touched = 0;
    for (int n = 1; n <= kButtonCount && !touched; ++n) {
        const SkillButton* slot = button(n);
        // An icon without a skill behind it is passed over, so m_selectedTag is not set to a
        // button that has nothing to fire.
        if (slot->icon && slot->icon->boundingBox().containsPoint(local) && skillOfButton(n)) touched = n;
    }
    if (!touched) return;
    const int tag = kFirstIconTag + touched - 1;
    m_selectedTag = tag;
    if (m_marker) {
        m_marker->setPosition(button(touched)->icon->getPosition());
        m_marker->setVisible(true);
    }
    // A second tap on the same icon takes the choice back. The first tap on button 1 stores 99 in
    // m_previousTag; the next one finds 99 there and clears everything, so the lift that follows
    // finds no selection and only parks the aim.
    if (tag == m_previousTag) {
        cancelSelection();
        return;
    }
    m_previousTag = tag;
    // Another icon is a new choice: its lift confirms it, it does not fire.
    m_aimArmed = false;
}

void GameHUD::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (!m_selectedTag || touches.empty() || !touches.front()) return;
    aimAt(touches.front()->getLocation());
}

void GameHUD::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (m_selectedTag && !touches.empty() && touches.front()) {
        // The first lift after a choice belongs to the tap on the icon and only arms the skill; a
        // later lift names the target. If that target is off the road, nothing is cleared and the
        // skill stays armed for another try.
        if (!m_aimArmed) {
            m_aimArmed = true;
        } else {
            const int n = buttonOfIconTag(m_selectedTag);
            Skill* skill = skillOfButton(n);
            const Point target = battlePoint(touches.front()->getLocation());
            if (!skill) {
                log("GameHUD: button %d has no skill", n);
                cancelSelection();
            } else if (isOnRoad(target) || skill->getSkillId() == kAnywhereSkill) {
                if (skill->getIsCD()) {
                    // Nothing is cast, so nothing is counted and the cooldown runs on.
                    log("GameHUD: skill %d is cooling down", skill->getSkillId());
                } else {
                    skill->fireSkillTo(target);
                    // The timer tags lie 30 below the icon tags: 99 becomes 69, the timer of
                    // button 1. This must come before cancelSelection(), which sets m_selectedTag
                    // to 0.
                    showSkillCD(m_selectedTag - 30);
                    if (GameLayer* battle = DataModel::getModel()->getBattle()) battle->countSkillUsed();
                }
                cancelSelection();
            }
        }
    }
    // Reached on each lift, fired or not, so circle and reticle never stay on the map without a
    // finger.
    parkAim(Point(100011.0f, 8000.0f));
}

Point GameHUD::battlePoint(const Point& screen) {
    GameLayer* battle = DataModel::getModel()->getBattle();
    return battle ? battle->convertToNodeSpace(screen) : screen;
}

bool GameHUD::isOnRoad(const Point& point) {
    const Size window = Director::getInstance()->getWinSize();
    if (point.x < 0.0f || point.x >= window.width || point.y < 0.0f || point.y > window.height) return false;
    GameMap* map = GameMap::_gameMap;
    if (!map || !map->getBackgroundLayer()) return false;
    const Size& size = map->getMapSize();
    // Written as a negated >= so that a NaN size fails too. A size below 1 would give the clamp
    // below an upper limit under 0.
    if (!(size.width >= 1.0f) || !(size.height >= 1.0f)) return false;
    const Point found = map->tileCoordForPosition(point * 0.5f);
    // A point at the map's edge can fall just outside the tile grid; it is pulled to the nearest
    // tile so the lookup keeps a valid index. On a map 20 tiles wide, column 20 becomes 19 and
    // column -1 becomes 0.
    const Point tile(std::min(std::max(found.x, 0.0f), size.width - 1.0f),
                     std::min(std::max(found.y, 0.0f), size.height - 1.0f));
    const ValueMap* properties = map->propertiesForGID(map->getBackgroundLayer()->tileGIDAt(tile));
    // A tile without properties, or without a "waypoint" entry, counts as no road.
    if (!properties) return false;
    const auto waypoint = properties->find("waypoint");
    return waypoint != properties->end() && waypoint->second.asInt() == 1;
}

void GameHUD::showReticle(bool on) {
    m_reticleOn = on;
    setFrame(m_aimReticle, on ? "MiaoZhunKuang_On.png" : "MiaoZhunKuang_Off.png");
}

void GameHUD::aimAt(const Point& screen) {
    // Two spaces are in play: the pictures are children of the HUD and need HUD coordinates, while
    // the road test needs the battle layer's, which differ once that layer is moved.
    const Point local = convertToNodeSpace(screen);
    if (m_aimCircle) m_aimCircle->setPosition(local);
    if (m_aimReticle) {
        m_aimReticle->setPosition(local);
        m_aimReticle->setVisible(true);
    }
    Skill* skill = skillOfButton(buttonOfIconTag(m_selectedTag));
    const int id = skill ? skill->getSkillId() : 0;
    // The same test as in ccTouchesEnded(), so the reticle promises what a lift at this spot would
    // do. The two must be changed together.
    const bool passes = isOnRoad(battlePoint(screen)) || id == kAnywhereSkill;
    showReticle(passes);
    if (!m_aimCircle) return;
    if (passes && skill && id != kWholeMapSkillA && id != kWholeMapSkillB) {
        m_aimCircle->setAnchorPoint(Point(0.5f, 0.5f));
        m_aimCircle->setScale(static_cast<float>(m_unitScale * skill->getRange() / kRangeUnit));
    } else {
        // Scale 0 hides the circle; the next accepted spot sets a full scale again, so nothing has
        // to be restored.
        m_aimCircle->setScale(0.0f);
    }
}

void GameHUD::parkAim(const Point& spot) {
    if (m_aimCircle) m_aimCircle->setPosition(spot);
    if (m_aimReticle) m_aimReticle->setVisible(false);
}

// --- cooldowns

SEL_SCHEDULE GameHUD::tickOf(int n) const {
    // The scheduler tells timers apart by their selector, so each button needs a method of its own
    // for the cooldowns to run side by side. A number other than 1 or 2 falls to the third.
    switch (n) {
    case 1: return schedule_selector(GameHUD::cd1Update);
    case 2: return schedule_selector(GameHUD::cd2Update);
    default: return schedule_selector(GameHUD::cd3Update);
    }
}

void GameHUD::showSkillCD(int timerTag) {
    const int n = timerTag - kFirstTimerTag + 1;
    SkillButton* slot = button(n);
    if (!slot || !skillOfButton(n)) {
        log("GameHUD::showSkillCD(%d): no skill there", timerTag);
        return;
    }
    // Starts the count from zero, also if the button was still cooling. The skill's own cooldown
    // flag is not touched here; this class only clears it, in cooldownTick().
    slot->cooledSeconds = 0.0;
    slot->progress = 0.0f;
    if (slot->timer) slot->timer->setPercentage(0.0f);
    schedule(tickOf(n), kCooldownTick);
}

void GameHUD::cd1Update(float dt) { cooldownTick(1, dt); }

void GameHUD::cd2Update(float dt) { cooldownTick(2, dt); }

void GameHUD::cd3Update(float dt) { cooldownTick(3, dt); }

// Stops the tick and shows the button as idle. The slot is used without a test, so n must be 1 to
// 3; the three tick methods pass constants.
void GameHUD::resetCooldown(int n) {
    SkillButton* slot = button(n);
    unschedule(tickOf(n));
    slot->cooledSeconds = 0.0;
    slot->progress = 0.0f;
    if (slot->timer) slot->timer->setPercentage(0.0f);
}

void GameHUD::cooldownTick(int n, float dt) {
    Skill* skill = skillOfButton(n);
    // A dt of about 0 is a direct call that asks for a reset, not a tick from the scheduler. The
    // reset also runs when the button has no skill, so a stale timer is cleared either way.
    if (std::fabs(dt) < 0.001f) {
        resetCooldown(n);
        if (skill) {
            skill->setIsCD(false);
            skill->setPosition(at(5110.0f, 513130.0f));
        }
        return;
    }
    // The skill can vanish while its button cools, for example when the source list changes; the
    // tick then stops itself instead of running on for nothing.
    if (!skill) {
        unschedule(tickOf(n));
        return;
    }
    SkillButton* slot = button(n);
    // 100 / SkillDC / 10 percent a tick of 0.1 s: a tick counts the game time
    // it covers, so the cooldown ends SkillDC seconds after the cast.
    slot->cooledSeconds += static_cast<double>(dt);
    const double seconds = static_cast<double>(skill->getSkillDC());
    // A duration that is zero, negative, infinite or NaN cannot be divided by sensibly, so such a
    // cooldown ends on its first tick.
    const bool timed = seconds > 0.0 && std::isfinite(seconds);
    slot->progress = timed ? static_cast<float>(100.0 * slot->cooledSeconds / seconds) : 100.0f;
    // The summed ticks can end a hair short of the duration through rounding; the small margin
    // saves a further tick.
    if (timed && slot->cooledSeconds >= seconds - 1e-4) slot->progress = 100.0f;
    if (slot->progress >= 100.0f) {
        resetCooldown(n);
        skill->setIsCD(false);
        if (slot->flash) {
            // A fade still running from an earlier cooldown would work on the same opacity, so it
            // is stopped before the new one starts.
            slot->flash->stopAllActions();
            slot->flash->runAction(Sequence::create(FadeTo::create(kFlashTime, 255), FadeTo::create(kFlashTime, 0)));
        }
        return;
    }
    // The shade shrinks as progress grows: with a 10 s cooldown, 2.5 s counted give a progress of
    // 25 and a timer at 75.
    if (slot->timer) slot->timer->setPercentage(100.0f - slot->progress);
}

// --- buttons

void GameHUD::SwitchPauseResume(Ref*) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Director* director = Director::getInstance();
    if (m_paused)
        director->resume();
    else
        director->pause();
    // The only place where m_paused changes. PauseGame() and ResumeGame() come through here too,
    // so the flag follows the pause button and not a pause made by the options.
    m_paused = !m_paused;
}

void GameHUD::fastForwardGame(Ref*) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // The speed is read from the toggle's index instead of a flag of its own, so picture and speed
    // cannot drift apart. Cooldown ticks count scaled time and run twice as fast too.
    const bool fast = m_fastToggle && m_fastToggle->getSelectedIndex() != 0;
    Director::getInstance()->getScheduler()->setTimeScale(fast ? 2.0f : 1.0f);
}

void GameHUD::gameSetting(Ref*) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // m_options keeps a closed options layer alive, so a non-null pointer does not mean it is
    // open; only the parent tells.
    if (m_options && m_options->getParent() == this) return;
    // Pauses the director but leaves m_paused false, which keeps this pause apart from one the
    // player made with the pause button.
    if (!m_paused) Director::getInstance()->pause();
    SetingLayerTD* options = SetingLayerTD::create();
    if (!options) {
        log("GameHUD: no options layer");
        return;
    }
    addChild(options, kOptionsZ);
    m_options = options;
}

void GameHUD::PauseGame() {
    if (m_paused) return;
    // Going through the toggle changes its picture together with the state. Calling
    // SwitchPauseResume() directly would leave the button showing the old state, so that is only
    // the way out when there is no toggle.
    if (m_pauseToggle)
        m_pauseToggle->activate();
    else
        SwitchPauseResume(nullptr);
}

void GameHUD::ResumeGame() {
    if (!m_paused) return;
    if (m_pauseToggle)
        m_pauseToggle->activate();
    else
        SwitchPauseResume(nullptr);
}

void GameHUD::RestartGame(Ref*) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    // The ticks are stopped before the battle is reset, so none of them works on a skill of the
    // old run.
    for (int n = 1; n <= kButtonCount; ++n) unschedule(tickOf(n));
    Director* director = Director::getInstance();
    director->getScheduler()->setTimeScale(1.0f);
    // The time scale was set directly, so the toggle has to be put back by hand; fastForwardGame()
    // would otherwise go on from an index that no longer matches the speed.
    if (m_fastToggle) m_fastToggle->setSelectedIndex(0);
    ResumeGame();
    // The options may have paused the battle without the pause button.
    director->resume();
    if (GameLayer* battle = DataModel::getModel()->getBattle()) battle->resetLayer();
    cancelSelection();
    m_outcome = kGameRunning;
}

// --- the end of a battle

void GameHUD::showGameOverScene(GAME_STATE state, GAME_STATE_STRUCT values) {
    // The result node's tag is the "already open" mark: a second end of the same battle finds it
    // and leaves the first outcome in place.
    if (getChildByTag(kResultTag)) {
        log("GameHUD: the result screen is already open");
        return;
    }
    // Stored now because gameOverPrompt() is called later without arguments and decides by this
    // field.
    m_outcome = state;
    COverScene* result = COverScene::create();
    if (!result) {
        log("GameHUD: no result screen");
        return;
    }
    result->gameOverAward(state != kGameLost, values);
    result->setScale(0.0f);
    addChild(result, kResultZ, kResultTag);
    // The end prompt comes 0.6 s later, when the pop is over (a defeat then pauses).
    result->runAction(Sequence::create(ScaleTo::create(0.4f, 1.19f), ScaleTo::create(0.2f, 1.0f),
                                       CallFunc::create(this, callfunc_selector(GameHUD::gameOverPrompt))));
}

void GameHUD::battleRestarted() {
    // Removing the result with cleanup also stops its pop, and with it the pending call to
    // gameOverPrompt(). Should that call still come, the outcome set below makes it do nothing.
    if (Node* result = getChildByTag(kResultTag)) result->removeFromParentAndCleanup(true);
    m_outcome = kGameRunning;
    cancelSelection();
    parkAim(Point(100011.0f, 8000.0f));
}

bool GameHUD::guideOnScreen() { return findGuide(Director::getInstance()->getRunningScene()); }

void GameHUD::showGuide(int dialog) {
    DDGameGuide* guide = DDGameGuide::getIntance();
    if (!guide) return;
    // The guide's layer order, 60003, puts it above the options (38001) and the result screen
    // (640).
    addChild(guide, kGuideZ);
    guide->setPosition(Point(0.0f, 0.0f));
    guide->showDialogBox(dialog);
}

void GameHUD::gameOverPrompt() {
    if (m_outcome == kGameLost) {
        // The pause waits until now because a paused director would freeze the result screen's pop
        // halfway.
        PauseGame();
        return;
    }
    if (m_outcome != kGameWon) return;
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    auto pending = [tutorial](int step) { return tutorial->m_mapTutorial[step] == DDGameTutorial::kFlagPending; };
    // Each step is written to the tutorial's database and to the map in memory; pending() reads
    // only the map, so without the second write the same step would come up again in this session.
    auto markDone = [tutorial](std::initializer_list<int> steps) {
        for (int step : steps) {
            tutorial->updateTutorialDB(step);
            tutorial->m_mapTutorial[step] = DDGameTutorial::kFlagDone;
        }
    };
    if (pending(DDGameTutorial::kWin) && g_iPlayerLevel < 3) {
        // Returning before markDone() leaves the steps pending, so a later win can still show the
        // guide.
        if (guideOnScreen()) return;
        showGuide(5);
        markDone({DDGameTutorial::kFirstTD, DDGameTutorial::kFirstBuilding, DDGameTutorial::kWin});
        return;
    }
    struct Later {
        int first, second, levelBelow;
    };
    // The pairs are tried in order and at most one is handled per win. If all are pending at level
    // 2, the first win shows dialog 5 through the branch above. A next win at level 3 meets the
    // first pair, whose limit is 3, and marks it without a dialog; the win after that, still at
    // level 3, shows dialog 16 for the second pair.
    const Later later[] = {
        {DDGameTutorial::kTowTD, DDGameTutorial::kTowWin, 3},
        {DDGameTutorial::kThirdWin, DDGameTutorial::kThirdTD, 4},
        {DDGameTutorial::kFourthWin, DDGameTutorial::kFourthTD, 4},
    };
    for (const Later& step : later) {
        if (!pending(step.first) || !pending(step.second)) continue;
        if (guideOnScreen()) return;
        // A player past the level limit gets no dialog, but the pair is still marked done, so it
        // does not hold up the pairs after it.
        if (g_iPlayerLevel < step.levelBelow) showGuide(16);
        markDone({step.second, step.first});
        return;
    }
}
