/*
 * Decodes and compares the three nested records through their member tables. Each decode returns
 * true whatever the JSON holds, so its result does not tell whether anything was read.
 */
#include "game/core/records/enemy_data.h"

bool enemy_data::_class_enemy::_class_skillBase::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool enemy_data::_class_enemy::_class_skillBase::operator==(const _class_skillBase& other) const {
    return JsonField::equal(*this, other);
}

// Fills skillBase through its fields(), not through its decode().
bool enemy_data::_class_enemy::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool enemy_data::_class_enemy::operator==(const _class_enemy& other) const { return JsonField::equal(*this, other); }

bool enemy_data::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool enemy_data::operator==(const enemy_data& other) const { return JsonField::equal(*this, other); }
