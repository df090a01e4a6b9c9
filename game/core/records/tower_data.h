#pragma once

#include "game/core/records/JsonField.h"
#include "game/core/records/TowerLevelRecord.h"

#include <vector>

// The level tables of the four tower kinds (reply 24); element i of a list
// is tower level i + 1.
struct tower_data {
    struct _class_ArrowTower : TowerLevelRecord {};
    struct _class_GiantHammerTower : TowerLevelRecord {};
    struct _class_PoisonTower : TowerLevelRecord {};
    struct _class_TrebuchetTower : TowerLevelRecord {};

    std::vector<_class_ArrowTower> ArrowTower;
    std::vector<_class_GiantHammerTower> GiantHammerTower;
    std::vector<_class_PoisonTower> PoisonTower;
    std::vector<_class_TrebuchetTower> TrebuchetTower;

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("ArrowTower", r.ArrowTower...);
        visit("GiantHammerTower", r.GiantHammerTower...);
        visit("PoisonTower", r.PoisonTower...);
        visit("TrebuchetTower", r.TrebuchetTower...);
    }

    bool decode(const Json::Value& value);
    bool operator==(const tower_data& other) const;
    bool operator!=(const tower_data& other) const { return !(*this == other); }
};
