/*
 * Plays one fighter's part in a round by chaining actions on its body sprite. init loads the
 * frames and caches the animations, whose names PlayAction and once look up as m_sName plus a
 * suffix. attackTarget runs to the target, the callback at the end of the run calls strike, strike
 * ends in Return, and Return runs home and stands. Each stage first stops the body's actions, so a
 * stage cut short never calls the next one. HP changes only through takeDamage, which the strike
 * does not call itself.
 */
#include "game/castle/arena/CBaseCharacter.h"

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ProgressTo.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

const float kBodyScale = 1.3f;

struct Direction {
    const char* frame;  // in the frame names
    const char* cache;  // in the cached animation's name
};
// Left and right have to come first: with a direction count of 2, init uses just the first two
// entries.
const Direction kDirections[] = {{"_Left_", "left"}, {"_Right_", "right"}, {"_Up_", "up"}, {"_Down_", "down"}};

Animation* buildAnimation(const std::string& prefix, int maxFrames, float delay) {
    std::vector<SpriteFrame*> frames;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int k = 0; k < maxFrames; ++k) {
        SpriteFrame* frame = cache->getSpriteFrameByName(prefix + std::to_string(k) + ".png");
        // Frames have to be numbered from 0 without gaps, as the first one missing ends the
        // animation: with 0, 1 and 3 present, only 0 and 1 are used. With none at all the
        // animation is empty, which PlayAction and once check for.
        if (!frame) break;
        frames.push_back(frame);
    }
    return Animation::createWithSpriteFrames(frames, delay);
}

}  // namespace

CBaseCharacter* CBaseCharacter::Create(const std::string& name, int kind, float hp,
                                       const std::vector<std::string>& actions, const std::vector<int>& directions,
                                       const std::vector<float>& delays, int maxFrames, const std::string& sheet) {
    auto* fighter = new CBaseCharacter();
    if (!fighter->init(name, kind, hp, actions, directions, delays, maxFrames, sheet)) {
        // Not yet autoreleased, so it is deleted directly. The destructor may then run before the
        // body exists, which is why it tests m_pBody.
        delete fighter;
        return nullptr;
    }
    fighter->autorelease();
    return fighter;
}

bool CBaseCharacter::init(const std::string& name, int kind, float hp, const std::vector<std::string>& actions,
                          const std::vector<int>& directions, const std::vector<float>& delays, int maxFrames,
                          const std::string& sheet) {
    if (!Node::init()) return false;
    // Only the first entry is read, and it holds for all the actions.
    m_iDirections = directions.empty() ? 0 : directions.front();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (size_t i = 0; i < actions.size(); ++i) {
        frames->addSpriteFramesWithFile(sheet + ".plist", sheet + ".png");
        m_sheets.push_back(sheet);
        RubbishBin::getInstance()->addPlistToBin(sheet);
        const std::string& action = actions[i];
        // An action without a delay of its own gets 0 seconds per frame.
        const float delay = i < delays.size() ? delays[i] : 0.0f;
        AnimationCache* cache = AnimationCache::getInstance();
        if (m_iDirections == 0) {
            cache->addAnimation(buildAnimation(action, maxFrames, delay), action);
            continue;
        }
        // Any count other than 0 and 2 builds all four directions. An action "X_Stop" with count 2
        // is cached as "X_Stopleft" and "X_Stopright", from frames such as "X_Stop_Left_0.png";
        // for PlayAction to find it, the fighter's name has to be "X".
        const size_t count = m_iDirections == 2 ? 2 : 4;
        for (size_t d = 0; d < count; ++d)
            cache->addAnimation(buildAnimation(action + kDirections[d].frame, maxFrames, delay),
                                action + kDirections[d].cache);
    }
    m_sName = name;
    m_iKind = kind;
    m_fMaxHP = m_fHP = hp;

    m_pBody = Sprite::create();
    if (!actions.empty() && m_iDirections != 0) {
        if (SpriteFrame* first = frames->getSpriteFrameByName(actions.front() + "_Right_0.png"))
            m_pBody->setDisplayFrame(first);
    }
    // The scale is 1.3, or 0.65 on a small window.
    m_pBody->setScale(ScreenLayout::isSmallWindowInPixels() ? kBodyScale / 2 : kBodyScale);

    m_pHPBar = ProgressTimer::create(Sprite::create("CreepHP_fg.png"));
    if (m_pHPBar) {
        m_pHPBar->setType(ProgressTimer::Type::Bar);
        // Anchored at the left and changing along x only, so the bar shrinks towards its left end.
        m_pHPBar->setMidpoint(Point(0, 0));
        m_pHPBar->setBarChangeRate(Point(1, 0));
        m_pHPBar->setPercentage(100);
        ScreenLayout::halveOnSmallWindowInPixels({m_pHPBar.get()});
    }
    return true;
}

// The screen's node tree may still hold the body, and its pending callbacks capture this fighter
// as a bare pointer, so the actions are stopped before the fighter goes.
CBaseCharacter::~CBaseCharacter() {
    if (m_pBody) {
        m_pBody->stopAllActions();
        m_pBody->removeFromParent();
    }
    for (const std::string& sheet : m_sheets)
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet + ".plist");
}

