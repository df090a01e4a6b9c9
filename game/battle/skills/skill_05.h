#pragma once

#include "engine/base/RefPtr.h"
#include "game/battle/skills/Skill.h"

// Skill 5 ("ChenHuoDaJie"), the fireball: it flies in from the upper right
// with a smoke trail and explodes on the drop point.
class skill_05 : public Skill {
public:
    static skill_05* initSkill(const gk_data::_class_Skill& record);

    static engine::Point parkSpot() { return engine::Point(1000.0f, 700.0f); }
    // The smoke trail's holder on the battle layer.
    static constexpr int kTrailTag = 91101;
    static constexpr float kFlightSeconds = 0.5f;

    std::string getClassName() const override { return "skill_05"; }

    // The fireball's flight to the drop point (the cast entry).
    void moveTo(const engine::Point& point);
    // Where the flight to `point` starts: half a window to the right, a
    // window higher.
    static engine::Point calculateStartPoint(const engine::Point& point);
    void fireballMoveFinished();
    void BurningAnimationFinished(engine::Node* node);

    engine::Sprite* getFlightSprite() const { return m_flight; }
    engine::Sprite* getExplosionSprite() const { return m_explosion; }
    // The smoke trail's holder while the fireball flies, else null.
    engine::Node* getTrail() const { return m_trail.get(); }

protected:
    skill_05() = default;
    friend struct engine::Factory;

    void initAnimation();
    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    void removeTrail();

    engine::Sprite* m_flight = nullptr;
    engine::Sprite* m_explosion = nullptr;
    engine::RefPtr<engine::Node> m_trail;
    engine::Point m_target;
};
