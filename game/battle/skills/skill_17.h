#pragma once

#include <cstdint>
#include <set>

#include "game/battle/skills/Skill.h"

// Skill 17 ("ShuShangKaiHua"): a flower field that strikes each entering
// enemy once; an enemy struck by it is never struck by it again.
class skill_17 : public Skill {
public:
    static constexpr float kLogicInterval = 0.2f;

    static skill_17* initSkill(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "skill_17"; }
    static engine::Point parkedAt() { return engine::Point(1500.0f, 960.0f); }

    void initAnimation();
    void Logic(float dt);
    engine::Sprite* getEffectSprite() const { return m_effect; }
    bool hasStruck(const Enemy* enemy) const;

protected:
    skill_17() = default;
    friend struct engine::Factory;

    void castTo(const engine::Point& point) override;
    void endSkill() override;

private:
    engine::Sprite* m_effect = nullptr;
    // Enemies struck, by their serial number (never reused, unlike an address).
    std::set<uint64_t> m_struck;
};
