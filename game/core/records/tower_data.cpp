/*
 * Decodes and compares the tower level tables through JsonField's field lists.
 */
#include "game/core/records/tower_data.h"

bool tower_data::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool tower_data::operator==(const tower_data& other) const { return JsonField::equal(*this, other); }
