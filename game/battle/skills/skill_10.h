#pragma once

#include "game/battle/skills/Skill.h"

// Skill 10 ("JieShiHuanHun"): the battle hero attacks 30 % more often for
// Delay seconds.
class skill_10 : public Skill {
public:
    static skill_10* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_10"; }

    // The hero's attack interval before the boost, while the boost holds.
    float getSavedInterval() const { return m_savedInterval; }
    bool isBoosting() const { return m_boosting; }

protected:
    skill_10() = default;
    friend struct engine::Factory;

    void initAnimation();
    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    void apply();

    float m_savedInterval = 0.0f;
    bool m_boosting = false;
};
