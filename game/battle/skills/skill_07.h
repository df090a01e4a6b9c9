#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "game/battle/skills/Skill.h"

class knife;

// Skill 7 ("knife"): three knife traps on the nearest road, and damage
// every frame to the enemies in the area, for Delay seconds.
class skill_07 : public Skill {
public:
    static skill_07* initSkill(const gk_data::_class_Skill& record);

    // Tags of the knives on the battle layer: 10, 11 and 12.
    static constexpr int kKnifeTagBase = 9;

    std::string getClassName() const override { return "skill_07"; }

    void Logic(float dt);

    int getLaidCount() const { return m_laidCount; }
    // The knives of the cast under way, in laying order.
    std::vector<knife*> getKnives() const;

protected:
    skill_07() = default;
    friend struct engine::Factory;

    void initAnimation();
    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    void removeKnives();

    int m_laidCount = 0;
    std::vector<engine::RefPtr<knife>> m_knives;
};
