#include "game/battle/skills/Skill.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/skills/skill_01.h"
#include "game/battle/skills/skill_02.h"
#include "game/battle/skills/skill_03.h"
#include "game/battle/skills/skill_04.h"
#include "game/battle/skills/skill_05.h"
#include "game/battle/skills/skill_06.h"
#include "game/battle/skills/skill_07.h"
#include "game/battle/skills/skill_10.h"
#include "game/battle/skills/skill_11.h"
#include "game/battle/skills/skill_12.h"
#include "game/battle/skills/skill_13.h"
#include "game/battle/skills/skill_14.h"
#include "game/battle/skills/skill_15.h"
#include "game/battle/skills/skill_16.h"
#include "game/battle/skills/skill_17.h"
#include "game/battle/skills/skill_18.h"
#include "game/battle/skills/skill_19.h"
#include "game/battle/skills/skill_20.h"
#include "game/battle/skills/skill_8.h"
#include "game/battle/skills/skill_9.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/battle/towers/Tower.h"
#include "game/core/app/DataModel.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

// Frames of one sequence at most; a sheet never holds more.
constexpr int kMostFrames = 999;

long long saturatedProduct(long long a, long long b) {
    long long product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? LLONG_MIN : LLONG_MAX;
}

long long saturatedSum(long long a, long long b) {
    long long sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return a > 0 ? LLONG_MAX : LLONG_MIN;
}

int clampToInt(long long value) {
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

// A rectangle of `size` placed at `at` by `anchor`.
Rect placed(const Point& at, const Size& size, const Point& anchor) {
    return Rect(at.x - size.width * anchor.x, at.y - size.height * anchor.y, size.width, size.height);
}

}  // namespace

Skill* Skill::SkillWithSkillType(const gk_data::_class_Skill& record) {
    Skill* skill = nullptr;
    switch (record.ID) {
    case 1: skill = skill_01::initSkill(record); break;
    case 2: skill = skill_02::initSkill(record); break;
    case 3: skill = skill_03::initSkill(record); break;
    case 4: skill = skill_04::initSkill(record); break;
    case 5: skill = skill_05::initSkill(record); break;
    case 6: skill = skill_06::initSkill(record); break;
    case 7: skill = skill_07::initSkill(record); break;
    case 8: skill = skill_8::initSkill(record); break;
    case 9: skill = skill_9::initSkill(record); break;
    case 10: skill = skill_10::initSkill(record); break;
    case 11: skill = skill_11::initSkill(record); break;
    case 12: skill = skill_12::initSkill(record); break;
    case 13: skill = skill_13::initSkill(record); break;
    case 14: skill = skill_14::initSkill(record); break;
    case 15: skill = skill_15::initSkill(record); break;
    case 16: skill = skill_16::initSkill(record); break;
    case 17: skill = skill_17::initSkill(record); break;
    case 18: skill = skill_18::initSkill(record); break;
    case 19: skill = skill_19::initSkill(record); break;
    case 20: skill = skill_20::initSkill(record); break;
    default: log("Skill: no skill of id %lld", record.ID); return nullptr;
    }
    if (skill) skill->setPosition(parkingSpot());
    return skill;
}

bool Skill::initWithRecord(const gk_data::_class_Skill& record, const char* assetName) {
    if (!init()) return false;
    const long long range = saturatedProduct(record.range, static_cast<long long>(kTilePixels));
    m_range = static_cast<float>(range);
    long long damage = record.ATK;
    const long long lv = BaseAttributes::sharedBaseAttributes()->getLevelRecord()->lv;
    switch (record.ID) {
    case 5:
    case 6:
    case 7:
    case 13:
    case 17: damage = saturatedProduct(record.ATK, lv); break;
    case 14: damage = saturatedSum(saturatedProduct(record.ATK, lv), 400); break;
    default: break;
    }
    m_damage = static_cast<float>(damage);
    m_delay = static_cast<float>(record.delay);
    m_skillId = clampToInt(record.ID);
    m_skillDC = static_cast<float>(record.CD);
    m_ratio = static_cast<float>(record.ratio);
    m_addHp = clampToInt(record.addHP);
    m_decelerate = 0.0f;
    m_isCD = false;
    m_assetName = assetName ? assetName : "";
    return true;
}

Skill::~Skill() {
    AnimationCache* cache = AnimationCache::getInstance();
    for (const std::string& name : m_animationNames) cache->removeAnimationByName(name);
}

