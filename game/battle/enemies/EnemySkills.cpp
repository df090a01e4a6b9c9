// The abilities of enemy kinds and what a dying enemy leaves behind.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/hud/CDDWarnOrPrompt.h"
#include "game/core/app/DataModel.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

// Turns an enemy's record and id into abilities, runs them on timers and brings further enemies
// into the battle. setUpAbilities takes over bounded numbers from the record, then createSkill
// sets flags by id and schedules what the kind needs. Hiding, healing and summoning are started by
// skillLogic and then reschedule themselves, while the two auras tick at a fixed interval over the
// enemy list in DataModel. New enemies enter through produce, called by skillZhaoHuan on a timer
// and by runSkill for the death flags.
constexpr float kProducedScale = 1.3f;
constexpr int kProducedZ = 2;
constexpr float kAuraInterval = 0.3f;
constexpr float kTilePixels = 64.0f;
constexpr float kVisibleAfterStealth = 10.0f;

float waitOf(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// The bound of 1e30 lies well inside the float range, so the cast is defined: 1e40 becomes 1e30.
float finiteOr0(double value) {
    if (!std::isfinite(value)) return 0.0f;
    return static_cast<float>(std::max(-1e30, std::min(1e30, value)));
}

// The limits are applied in long long, before the cast, so a value such as 5000000000 ends at the
// upper limit instead of turning into an unrelated int.
int boundedInt(long long value, long long low, long long high) {
    return static_cast<int>(std::max(low, std::min(high, value)));
}

// The frame is looked up first, so a missing picture gives null and the callers go on without the
// sprite.
Sprite* frameSprite(const char* frame) {
    if (!SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) return nullptr;
    return Sprite::createWithSpriteFrameName(frame);
}

}  // namespace

void Enemy::setUpAbilities(const enemy_data::_class_enemy& record) {
    // Without a skill the number fields keep the values they had; createSkill below still runs, as
    // it goes by the id.
    if (record.skill != 0) {
        const enemy_data::_class_enemy::_class_skillBase& base = record.skillBase;
        m_dizzy = finiteOr0(base.dizzy);
        // The radius is turned from tiles into pixels: 3 becomes 192. The cap of INT_MAX / 64
        // keeps the product within an int.
        m_radius = boundedInt(base.radius, 0, INT_MAX / 64) * 64;
        m_dodge = finiteOr0(static_cast<double>(base.dodge));
        m_cutDamage = finiteOr0(base.cutDamage);
        m_addSpeed = finiteOr0(base.addSpeed);
        m_CD = finiteOr0(static_cast<double>(base.CD));
        // The server's count is kept to what a battle can carry.
        m_produceCount = boundedInt(base.produceCount, 0, kMaxProduceCount);
        m_dueation = finiteOr0(static_cast<double>(base.dueation));
        m_addHp = finiteOr0(static_cast<double>(base.addHp));
        m_phOver = finiteOr0(static_cast<double>(base.phOver));
        m_eType = base.eType;
    }
    createSkill(m_enemyID);
    m_baseDodge = m_dodge;
    // Taken after the record's value is in place, because skillYinZhong sets m_cutDamage back to
    // this base at each tick.
    m_baseCutDamage = m_cutDamage;
}

