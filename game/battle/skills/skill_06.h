#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "game/battle/skills/Skill.h"

class Fire;

// Skill 6 ("GeAnGuanHuo"): three fires on the nearest road, and damage
// every frame to the enemies in the area, for Delay seconds.
class skill_06 : public Skill {
public:
    static skill_06* initSkill(const gk_data::_class_Skill& record);

    // Tags of the fires on the battle layer: 26, 27 and 28.
    static constexpr int kFireTagBase = 25;

    std::string getClassName() const override { return "skill_06"; }

    void Logic(float dt);

    int getLaidCount() const { return m_laidCount; }
    // The fires of the cast under way, in laying order.
    std::vector<Fire*> getFires() const;

protected:
    skill_06() = default;
    friend struct engine::Factory;

    void initAnimation();
    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    void removeFires();

    int m_laidCount = 0;
    std::vector<engine::RefPtr<Fire>> m_fires;
};
