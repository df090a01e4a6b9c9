/*
 * Makes a skill node from a record whose ID lies between kFirstId and kLastId, and stores a copy
 * of that record in it.
 */
#include "game/battle/skills/Skill.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

Skill* Skill::SkillWithSkillType(const gk_data::_class_Skill& record) {
    if (record.ID < kFirstId || record.ID > kLastId) return nullptr;
    engine::log("Skill::SkillWithSkillType(%lld): not built yet", record.ID);
    Skill* skill = engine::createWithInit<Skill>();
    if (skill) skill->m_record = record;
    return skill;
}

std::string Skill::getAssetName() const {
    engine::log("Skill::getAssetName: not built yet");
    return std::string();
}