// The flags say what an enemy can do, the three locals which timers it gets. A new kind that
// hides, heals or summons needs logic set as well as its flag, or skillLogic is not scheduled for
// it.
void Enemy::createSkill(int id) {
    EnemySkill_struct& f = m_skillFlags;
    bool logic = false;
    bool speedAura = false;
    bool protectionAura = false;
    switch (id) {
    case 4:
    case 10:
    case 1001: f.kindFlagA = true; break;
    case 6:
    case 28:
    case 1002: f.poisonImmune = true; break;
    case 9:
        f.stealth = true;
        logic = true;
        break;
    case 11:
        f.healOthers = true;
        logic = true;
        break;
    case 12:
    case 16:
    case 23:
    case 1003:
    case 1019: f.kindFlagB = f.auraFlag = true; break;
    case 13:
    case 19:
    case 1009:
    case 1015:
    case 1017: f.splitOnDeath = true; break;
    case 17:
        f.healSelf = true;
        logic = true;
        break;
    case 18:
    case 25:
    case 1007:
    case 1021: f.hasteOnHit = true; break;
    case 22:
    case 1018:
        f.summon = true;
        logic = true;
        break;
    case 24: f.poisonImmune = f.kindFlagA = true; break;
    case 1004:
    case 1006: speedAura = true; break;
    case 1005:
        f.kindFlagB = f.auraFlag = f.summon = true;
        logic = true;
        break;
    case 1008: protectionAura = true; break;
    case 1010:
        f.poisonImmune = f.kindFlagA = true;
        speedAura = true;
        break;
    case 1012:
    case 1024:
        f.splitOnDeath = f.summon = true;
        logic = true;
        break;
    case 1014:
    case 1022: f.kindFlagA = f.kindFlagB = f.auraFlag = true; break;
    case 1016:
        // Its healing has no timer, so it never heals.
        f.poisonImmune = f.healOthers = true;
        break;
    case 1020:
        f.poisonImmune = f.auraFlag = true;
        protectionAura = speedAura = true;
        break;
    default: break;
    }
    if (logic) {
        // The remainder of 0 to 5 plus 1 gives a first wait of 1 to 6 seconds, so enemies of one
        // kind need not start together.
        m_skillLogicInterval = static_cast<float>(Random::next() % 6 + 1);
        schedule(schedule_selector(Enemy::skillLogic), m_skillLogicInterval);
    }
    if (protectionAura) schedule(schedule_selector(Enemy::skillYinZhong), kAuraInterval);
    if (speedAura) schedule(schedule_selector(Enemy::skillTanLang), kAuraInterval);
}

// Starts the ability and then drops out. The order of the tests matters if a kind is ever given
// two of these flags: the first one found wins and the other does not start.
void Enemy::skillLogic(float) {
    SEL_SCHEDULE next = nullptr;
    if (m_skillFlags.stealth) {
        next = schedule_selector(Enemy::skillYinShen);
    } else if (m_skillFlags.healOthers) {
        next = schedule_selector(Enemy::skillSuLiao);
    } else if (m_skillFlags.healSelf) {
        next = schedule_selector(Enemy::skillZiLiao);
    } else if (m_skillFlags.summon) {
        next = schedule_selector(Enemy::skillZhaoHuan);
    }
    if (!next) return;
    unschedule(schedule_selector(Enemy::skillLogic));
    (this->*next)(0.0f);
}

// One half of a cycle: this hides the enemy and schedules doneSkill, which shows it and schedules
// this again. While it is hidden both takeDamage forms return early, so poison ticks are lost too.
void Enemy::skillYinShen(float) {
    unschedule(schedule_selector(Enemy::skillYinShen));
    if (m_dying) return;
    if (m_body) m_body->runAction(FadeTo::create(0.5f, 100));
    m_untouchable = true;
    // Hidden for the time it takes to walk four tiles; an enemy that does not walk is not hidden.
    const float hidden = m_moveSpeed > 0.0f && std::isfinite(m_moveSpeed) ? kTilePixels / m_moveSpeed * 4.0f : 0.0f;
    schedule(schedule_selector(Enemy::doneSkill), waitOf(hidden));
}

void Enemy::doneSkill(float) {
    unschedule(schedule_selector(Enemy::doneSkill));
    // A dying enemy stays untouchable.
    if (!m_skillFlags.stealth || m_dying || m_enemyState == kEnemyDead) return;
    schedule(schedule_selector(Enemy::skillYinShen), kVisibleAfterStealth);
    if (m_body) m_body->runAction(FadeTo::create(0.5f, 255));
    m_untouchable = false;
}

