#pragma once

#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"
#include "game/core/records/gk_data.h"

// Base of the twenty battle skills.
class Skill : public engine::Node {
public:
    static constexpr int kFirstId = 1;
    static constexpr int kLastId = 20;

    // Null for an id outside 1 to 20.
    static Skill* SkillWithSkillType(const gk_data::_class_Skill& record);

    std::string getClassName() const override { return "Skill"; }

    long long getSkillID() const { return m_record.ID; }
    // Base name of the skill's pictures and sheet.
    std::string getAssetName() const;

protected:
    Skill() = default;
    friend struct engine::Factory;

private:
    gk_data::_class_Skill m_record;
};
