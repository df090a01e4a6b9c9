/*
 * Declares a mine that a cast arms and a timer sets off, after which it is parked until the next
 * cast.
 */
#pragma once

#include "game/battle/skills/Skill.h"

namespace engine {
class SpriteBatchNode;
}

// Skill 13 ("diLei"): a land mine that explodes on the area when an enemy
// comes near; it waits without limit.
class skill_13 : public Skill {
public:
    static constexpr float kLogicInterval = 0.1f;
    // Part of the range within which an enemy triggers the blast: a range of 100 gives about 30.
    static constexpr float kTriggerShare = 0.3f;
    static constexpr unsigned int kBatchCapacity = 29;

    static skill_13* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_13"; }
    static engine::Point parkedAt() { return engine::Point(1500.0f, 960.0f); }

    void initAnimation();
    void Logic(float dt);
    void startAnimation(const engine::Point& point);
    void AnimationFinished();
    engine::Sprite* getEffectSprite() const { return m_effect; }
    bool isArmed() const { return m_armed; }

protected:
    skill_13() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;

private:
    // Null if the batch could not be created; m_effect is then the skill's direct child.
    engine::SpriteBatchNode* m_batch = nullptr;
    engine::Sprite* m_effect = nullptr;
    // True from the cast until the explosion starts.
    bool m_armed = false;
};