// The node is built on first use and kept for later heals. Health is restored separately, so a
// missing picture or animation costs nothing but the effect.
void Enemy::playHealAnimation() {
    if (!m_healNode) {
        m_healNode = frameSprite("null_8X8.png");
        if (!m_healNode) return;
        m_healNode->setPosition(Point(0.0f, 15.0f));
        if (ScreenLayout::isSmallWindowInPixels()) m_healNode->setScale(0.5f);
        addChild(m_healNode, 10);
    }
    m_healNode->setVisible(true);
    Animation* heal = cAnimationStall::instance()->createAnimate("ZhiLiaoAnim");
    if (!heal) return;
    m_healNode->stopAllActions();
    m_healNode->runAction(
        Sequence::create(Animate::create(heal), CallFuncN::create(this, callfuncN_selector(Enemy::addHpAnimeDone))));
}

void Enemy::skillZiLiao(float) {
    unschedule(schedule_selector(Enemy::skillZiLiao));
    if (m_dying) return;
    reduceSpeed(0.0f, 0.6f);
    // The wait includes the 0.6 second stop, so m_CD counts from its end: with m_CD 5 the next
    // heal comes after 5.6 seconds.
    schedule(schedule_selector(Enemy::skillZiLiao), waitOf(m_CD + 0.6f));
    // m_addHp is a percentage of the full health: 20 with 500 health restores 100.
    restoredHp(static_cast<float>(m_totalHp) * m_addHp * 0.01f);
    playHealAnimation();
}

// The reach is a square with its edges included. A radius of 64 around 100 covers 36 to 164 on
// both axes, so a corner about 90 pixels away still counts.
bool Enemy::inSquare(const Point& point) const {
    const Point& at = getPosition();
    const float r = static_cast<float>(m_radius);
    return point.x >= at.x - r && point.x <= at.x + r && point.y >= at.y - r && point.y <= at.y + r;
}

void Enemy::skillSuLiao(float) {
    unschedule(schedule_selector(Enemy::skillSuLiao));
    if (m_dying) return;
    // This is a copy, so the loop does not depend on the shared list staying unchanged during the
    // heals.
    const std::vector<Enemy*> enemies = DataModel::getModel()->enemies;
    for (Enemy* other : enemies) {
        if (other == this || other->m_enemyState == kEnemyDead || !inSquare(other->getPosition())) continue;
        other->restoredHp(static_cast<float>(other->m_totalHp) * m_addHp * 0.01f);
        // restoredHp turns a dying enemy away itself, but playHealAnimation does not, so it is
        // checked here.
        if (!other->m_dying) other->playHealAnimation();
    }
    reduceSpeed(0.0f, 0.6f);
    schedule(schedule_selector(Enemy::skillSuLiao), waitOf(m_CD + 0.6f));
}

// The frame and the caster's scale count when the icon is first built; later calls just show that
// same icon again.
void Enemy::showAuraIcon(const char* frame, float casterScale) {
    if (!m_auraIcon) {
        m_auraIcon = frameSprite(frame);
        if (!m_auraIcon) return;
        m_auraIcon->setPosition(Point(0.0f, -1.0f));
        m_auraIcon->setScale(casterScale * 0.6f);
        addChild(m_auraIcon);
    }
    // Aura ticks still reach a dying enemy that is in the list; without this test they would bring
    // back the icon playDieAnimation has hidden.
    if (!m_dying) m_auraIcon->setVisible(true);
}

void Enemy::hideAuraIcon() {
    if (m_auraIcon) m_auraIcon->setVisible(false);
}

void Enemy::skillTanLang(float) {
    for (Enemy* other : DataModel::getModel()->enemies) {
        // Starting from the base keeps the ticks from compounding: a base of 50 gives 55 at each
        // tick, not 55 and then 60.5.
        other->m_moveSpeed = other->m_baseMoveSpeed;
        if (inSquare(other->getPosition())) {
            other->m_moveSpeed = other->m_baseMoveSpeed + other->m_baseMoveSpeed / 10.0f;
            other->showAuraIcon("JiaSu.png", getScale());
        } else {
            other->hideAuraIcon();
        }
    }
}

