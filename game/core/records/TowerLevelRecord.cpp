/*
 * Both methods walk the member table; decode returns true even for a non-object.
 */
#include "game/core/records/TowerLevelRecord.h"

bool TowerLevelRecord::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

bool TowerLevelRecord::operator==(const TowerLevelRecord& other) const { return JsonField::equal(*this, other); }
