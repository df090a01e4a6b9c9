#pragma once

#include "game/battle/skills/Skill.h"

// Skill 20 ("FanJianJi"): every enemy on the map loses Ratio per cent of its
// total health, once, 0.35 s after the cast; the markers stay 5 s.
class skill_20 : public Skill {
public:
    static constexpr int kMarkerTag = 9655858;
    static constexpr float kStrikeAfter = 0.35f;
    static constexpr float kEffectSeconds = 5.0f;
    static constexpr unsigned int kMarkerLoops = 50;

    static skill_20* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_20"; }

    void initAnimation();
    void Logic(float dt);
    void startAnimation(const engine::Point& point);
    int getMarkerCount() const { return m_markers; }

protected:
    skill_20() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    int m_markers = 0;
};
