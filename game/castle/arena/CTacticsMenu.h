#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "game/castle/arena/TaticField_Structure.h"

namespace engine {
class HttpResponse;
class Scene;
}  // namespace engine

// Active cells of the five formations, in tag order (7164 .. 7168).
extern const int kTacticsFieldMasks[5][9];

// The arena's first screen: five formations, the 3x3 field and the bench of
// hero cards dragged between them; every change goes to the server at once.
class CTacticsMenu : public engine::Layer {
public:
    static constexpr int kFirstTactics = 7164;
    static constexpr int kTacticsCount = 5;
    // The formation an unknown tag falls back to.
    static constexpr int kDefaultTactics = kFirstTactics;
    static constexpr int kCells = 9;

    static engine::Scene* scene();
    static CTacticsMenu* create();

    std::string getClassName() const override { return "CTacticsMenu"; }

    // --- the field's rules
    // The row of kTacticsFieldMasks for a formation; an unknown tag gives the
    // default formation's row.
    static int tacticsRow(int tag);
    static bool isKnownTactics(int tag);
    static bool isActiveCell(int tag, int cell);
    // The server's position of a cell: the count of active cells up to and
    // including it (1..5); 0 for an inactive cell or one off the field.
    static int positionOf(int tag, int cell);
    // The cell of position 1..5, or -1.
    static int cellOfPosition(int tag, int position);
    // Where the heroes go on a change of formation: entry c of the result
    // is the index in `occupied` of the hero that stands on cell c of the new
    // formation, or -1. `occupied` lists, in cell order, whether each of the
    // old formation's five places held a hero.
    static std::vector<int> reseat(int oldTag, int newTag, const std::vector<bool>& occupiedPlaces);

protected:
    friend struct engine::Factory;
    CTacticsMenu() = default;
    bool init() override;
};
