/*
 * Makes one offer record with the header's defaults, handed to autorelease before it is returned.
 */
#include "game/items/shops/TimeLimitedMerchandiseVO.h"

TimeLimitedMerchandiseVO* TimeLimitedMerchandiseVO::create() {
    auto* record = new TimeLimitedMerchandiseVO();
    record->autorelease();
    return record;
}
