/*
 * Leaves decoding, encoding and comparing to JsonField; decode returns true whatever the value
 * held.
 */
#include "game/core/records/HeroRecord.h"

bool HeroRecord::decode(const Json::Value& value) {
    JsonField::decode(value, *this);
    return true;
}

Json::Value HeroRecord::encode() const { return JsonField::encode(*this); }

bool HeroRecord::operator==(const HeroRecord& other) const { return JsonField::equal(*this, other); }
