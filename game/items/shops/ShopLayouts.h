#pragma once

#include "engine/base/Geometry.h"
#include "game/ui/widgets/PagedGrid.h"

// Where the shops lay their cards.
namespace shoplayout {

// Item and gem cards: three columns, three rows, pages 762 apart.
PagedGrid::Layout nineToAPage();
// Chests, gifts, offers and packages: one row of four, pages 980 apart.
PagedGrid::Layout fourToAPage();
// The pop-up 240 to the right of a card, or to its left when it would pass 720.
engine::Point popUpBeside(const engine::Point& card);

}  // namespace shoplayout
