#pragma once

#include "game/battle/skills/Skill.h"

// Skill 3 ("JieDaoShaRen").
class skill_03 : public Skill {
public:
    static skill_03* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_03"; }

protected:
    skill_03() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