// Also moves the home that Return runs back to, so it is meant for placing a fighter, not for
// moving it during a round. The run actions move the body alone, and the HP bar stays at home.
void CBaseCharacter::setPosition(const Point& point) {
    m_pBody->setPosition(point);
    m_home = point;
    if (m_pHPBar) m_pHPBar->setPosition(Point(point.x, point.y + kBarLift));
}

FiniteTimeAction* CBaseCharacter::once(const std::string& suffix) const {
    Animation* animation = AnimationCache::getInstance()->animationByName(m_sName + suffix);
    // An instant delay instead of null keeps the sequences whole: with a missing attack animation,
    // strike still reaches its callback and the fighter still returns.
    if (!animation || animation->getFrames().empty()) return DelayTime::create(0);
    return Animate::create(animation);
}

void CBaseCharacter::PlayAction(const std::string& suffix, bool loop) {
    m_pBody->stopAllActions();
    Animation* animation = AnimationCache::getInstance()->animationByName(m_sName + suffix);
    if (!animation || animation->getFrames().empty()) return;
    if (loop) {
        m_pBody->runAction(RepeatForever::create(Animate::create(animation)));
    } else {
        m_pBody->runAction(Animate::create(animation));
    }
}

void CBaseCharacter::StandRight() {
    PlayAction("_Stopright", true);
    m_bStanding = true;
}

void CBaseCharacter::StandLeft() {
    PlayAction("_Stopleft", true);
    m_bStanding = true;
}

// The move is started last because both branches stop all the body's actions. It runs beside the
// animation, which loops on the way right and plays twice on the way left. When the 0.25 s move
// ends, the callback takes over.
void CBaseCharacter::runTo(const Point& point, bool right, const std::function<void()>& then) {
    if (right) {
        PlayAction("_Runright", true);
    } else {
        m_pBody->stopAllActions();
        m_pBody->runAction(Repeat::create(once("_Runleft"), 2));
    }
    m_pBody->runAction(Sequence::create(MoveTo::create(kRunTime, point), CallFunc::create(then)));
}

void CBaseCharacter::attackTarget(CBaseCharacter* target) {
    if (!target) return;
    m_bStanding = false;
    m_pBody->stopAllActions();
    const Point at = target->getBody()->getPosition();
    // The callback holds this reference, so the target stays alive until the run has ended.
    RefPtr<CBaseCharacter> keep(target);
    // The fighter halts 20 short of the target, on the side it came from. With the target at x =
    // 300, one from x = 100 stops at 280 and strikes right, one from 500 stops at 320 and strikes
    // left. Equal x counts as coming from the right.
    if (m_pBody->getPosition().x < at.x) {
        runTo(Point(at.x - kStrikeOffset, at.y), true, [this, keep] { attackRight(keep.get()); });
    } else {
        runTo(Point(at.x + kStrikeOffset, at.y), false, [this, keep] { attackLeft(keep.get()); });
    }
}

// The target is unused; the counter and m_bAttacking tell the screen that a strike has begun.
void CBaseCharacter::strike(CBaseCharacter* /*target*/, const char* suffix) {
    m_pBody->stopAllActions();
    m_bAttacking = true;
    ++m_iStrikes;
    m_pBody->runAction(Sequence::create(once(suffix), CallFunc::create([this] { Return(); })));
    DDPlayMusic::getIntance()->playHeroMusic(1);
}

void CBaseCharacter::attackRight(CBaseCharacter* target) { strike(target, "_Attackright"); }

void CBaseCharacter::attackLeft(CBaseCharacter* target) { strike(target, "_Attackleft"); }

void CBaseCharacter::Return() {
    m_pBody->stopAllActions();
    m_bAttacking = false;
    ++m_iReturns;
    // A home to the right means the fighter had attacked leftwards, so it runs right and then
    // stands facing left again; otherwise the reverse.
    if (m_home.x > m_pBody->getPosition().x) {
        runTo(m_home, true, [this] { StandLeft(); });
    } else {
        runTo(m_home, false, [this] { StandRight(); });
    }
}

float CBaseCharacter::hpPercent() const {
    if (m_fMaxHP <= 0.0f) return 0.0f;
    const float percent = m_fHP / m_fMaxHP * 100.0f;
    return percent < 0.0f ? 0.0f : percent > 100.0f ? 100.0f : percent;
}

// m_fHP may drop below 0, and only the bar's share is limited: 30 of 100 HP less 50 leaves -20,
// and the bar runs to 0 in half a second.
void CBaseCharacter::takeDamage(float d) {
    m_fHP -= d;
    if (m_pHPBar) {
        m_pHPBar->stopAllActions();
        m_pHPBar->runAction(ProgressTo::create(kBarTime, hpPercent()));
    }
    m_pBody->stopAllActions();
    // The player's fighter faces right and the opponent's left. The stand animation plays once
    // here, not in a loop as in StandRight and StandLeft.
    if (m_iSide == kSidePlayer) {
        m_pBody->runAction(Sequence::create(once("_Hurtright"), once("_Stopright")));
    } else {
        m_pBody->runAction(Sequence::create(once("_Hurtleft"), once("_Stopleft")));
    }
}

void CBaseCharacter::Die() {
    // Set as the fade begins, not when it is over, so isDying does not tell that the body has
    // vanished.
    m_bDying = true;
    m_pBody->stopAllActions();
    m_pBody->runAction(Sequence::create(FadeOut::create(kFadeTime), FadeOut::create(kFadeTime)));
    DDPlayMusic::getIntance()->playCharacterDieMusic(3);
}
