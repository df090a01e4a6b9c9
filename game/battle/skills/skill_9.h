#pragma once

#include "game/battle/skills/Skill.h"

// Skill 9 ("shenShouQianYang"): enemies killed inside the area pay double
// money, until Delay seconds after the opening animation.
class skill_9 : public Skill {
public:
    static skill_9* initSkill(const gk_data::_class_Skill& record);

    static engine::Point parkSpot() { return engine::Point(1500.0f, 960.0f); }
    static constexpr float kMoneyFactor = 2.0f;

    std::string getClassName() const override { return "skill_9"; }

    void AnimationFinished_s(engine::Node* node);
    void AnimationFinished_e(engine::Node* node);
    void Logic(float dt);
    // The closing animation at `at`, then parked.
    void startAnimation(const engine::Point& at);

    engine::Sprite* getEffectSprite() const { return m_sprite; }

protected:
    skill_9() = default;
    friend struct engine::Factory;

    void initAnimation();
    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    engine::Sprite* m_sprite = nullptr;
};
