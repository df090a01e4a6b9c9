#pragma once

#include "game/battle/skills/Skill.h"

// Skill 15 ("GuanMenZhuoZei"): a gate that holds the enemies in its area from
// the cast until its closing animation has played; all go on together.
class skill_15 : public Skill {
public:
    static constexpr float kLogicInterval = 0.2f;

    static skill_15* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_15"; }
    static engine::Point parkedAt() { return engine::Point(1500.0f, 960.0f); }

    void initAnimation();
    void Logic(float dt);
    void startAnimation(const engine::Point& point);
    void endAnimation();
    // The square of side Range standing on the skill's point.
    engine::Rect gateArea() const;
    engine::Sprite* getEffectSprite() const { return m_effect; }

protected:
    skill_15() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    void closed();

    engine::Sprite* m_effect = nullptr;
};
