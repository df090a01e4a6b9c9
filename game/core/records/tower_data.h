/*
 * Groups the tower level records by kind and ties each list to its JSON key in fields(), the list
 * that decoding and comparing work from.
 */
#pragma once

#include "game/core/records/JsonField.h"
#include "game/core/records/TowerLevelRecord.h"

#include <vector>

// The level tables of the four tower kinds (reply 24); element i of a list
// is tower level i + 1.
struct tower_data {
    // Separate types over one base, so the compiler refuses to assign one kind's list to
    // another's.
    struct _class_ArrowTower : TowerLevelRecord {};
    struct _class_GiantHammerTower : TowerLevelRecord {};
    struct _class_PoisonTower : TowerLevelRecord {};
    struct _class_TrebuchetTower : TowerLevelRecord {};

    // Records decoded per kind: levels 1 to 5.
    static constexpr size_t kMaxLevels = 5;

    std::vector<_class_ArrowTower> ArrowTower;
    std::vector<_class_GiantHammerTower> GiantHammerTower;
    std::vector<_class_PoisonTower> PoisonTower;
    std::vector<_class_TrebuchetTower> TrebuchetTower;

    // The pack repeats the member for each record passed: one record gives visit(key, a.X), two
    // give visit(key, a.X, b.X).
    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("ArrowTower", JsonField::limited(r.ArrowTower, kMaxLevels)...);
        visit("GiantHammerTower", JsonField::limited(r.GiantHammerTower, kMaxLevels)...);
        visit("PoisonTower", JsonField::limited(r.PoisonTower, kMaxLevels)...);
        visit("TrebuchetTower", JsonField::limited(r.TrebuchetTower, kMaxLevels)...);
    }

    bool decode(const Json::Value& value);
    bool operator==(const tower_data& other) const;
    bool operator!=(const tower_data& other) const { return !(*this == other); }
};