void Skill::fireSkillTo(const Point& point) {
    if (getIsCD()) return;
    castTo(point);
    setIsCD(true);
    DDPlayMusic::getIntance()->playSkillMusic(m_skillId);
}

void Skill::castTo(const Point& point) { setPosition(point); }

void Skill::endEffect() {
    if (!m_effectRunning) return;
    m_effectRunning = false;
    unschedule(schedule_selector(Skill::endTimer));
    endSkill();
}

void Skill::scheduleEnd(float seconds) {
    beginEffect();
    schedule(schedule_selector(Skill::endTimer), seconds);
}

void Skill::endTimer(float) { endEffect(); }

void Skill::onExit() {
    if (m_effectRunning) {
        m_tearingDown = true;
        endEffect();
        m_tearingDown = false;
    }
    Node::onExit();
}

void Skill::park(const Point& spot) {
    stopAllActions();
    setPosition(spot);
}

Animation* Skill::frameSequence(const char* name, const char* pattern, int first, int highest, float delay) {
    if (!name || !pattern) return nullptr;
    const bool threeDigits = std::strstr(pattern, "%d%d%d") != nullptr;
    const int last = highest > 0 ? highest : kMostFrames;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> found;
    for (int n = first; n <= last; ++n) {
        char frame[160];
        if (threeDigits)
            std::snprintf(frame, sizeof frame, pattern, n / 100 % 10, n / 10 % 10, n % 10);
        else
            std::snprintf(frame, sizeof frame, pattern, n);
        SpriteFrame* picture = frames->getSpriteFrameByName(frame);
        if (!picture) break;
        found.push_back(picture);
    }
    Animation* animation = Animation::createWithSpriteFrames(found, delay);
    AnimationCache::getInstance()->addAnimation(animation, name);
    m_animationNames.push_back(name);
    return animation;
}

Sprite* Skill::addMarker(const Point& at, int zOrder, int tag) {
    Node* layer = battleLayer();
    if (m_tearingDown || !layer) return nullptr;
    Sprite* marker = SpriteFrameCache::getInstance()->getSpriteFrameByName("null_8X8.png")
                         ? Sprite::createWithSpriteFrameName("null_8X8.png")
                         : Sprite::create();
    marker->setPosition(at);
    layer->addChild(marker, zOrder, tag);
    return marker;
}

void Skill::removeMarkers(int baseTag, int count) {
    Node* layer = battleLayer();
    if (!layer) return;
    for (int i = 0; i < count; ++i) {
        if (Node* marker = layer->getChildByTag(baseTag + i)) layer->removeChild(marker, true);
    }
}

float Skill::windowScale(float scale) { return ScreenLayout::isSmallWindowInPixels() ? scale * 0.5f : scale; }

// --- areas

bool Skill::overlaps(const Rect& a, const Rect& b) {
    return !(a.getMaxX() < b.getMinX() || b.getMaxX() < a.getMinX() || a.getMaxY() < b.getMinY() ||
             b.getMaxY() < a.getMinY());
}

bool Skill::contains(const Rect& rect, const Point& point) {
    return point.x >= rect.getMinX() && point.x <= rect.getMaxX() && point.y >= rect.getMinY() &&
           point.y <= rect.getMaxY();
}

Rect Skill::skillSquare() const {
    return Rect(getPositionX() - m_range / 2.0f, getPositionY() - m_range / 2.0f, m_range, m_range);
}

Rect Skill::enemyBox(const Enemy* enemy) {
    const Sprite* body = enemy->getBody();
    return placed(enemy->getPosition(), body ? body->getContentSize() : Size(), enemy->getAnchorPoint());
}

Rect Skill::centredEnemyBox(const Enemy* enemy) {
    const Sprite* body = enemy->getBody();
    return placed(enemy->getPosition(), body ? body->getContentSize() : Size(), Point(0.5f, 0.5f));
}

Rect Skill::towerBox(const Tower* tower) {
    const Sprite* body = tower->getBody();
    return placed(tower->getPosition(), body ? body->getContentSize() : Size(), tower->getAnchorPoint());
}

std::vector<Enemy*> Skill::enemiesIn(const Rect& area, bool centred) {
    std::vector<Enemy*> found;
    for (Enemy* enemy : DataModel::getModel()->enemies) {
        if (overlaps(centred ? centredEnemyBox(enemy) : enemyBox(enemy), area)) found.push_back(enemy);
    }
    return found;
}
