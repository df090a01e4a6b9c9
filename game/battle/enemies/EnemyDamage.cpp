// Hits, status effects and the dying of an enemy.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/Speed.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/hud/CDDWarnOrPrompt.h"

using namespace engine;

namespace {

// Applies damage, healing, slows and poison to an enemy and takes it through its death animation.
// Both takeDamage forms subtract the hit from m_curHp and call playDieAnimation when nothing is
// left. Timed effects are scheduled selectors with an end method: speedRecovery ends reduceSpeed,
// poisonDebuffEnd ends poisonDebuff, and poison ticks come back through takeDamage as kind 0. Once
// playDieAnimation has set m_dying and m_untouchable, further hits, healing and poison are refused
// while the smoke plays, until doneDieAnimation hands over to die.
constexpr int kHitTag = 2;
constexpr float kPoisonTick = 0.4f;

// A wait the server or a record may make negative or not a number is waited as 0.
float waitOf(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// The health kept as an int: no hit below 0, none beyond the int range.
int hpOf(double hp) {
    // The negated test also catches NaN, for which hp <= 0.0 would be false.
    if (!(hp > 0.0)) return 0;
    // Converting a double beyond the int range is undefined, so the limit is tested before the
    // cast. Below it fractions are cut off: 7.9 becomes 7.
    if (hp >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(hp);
}

Animation* catalogue(const char* name) { return cAnimationStall::instance()->createAnimate(name); }

}  // namespace

void Enemy::setHealthBarScale(float scale) {
    if (!m_healthBar) return;
    // NaN would come out of the clamp as 1, a full bar, so it is replaced first.
    if (!std::isfinite(scale)) scale = 0.0f;
    m_healthBar->setScaleX(std::max(0.0f, std::min(1.0f, scale)));
}

// Protection comes first, then the dodge roll on what is left. With m_cutDamage 0.25 a hit of 40
// loses 10 and goes on as 30; a successful dodge then makes it 0.
float Enemy::reducedDamage(float damage) {
    if (m_cutDamage != 0.0f) {
        CDDWarnOrPrompt::sharedWarnOrPromt()->popUpWarmToImage("DiKang.png", getPosition());
        damage -= damage * m_cutDamage;
        // A protection of 1 or more stops the hit; it never heals.
        if (!(damage > 0.0f)) damage = 0.0f;
    }
    if (m_dodge != 0.0f) {
        CDDWarnOrPrompt::sharedWarnOrPromt()->popUpWarmToImage("ShanBi.png", getPosition());
        if (static_cast<float>(Random::next() % 100) <= m_dodge * 100.0f) damage = 0.0f;
    }
    return damage;
}

// Kind 0 is the poison tick: it is neither reduced nor dodged and does not set off hasteOnHit,
// though it still counts in m_hitCount. Kind 1 starts the blood animation before the damage is
// worked out, so a dodged hit shows it too.
void Enemy::takeDamage(float damage, Enemy*, int kind) {
    if (m_untouchable || m_enemyState == kEnemyDead) return;
    if (kind == 1) playStateAnimation(2);
    const bool firstHit = m_hitCount == 0;
    ++m_hitCount;
    if (m_skillFlags.hasteOnHit && kind != 0 && firstHit) reduceSpeed(m_addSpeed, m_dueation);
    if (kind != 0) damage = reducedDamage(damage);
    if (!std::isfinite(damage)) damage = 0.0f;
    // A double holds every int exactly, while a float has gaps above 16777216, where a small hit
    // on a large health could vanish.
    const double left = static_cast<double>(m_curHp) - damage;
    if (left > 0.0) {
        m_curHp = hpOf(left);
        setHealthBarScale(m_totalHp > 0 ? static_cast<float>(left / m_totalHp) : 0.0f);
    } else {
        m_curHp = 0;
        setHealthBarScale(0.0f);
        playDieAnimation();
    }
}

// The meaning of retard and freeze depends on kind: for kind 3 they are the poison damage per tick
// and its duration, for kind 5 the share of speed taken away and how long that lasts.
void Enemy::takeDamage(float damage, Enemy*, int kind, int level, float retard, float freeze) {
    if (m_untouchable || m_enemyState == kEnemyDead) return;
    const bool firstHit = m_hitCount == 0;
    ++m_hitCount;
    if (m_skillFlags.hasteOnHit && firstHit) reduceSpeed(m_addSpeed, m_dueation);
    damage = reducedDamage(damage);
    if (!std::isfinite(damage)) damage = 0.0f;
    const double left = static_cast<double>(m_curHp) - damage;
    m_curHp = hpOf(left);
    if (!(left > 0.0)) {
        setHealthBarScale(0.0f);
        playDieAnimation();
        // playDieAnimation has just cleared the timers and hidden the effect nodes; going on to
        // the switch could schedule a new slow or show a node again.
        return;
    }
    setHealthBarScale(m_totalHp > 0 ? static_cast<float>(left / m_totalHp) : 0.0f);
    switch (kind) {
    case 2: playStateAnimation(level == 11 ? 8 : 7); break;
    case 3:
        if (m_skillFlags.poisonImmune) {
            playStateAnimation(6);
        } else {
            poisonDebuff(retard, freeze);
            playStateAnimation(level == 4 ? 11 : 1);
        }
        break;
    case 5: {
        // Slows neither stack nor renew one another: while a speed change runs, m_damageState is 1
        // and the new one is dropped. That includes a change hasteOnHit made earlier in this same
        // call.
        if ((m_stunNode && m_stunNode->isVisible()) || m_damageState == 1) break;
        if (m_dizzy != 0.0f && m_dizzy * 100.0f >= static_cast<float>(Random::next() % 100)) {
            playStateAnimation(5);
            break;
        }
        // A retard of 0.3 leaves a factor of 0.7; 1 or more stops the enemy, because reduceSpeed
        // raises a negative factor to 0.
        reduceSpeed(1.0f - retard, freeze);
        if (level > 3) playStateAnimation(4);
        break;
    }
    default: break;
    }
}

void Enemy::reduceSpeed(float factor, float duration, int) {
    // A slow stops the enemy at most; it never walks it backwards.
    if (!std::isfinite(factor) || factor < 0.0f) factor = 0.0f;
    m_damageState = 1;
    // The factor replaces the old one instead of multiplying it: 0.5 after 0.7 gives 0.5, not
    // 0.35.
    m_speedFactor = factor;
    Speed* walk = dynamic_cast<Speed*>(getActionByTag(kWalkActionTag));
    Speed* animation = m_body ? dynamic_cast<Speed*>(m_body->getActionByTag(kBodyAnimationTag)) : nullptr;
    // Walk and body animation change together, so the steps keep matching the movement. If either
    // action is missing neither is touched, but m_speedFactor still holds the factor.
    if (walk && animation) {
        walk->setSpeed(factor);
        animation->setSpeed(factor);
    }
    // A change while one runs keeps the time already spent (the timer only takes the new interval).
    schedule(schedule_selector(Enemy::speedRecovery), waitOf(duration));
}

void Enemy::speedRecovery(float) {
    // This has to come before m_damageState goes back to 0 below, or the stun animation would stay
    // on screen.
    if (m_damageState == 1 && m_stunNode) m_stunNode->setVisible(false);
    m_speedFactor = 1.0f;
    unschedule(schedule_selector(Enemy::speedRecovery));
    if (Speed* walk = dynamic_cast<Speed*>(getActionByTag(kWalkActionTag))) walk->setSpeed(1.0f);
    if (m_body) {
        if (Speed* animation = dynamic_cast<Speed*>(m_body->getActionByTag(kBodyAnimationTag)))
            animation->setSpeed(1.0f);
    }
    m_damageState = 0;
}

// A new poison replaces the damage per tick of the old one instead of adding to it. A fresh poison
// of 5 lasting 1 second ticks at about 0.4 and 0.8 seconds, 10 health in total.
void Enemy::poisonDebuff(float damagePerTick, float duration) {
    if (m_dying) return;
    m_poisonDamage = std::isfinite(damagePerTick) ? damagePerTick : 0.0f;
    m_poisoned = true;
    schedule(schedule_selector(Enemy::poisonDebuffBegin), kPoisonTick);
    schedule(schedule_selector(Enemy::poisonDebuffEnd), waitOf(duration));
}

// Going through takeDamage lets poison kill like a hit; a tick that falls while m_untouchable is
// set does nothing.
void Enemy::poisonDebuffBegin(float) { takeDamage(m_poisonDamage, this, 0); }

void Enemy::poisonDebuffEnd(float) {
    unschedule(schedule_selector(Enemy::poisonDebuffBegin));
    unschedule(schedule_selector(Enemy::poisonDebuffEnd));
    m_poisoned = false;
    if (m_poisonNode) m_poisonNode->setVisible(false);
    if (m_poisonIcon) m_poisonIcon->setVisible(false);
}

void Enemy::restoredHp(float amount) {
    if (m_enemyState == kEnemyDead || m_dying || !std::isfinite(amount)) return;
    // Health is capped at m_totalHp: 90 of 100 healed by 20 gives 100. The sum is made in double,
    // so it cannot overflow an int.
    const double hp = std::min(static_cast<double>(m_curHp) + amount, static_cast<double>(m_totalHp));
    m_curHp = hpOf(hp);
    setHealthBarScale(m_totalHp > 0 ? static_cast<float>(static_cast<double>(m_curHp) / m_totalHp) : 0.0f);
}

// Looping effects stay visible until something hides their node, such as poisonDebuffEnd or
// speedRecovery. The one-shot effects share m_hitNode, so a new one cuts off the one still
// playing.
void Enemy::playStateAnimation(int n) {
    auto forever = [](Sprite* node, const char* name) {
        if (!node) return;
        node->setVisible(true);
        node->stopAllActions();
        if (Animation* animation = catalogue(name)) node->runAction(RepeatForever::create(Animate::create(animation)));
    };
    auto once = [this](const char* name) {
        if (!m_hitNode) return;
        m_hitNode->setVisible(true);
        m_hitNode->stopAllActions();
        Animation* animation = catalogue(name);
        if (!animation) {
            // With no animation there is no callback to hide the node, so it is hidden at once.
            doneStateAnimation(m_hitNode);
            return;
        }
        m_hitNode->runAction(Sequence::create(Animate::create(animation),
                                              CallFuncN::create(this, callfuncN_selector(Enemy::doneStateAnimation))));
    };
    switch (n) {
    case 1: forever(m_poisonNode, "PoisionAnim1"); break;
    case 2: once("BloodAnim"); break;
    case 3: lockToHero(); break;
    case 4: forever(m_stunNode, "giddyAnim"); break;
    case 5:
        if (!m_resistBadge) break;
        m_resistBadge->setVisible(true);
        // An earlier fade left the badge at opacity 0, so it is made opaque again before the next
        // one.
        m_resistBadge->setOpacity(255);
        if (m_enemyID <= 99) m_resistBadge->setScale(getScale() * 0.7f);
        m_resistBadge->stopAllActions();
        m_resistBadge->runAction(FadeTo::create(1.0f, 0));
        break;
    case 6: {
        if (!m_poisonIcon) break;
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("DuKang.png"))
            m_poisonIcon->setDisplayFrame(frame);
        m_poisonIcon->setPosition(Point(0.0f, 0.0f));
        m_poisonIcon->setOpacity(255);
        m_poisonIcon->setVisible(true);
        reorderChild(m_poisonIcon, 0);
        const float s = getScale();
        m_poisonIcon->stopAllActions();
        // Three pulses of 0.8 seconds, 2.4 in total. At an enemy scale of 1 the icon goes to 0.6
        // and then to 0.4. It ends at opacity 0, so no callback has to hide it.
        m_poisonIcon->runAction(Repeat::create(
            Sequence::create(Spawn::create(FadeTo::create(0.4f, 225), ScaleTo::create(0.4f, s / 2.0f + 0.1f)),
                             Spawn::create(FadeTo::create(0.4f, 0), ScaleTo::create(0.4f, s / 2.0f - 0.1f))),
            3));
        break;
    }
    case 7: once("BleedAnim"); break;
    case 8: once("ArrowEffect4"); break;
    case 9: once("ArrowEffect5"); break;
    case 11: forever(m_poisonNode, "PoisionAnim5"); break;
    default: break;
    }
}

void Enemy::doneStateAnimation(Node* node) {
    if (node && node->getTag() == kHitTag && m_hitNode) m_hitNode->setVisible(false);
}

void Enemy::playDieAnimation() {
    if (m_dying || m_enemyState == kEnemyDead) return;
    m_dying = true;
    m_untouchable = true;
    // This must precede the runAction below, or it would cancel the callback that leads to die.
    stopAllActions();
    // Poison, slow, healing, summoning and the auras end with it.
    unscheduleAllSelectors();
    // m_hitNode is not in the list, so a blood animation begun by the fatal hit can play out
    // beside the smoke.
    for (Sprite* node : {m_healthBack, m_healthBar, m_stunNode, m_targetMarker, m_poisonNode, m_poisonIcon, m_body,
                         m_healNode, m_auraIcon, m_resistBadge}) {
        if (!node) continue;
        node->stopAllActions();
        node->setVisible(false);
    }
    Animation* smoke = catalogue("smogAnim");
    if (!m_smokeNode || !smoke) {
        // Without the smoke it goes in the next frame, never in the middle of a hit.
        runAction(CallFuncN::create(this, callfuncN_selector(Enemy::doneDieAnimation)));
        return;
    }
    m_smokeNode->setVisible(true);
    m_smokeNode->runAction(
        Sequence::create(Animate::create(smoke), CallFuncN::create(this, callfuncN_selector(Enemy::doneDieAnimation))));
}

void Enemy::doneDieAnimation(Node* node) { die(node, kKilled); }
