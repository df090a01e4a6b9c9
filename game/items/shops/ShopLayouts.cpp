/*
 * Gives the shops' two card grids as PagedGrid layouts and finds the spot for a pop-up beside a
 * card.
 */
#include "game/items/shops/ShopLayouts.h"

namespace shoplayout {

PagedGrid::Layout nineToAPage() {
    PagedGrid::Layout layout;
    layout.first = engine::Point(18, 428);
    layout.columnStep = 254;
    layout.rowStep = 142;
    layout.columns = 3;
    layout.rows = 3;
    layout.pageWidth = 762;
    layout.threshold = 20;
    layout.duration = 0.4f;
    return layout;
}

PagedGrid::Layout fourToAPage() {
    PagedGrid::Layout layout;
    layout.first = engine::Point(18, 193);
    layout.columnStep = 230;
    layout.columns = 4;
    layout.rows = 1;
    layout.pageWidth = 980;
    layout.threshold = 20;
    layout.duration = 0.4f;
    return layout;
}

// For the nineToAPage columns: 272 + 240 = 512 stays on the right, 526 + 240 = 766 passes 720 and
// becomes 526 - 240 = 286.
engine::Point popUpBeside(const engine::Point& card) {
    return engine::Point(card.x + 240 > 720 ? card.x - 240 : card.x + 240, card.y);
}

}  // namespace shoplayout
