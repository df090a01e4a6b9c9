#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

// The skill tooltip of the stage menu and the lineup: a background with the
// skill's name, cooldown and description.
class skillInfoView : public engine::Node {
public:
    // A skill's row of t_skill in "Data_m.db": description (column 0), name
    // (column 3) and cooldown in seconds (column 5). A missing row or
    // database reads as empty texts and a cooldown of 0.
    struct SkillRow {
        bool found = false;
        std::string description;
        std::string name;
        std::string cooldown;  // as the table holds it
        int cooldownSeconds = 0;
    };
    static SkillRow readSkillRow(long long id);

    // Labels: the name, "CD %s 秒" with the cooldown text, the description.
    static skillInfoView* create(const std::string& name, const std::string& cooldown, const std::string& description);

    bool init(const std::string& name, const std::string& cooldown, const std::string& description);
    std::string getClassName() const override { return "skillInfoView"; }

    // Name, "技能CD %d" and description.
    void updateSkillInfo(const std::string& name, int cooldown, const std::string& description);

    engine::Sprite* getBackground() const { return m_pBackground; }
    engine::LabelTTF* getNameLabel() const { return m_pName; }
    engine::LabelTTF* getCooldownLabel() const { return m_pCooldown; }
    engine::LabelTTF* getDescriptionLabel() const { return m_pDescription; }

protected:
    friend struct engine::Factory;
    skillInfoView() = default;

private:
    engine::Sprite* m_pBackground = nullptr;
    engine::LabelTTF* m_pName = nullptr;
    engine::LabelTTF* m_pCooldown = nullptr;
    engine::LabelTTF* m_pDescription = nullptr;
};
