#pragma once

#include "game/battle/skills/Skill.h"

// Skill 18 ("FanKeWeiZhu"): AddHp hearts fly from the castle to the HUD; each
// that arrives gives the castle one health point.
class skill_18 : public Skill {
public:
    static constexpr int kHeartZ = 320;
    static constexpr float kHeartSpeed = 250.0f;
    static constexpr float kHeartTurn = 3050.0f;

    static skill_18* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_18"; }

    void initAnimation();
    void MoveFinished(engine::Node* heart);
    engine::Sprite* getEffectSprite() const { return m_effect; }
    // Seconds heart i of n waits before it leaves (never negative).
    static float heartWait(int i, int n);

protected:
    skill_18() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    void animationDone();

    engine::Sprite* m_effect = nullptr;
};
