/*
 * Decodes the login record in place through JsonField and compares two records.
 */
#include "game/core/records/lodin_data.h"

bool lodin_data::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool lodin_data::operator==(const lodin_data& other) const { return JsonField::equal(*this, other); }
