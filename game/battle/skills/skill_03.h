#pragma once

#include "game/battle/skills/Skill.h"

// Skill 3 ("JieDaoShaRen"): the battle hero's damage +30 % until Delay
// seconds after the opening animation.
class skill_03 : public Skill {
public:
    static skill_03* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_03"; }

    void AnimationFinished_s(engine::Node* node);

    // The hero's damage before the boost, while the boost holds.
    int getSavedDamage() const { return m_savedDamage; }
    bool isBoosting() const { return m_boosting; }

protected:
    skill_03() = default;
    friend struct engine::Factory;

    void initAnimation();
    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    int m_savedDamage = 0;
    bool m_boosting = false;
};
