#pragma once

#include "game/battle/skills/Skill.h"

// Skill 14 ("waterSkill"): a water spout that strikes the area every 0.5 s
// while its animation plays.
class skill_14 : public Skill {
public:
    static constexpr float kLogicInterval = 0.5f;

    static skill_14* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_14"; }
    static engine::Point parkedAt() { return engine::Point(1500.0f, 960.0f); }

    void initAnimation();
    void Logic(float dt);
    void startAnimation(const engine::Point& point);
    void AnimationFinished();
    engine::Sprite* getEffectSprite() const { return m_effect; }

protected:
    skill_14() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;

private:
    engine::Sprite* m_effect = nullptr;
};
