#pragma once

#include "game/battle/skills/Skill.h"

// Skill 8 ("LiDaiTaoJiang").
class skill_8 : public Skill {
public:
    static skill_8* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_8"; }

protected:
    skill_8() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
};
