/*
 * Declares a shared map from names to animations, reached through getInstance since the
 * constructor is private. The map holds RefPtr entries, while lookups hand out plain pointers.
 */
#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/resources/Animation.h"

namespace engine {

// Animations by name.
class AnimationCache {
public:
    static AnimationCache* getInstance();

    void addAnimation(Animation* animation, const std::string& name);
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    void removeAll() { m_animations.clear(); }

private:
    AnimationCache() = default;
    std::map<std::string, RefPtr<Animation>> m_animations;
};

}  // namespace engine
