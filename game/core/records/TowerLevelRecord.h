#pragma once

#include "game/core/records/JsonField.h"

// The numbers of one tower level; the four tower kinds share this body.
struct TowerLevelRecord {
    long long air = 0;  // 1 = may attack flying enemies
    double atk = 0;
    double atkSpeed = 0;  // attacks per second
    long long id = 0;
    long long price = 0;    // price of building or reaching this level
    double range = 0;       // map tiles
    double retard = 0;      // slowing factor
    double retardTime = 0;  // seconds
    long long splashDis = 0;
    long long upgradePrice = 0;  // price of the next level

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("air", r.air...);
        visit("atk", r.atk...);
        visit("atkSpeed", r.atkSpeed...);
        visit("id", r.id...);
        visit("price", r.price...);
        visit("range", r.range...);
        visit("retard", r.retard...);
        visit("retardTime", r.retardTime...);
        visit("splashDis", r.splashDis...);
        visit("upgradePrice", r.upgradePrice...);
    }

    bool decode(const Json::Value& value);
    bool operator==(const TowerLevelRecord& other) const;
    bool operator!=(const TowerLevelRecord& other) const { return !(*this == other); }
};
