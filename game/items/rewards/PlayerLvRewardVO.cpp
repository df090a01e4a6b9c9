/*
 * Creates autoreleased milestone records and fills them from JSON through the shared field
 * visitor.
 */
#include "game/items/rewards/PlayerLvRewardVO.h"

PlayerLvRewardVO* PlayerLvRewardVO::create() {
    auto* record = new PlayerLvRewardVO();
    record->autorelease();
    return record;
}

void PlayerLvRewardVO::decode(const Json::Value& value) { JsonField::decode(value, *this); }
