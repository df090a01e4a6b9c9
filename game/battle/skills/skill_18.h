#pragma once

#include "game/battle/skills/Skill.h"

// Skill 18 ("FanKeWeiZhu").
class skill_18 : public Skill {
public:
    static skill_18* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_18"; }

protected:
    skill_18() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