void Enemy::skillYinZhong(float) {
    for (Enemy* other : DataModel::getModel()->enemies) {
        other->m_skillFlags.auraFlag = false;
        // Set back to the base before the aura adds to it, so the protection does not grow with
        // each tick. reducedDamage then works with the raised value.
        other->m_cutDamage = other->m_baseCutDamage;
        if (inSquare(other->getPosition())) {
            other->m_skillFlags.auraFlag = true;
            other->m_cutDamage += m_cutDamage;
            other->showAuraIcon("YinShen.png", getScale());
        } else {
            other->hideAuraIcon();
        }
    }
}

Enemy* Enemy::produce(long long id, int lane, int waypoint, const Point* at) {
    Node* parent = getParent();
    if (!parent) return nullptr;
    Enemy* made = EnemyWithEnemyType(id, lane);
    if (!made) return nullptr;
    // The waypoint has to be set before the next two lines, which read the position from it and
    // start the walk.
    made->setCurWaypoint(waypoint);
    made->setPosition(at ? *at : made->getCurrentWaypoint()->getPosition());
    made->FollowPathMove();
    parent->addChild(made, kProducedZ);
    // Appending can reallocate the vector, so produce must not be called from inside a loop over
    // this list.
    DataModel::getModel()->enemies.push_back(made);
    made->setScale(ScreenLayout::isSmallWindowInPixels() ? kProducedScale * 0.5f : kProducedScale);
    return made;
}

void Enemy::skillZhaoHuan(float) {
    unschedule(schedule_selector(Enemy::skillZhaoHuan));
    if (m_dying) return;
    // Holds a reference to this enemy until the method returns, as members are still used after
    // the calls in the loop.
    RefPtr<Enemy> keep(this);
    const int c = m_curWaypoint;
    const int g = m_entranceGroup;
    const int n = std::min(m_produceCount, kMaxProduceCount);
    for (int j = 0; j < n; ++j) {
        int lane = m_waypointID;
        int waypoint = c - 1;
        // An enemy that came from no entrance calls its help onto its own lane.
        if (n >= 2 && g >= 1) {
            // Helpers are spread over the group's three lanes, and each further three start two
            // waypoints higher. With g 2 and c 10, the first four get lane 5 at 10, lane 4 at 9,
            // lane 6 at 9 and lane 5 at 12. A single helper keeps the summoner's lane at c - 1.
            const int o = (j / 3) * 2;
            switch (j % 3) {
            case 0:
                lane = 3 * g - 1;
                waypoint = c + o;
                break;
            case 1:
                lane = 3 * g - 2;
                waypoint = c + o - 1;
                break;
            default:
                lane = 3 * g;
                waypoint = c + o - 1;
                break;
            }
        }
        Enemy* made = produce(m_eType, lane, waypoint, nullptr);
        if (!made) continue;
        CDDWarnOrPrompt::sharedWarnOrPromt()->popUpAnim("ZhaoHuan", made->getPosition());
        reduceSpeed(0.0f, 0.65f);
    }
    // Runs even if nothing was produced, and its 0.5 seconds replace the 0.65 set in the loop. The
    // next summon therefore waits m_CD plus this stop.
    reduceSpeed(0.0f, 0.5f);
    schedule(schedule_selector(Enemy::skillZhaoHuan), waitOf(m_CD + 0.5f));
}

void Enemy::runSkill(const EnemySkill_struct& flags) {
    if (flags.splitOnDeath) {
        const int n = std::min(m_produceCount, kMaxProduceCount);
        // A copy of the position, so the pointer handed to produce stays valid through the loop.
        const Point at = getCurrentWaypoint()->getPosition();
        // The new enemies share one position but get falling waypoint numbers: from waypoint 8,
        // three of them get 8, 7 and 6.
        for (int i = 0; i < n; ++i) produce(m_eType, m_waypointID, m_curWaypoint - i, &at);
    }
    if (flags.spawnOnDeath) {
        const Point at = getCurrentWaypoint()->getPosition();
        produce(kSpawnOnDeathId, m_waypointID, m_curWaypoint, &at);
    }
}
