#pragma once

#include "game/battle/skills/Skill.h"

// Skill 16 ("ShangWuChouTi"): every enemy on the map walks at Ratio per cent
// of its speed while the effect lasts.
class skill_16 : public Skill {
public:
    static constexpr int kMarkerTag = 8564824;
    static constexpr float kLogicInterval = 0.35f;
    static constexpr unsigned int kMarkerLoops = 50;

    static skill_16* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_16"; }

    void initAnimation();
    void Logic(float dt);
    void startAnimation(const engine::Point& point);
    int getMarkerCount() const { return m_markers; }

protected:
    skill_16() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    int m_markers = 0;
};
