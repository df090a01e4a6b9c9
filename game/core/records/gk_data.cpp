/*
 * Decodes and compares the stage record of a city with its skills and prizes through JsonField;
 * the heroes take their conversions from HeroRecord, except for the text form added here. The
 * decode results are true for whatever value comes in.
 */
#include "game/core/records/gk_data.h"

bool gk_data::_class_Skill::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool gk_data::_class_Skill::operator==(const _class_Skill& other) const { return JsonField::equal(*this, other); }

std::string gk_data::_class_hero::encode2string() const { return JsonField::styled(encode()); }

bool gk_data::_class_prize::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool gk_data::_class_prize::operator==(const _class_prize& other) const { return JsonField::equal(*this, other); }

bool gk_data::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool gk_data::operator==(const gk_data& other) const { return JsonField::equal(*this, other); }
