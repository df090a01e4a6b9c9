/*
 * Keeps animations under their names in one shared instance, built on first use. Adding under a
 * name already taken replaces the earlier entry; a null animation or an empty name is ignored, and
 * an unknown name gives null.
 */
#include "engine/resources/AnimationCache.h"

namespace engine {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache cache;
    return &cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation && !name.empty()) m_animations[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto found = m_animations.find(name);
    return found == m_animations.end() ? nullptr : found->second.get();
}

void AnimationCache::removeAnimationByName(const std::string& name) { m_animations.erase(name); }

}  // namespace engine
