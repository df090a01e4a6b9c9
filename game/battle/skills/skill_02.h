#pragma once

#include "game/battle/skills/Skill.h"

// Skill 2 ("skill_02"), the whirlpool: every 0.6 s it may throw one enemy of
// its area into the air; a thrown enemy falls and takes a blow.
class skill_02 : public Skill {
public:
    static skill_02* initSkill(const gk_data::_class_Skill& record);

    static engine::Point parkSpot() { return engine::Point(1000.0f, 700.0f); }
    // Pixels per second of a thrown enemy.
    static constexpr float kFlightSpeed = 300.0f;

    std::string getClassName() const override { return "skill_02"; }

    void Logic(float dt);
    // The landing of a thrown enemy.
    void MoveFinished(engine::Node* node);

    // The area: the square of side Range whose upper right corner is the skill.
    engine::Rect throwArea() const;
    engine::Sprite* getEffectSprite() const { return m_sprite; }
    const engine::Point& getLaunchPoint() const { return m_launch; }
    const engine::Point& getLandingPoint() const { return m_landing; }
    float getFallTime() const { return m_fallTime; }

protected:
    skill_02() = default;
    friend struct engine::Factory;

    void initAnimation();
    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    void throwEnemy(Enemy* enemy);

    engine::Sprite* m_sprite = nullptr;
    engine::Point m_launch;
    engine::Point m_landing;
    float m_fallTime = 0.0f;
};
