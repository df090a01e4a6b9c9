/*
 * Shows short-lived pictures and animations over the battle: rising images, one-off effects and
 * the boss warning. One shared prompt node serves them all, but the sprites are added to its
 * parent, so it must sit on a battle layer before a popup is asked for. Each sprite runs a
 * sequence whose last action hands it back to a callback here that removes it.
 */
#include "game/battle/hud/CDDWarnOrPrompt.h"

#include <cstring>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

CDDWarnOrPrompt* CDDWarnOrPrompt::intance = nullptr;

namespace {

constexpr int kCriticalFlashTag = 1001;

}  // namespace

// Created on first use and not attached to anything; the reference from new is kept until
// removePrompt releases it.
CDDWarnOrPrompt* CDDWarnOrPrompt::sharedWarnOrPromt() {
    if (!intance) {
        CDDWarnOrPrompt* prompt = new CDDWarnOrPrompt();
        prompt->init();
        intance = prompt;
    }
    return intance;
}

void CDDWarnOrPrompt::removePrompt() {
    // The shared pointer is cleared before the node is taken down, so nothing running meanwhile
    // can fetch the prompt that is going.
    CDDWarnOrPrompt* prompt = intance;
    intance = nullptr;
    if (!prompt) return;
    if (prompt->getParent()) prompt->removeFromParentAndCleanup(true);
    prompt->release();
}

CDDWarnOrPrompt::~CDDWarnOrPrompt() {
    // Covers a prompt destroyed by another route than removePrompt, while leaving a newer shared
    // one in place.
    if (intance == this) intance = nullptr;
}

Node* CDDWarnOrPrompt::promptParent(const char* what) const {
    Node* parent = getParent();
    if (!parent) log("CDDWarnOrPrompt: no battle layer for %s", what);
    return parent;
}

void CDDWarnOrPrompt::popUpWarmToImage(const char* pictureName, const Point& point) {
    if (!pictureName) return;
    Node* parent = promptParent(pictureName);
    if (!parent) return;
    Sprite* picture = Sprite::createWithSpriteFrameName(pictureName);
    if (!picture) return;  // the sprite has logged the missing frame
    // Higher on the screen means further in front. The added 320 lifts pictures over popUpAnim's
    // sprites, which use y alone: at y 100 the orders are 420 and 100.
    const int z = static_cast<int>(point.y + 320.0f);
    picture->setPosition(point);
    ScreenLayout::halveOnSmallWindowInPixels({picture});
    parent->addChild(picture, z);
    // Drifts 5 to a random side while rising 25, so pictures popping up at one point do not all
    // cover each other.
    const float side = Random::next() % 2 == 0 ? 5.0f : -5.0f;
    picture->runAction(
        Sequence::create(MoveTo::create(0.5f, Point(point.x + side, point.y + 25.0f)),
                         CallFuncN::create(this, callfuncN_selector(CDDWarnOrPrompt::moveToVanishToImage))));

    // Only this picture gets the extra flash, at the same point and order; if the animation is
    // missing the picture still shows.
    if (std::strcmp(pictureName, "BiSha.png") != 0) return;
    Animation* flash = cAnimationStall::instance()->createAnimate("ArrowEffect4");
    if (!flash) return;
    Sprite* effect = Sprite::create();
    effect->setPosition(point);
    ScreenLayout::halveOnSmallWindowInPixels({effect});
    parent->addChild(effect, z, kCriticalFlashTag);
    effect->runAction(Sequence::create(
        Animate::create(flash), CallFuncN::create(this, callfuncN_selector(CDDWarnOrPrompt::moveToVanishToImage))));
}

void CDDWarnOrPrompt::popUpAnim(const char* animationName, const Point& point) {
    if (!animationName) return;
    Node* parent = promptParent(animationName);
    if (!parent) return;
    Animation* animation = cAnimationStall::instance()->createAnimate(animationName);
    if (!animation) {
        log("CDDWarnOrPrompt: no animation %s", animationName);
        return;
    }
    // Only a carrier: Animate replaces its frame with those of the animation.
    Sprite* sprite = Sprite::createWithSpriteFrameName("null_8X8.png");
    if (!sprite) return;
    sprite->setPosition(point);
    ScreenLayout::halveOnSmallWindowInPixels({sprite});
    parent->addChild(sprite, static_cast<int>(point.y));
    sprite->runAction(Sequence::create(Animate::create(animation),
                                       CallFuncN::create(this, callfuncN_selector(CDDWarnOrPrompt::popUpAnimDone))));
}

void CDDWarnOrPrompt::popUpBossWarn(const Point& point) {
    Node* parent = promptParent("the boss warning");
    if (!parent) return;
    Sprite* warning = Sprite::createWithSpriteFrameName("Boss_Tips.png");
    if (!warning) return;
    warning->setPosition(point);
    ScreenLayout::halveOnSmallWindowInPixels({warning});
    warning->setOpacity(128);
    parent->addChild(warning, static_cast<int>(point.y));
    // Half transparent for 0.2 s, then opaque and scaled to 0.5 by 0.5 s, held until 0.8 s and
    // faded out by 0.9 s. The shake of the parent runs from 0.6 s to 1.0 s and so outlasts it
    // slightly.
    warning->runAction(Sequence::create(DelayTime::create(0.2f),
                                        Spawn::create(FadeTo::create(0.3f, 255), ScaleTo::create(0.3f, 0.5f)),
                                        DelayTime::create(0.3f), FadeTo::create(0.1f, 0),
                                        CallFuncN::create(this, callfuncN_selector(CDDWarnOrPrompt::popUpAnimDone))));

    // The whole battlefield shakes and ends where it started.
    parent->runAction(Sequence::create(
        DelayTime::create(0.6f), MoveBy::create(0.1f, Point(0.0f, 3.0f)), MoveBy::create(0.1f, Point(0.0f, -6.0f)),
        MoveBy::create(0.1f, Point(0.0f, 6.0f)), MoveBy::create(0.1f, Point(0.0f, -3.0f))));
}

// The node leaves whatever parent it is on, also when the prompt layer has
// moved on to another battle layer meanwhile.
void CDDWarnOrPrompt::moveToVanishToImage(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void CDDWarnOrPrompt::popUpAnimDone(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}
