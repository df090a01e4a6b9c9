/*
 * Maps normalised time to a frame of an animation and shows it on a sprite. The duration covers
 * all loops, so update() gets one 0..1 run for the whole playback and frameIndexAt() folds it back
 * into single loops.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

namespace engine {

namespace {

unsigned int loopsOf(const Animation* animation) { return std::max(1u, animation->getLoops()); }

}  // namespace

Animate* Animate::create(Animation* animation) {
    Animate* animate = new Animate();
    if (!animate->initWithAnimation(animation)) {
        delete animate;
        log("Animate: no animation");
        return nullptr;
    }
    animate->autorelease();
    return animate;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    const float total = animation->getDuration() * static_cast<float>(loopsOf(animation));
    // Must come before the empty check, which overwrites m_duration: a 0 passed in here would be
    // stored as FLT_EPSILON and cost a second step.
    ActionInterval::initWithDuration(total);
    // No frames, no time: done on the first step.
    if (animation->getFrames().empty()) m_duration = 0.0f;
    m_animation = animation;
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalFrame = nullptr;
    Sprite* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && m_animation->getRestoreOriginalFrame()) m_originalFrame = sprite->displayedFrame();
}

// With 4 frames and 2 loops, t = 0.5 gives 4 frames played, and 4 % 4 is frame 0 of the second
// loop; t = 0.9 gives 7, which is frame 3. At t = 1 the remainder would wrap to frame 0, so the
// last frame is returned directly.
size_t Animate::frameIndexAt(float t, size_t frameCount, unsigned int loops) {
    if (frameCount == 0) return 0;
    if (t >= 1.0f) return frameCount - 1;
    // A small allowance so that a time a hair short of a frame boundary (sums
    // of frame dt) shows the next frame.
    const double played = std::floor(static_cast<double>(t) * static_cast<double>(frameCount) * loops + 1e-4);
    return static_cast<size_t>(played) % frameCount;
}

void Animate::update(float t) {
    Sprite* sprite = dynamic_cast<Sprite*>(m_target);
    const auto& frames = m_animation->getFrames();
    if (!sprite || frames.empty()) return;
    SpriteFrame* frame = frames[frameIndexAt(t, frames.size(), loopsOf(m_animation.get()))].get();
    // Skips the sprite call while the same frame stays on show.
    if (!sprite->isFrameDisplayed(frame) || sprite->getDisplayFrameName() != frame->getName()) {
        sprite->setDisplayFrame(frame);
    }
}

// Without a saved frame the last one shown stays. ActionManager does not call this for a removed
// action, so nothing is restored then.
void Animate::stop() {
    Sprite* sprite = dynamic_cast<Sprite*>(m_target);
    if (sprite && m_originalFrame) sprite->setDisplayFrame(m_originalFrame.get());
    m_originalFrame = nullptr;
    ActionInterval::stop();
}

ActionInterval* Animate::reverse() {
    std::vector<SpriteFrame*> frames;
    const auto& forward = m_animation->getFrames();
    for (auto it = forward.rbegin(); it != forward.rend(); ++it) frames.push_back(it->get());
    Animation* back =
        Animation::createWithSpriteFrames(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    // Not an argument of the factory call, so it is copied separately.
    back->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return Animate::create(back);
}

}  // namespace engine
