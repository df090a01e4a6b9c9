#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

// Plays an animation's frames on a sprite: each frame shows for the
// animation's delay, the whole run repeats for its loops (0 counts as 1),
// and when the animation asks for it the frame the sprite had at the start
// comes back at the end. An animation without frames ends on the first step.
// On a node that is not a sprite it does nothing.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // The frames in reverse order, same delay and loops.
    ActionInterval* reverse() override;

    Animation* getAnimation() const { return m_animation.get(); }

    // Index of the frame shown at normalised time t.
    static size_t frameIndexAt(float t, size_t frameCount, unsigned int loops);

protected:
    Animate() = default;

    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;
};

}  // namespace engine
