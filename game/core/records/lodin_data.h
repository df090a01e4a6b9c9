#pragma once

#include "game/core/records/JsonField.h"

#include <string>

// The login record, decoded from the "data" of a login reply. It is reused
// for every login, so a member a later reply leaves out keeps its value.
struct lodin_data {
    long long blood = 0;      // action points
    long long knife = 0;      // knife coins
    long long level = 0;      // lord level
    long long money = 0;      // ingots
    long long pknum = 0;      // arena fights left
    long long sw = 0;         // prestige
    long long sweep = 0;      // sweeps left today
    long long sweep_max = 0;  // sweeps per day
    long long time = 0;       // server time value
    std::string username;     // nickname
    std::string usersn;       // user number
    long long vip = 0;

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("blood", r.blood...);
        visit("knife", r.knife...);
        visit("level", r.level...);
        visit("money", r.money...);
        visit("pknum", r.pknum...);
        visit("sw", r.sw...);
        visit("sweep", r.sweep...);
        visit("sweep_max", r.sweep_max...);
        visit("time", r.time...);
        visit("username", r.username...);
        visit("usersn", r.usersn...);
        visit("vip", r.vip...);
    }

    bool decode(const Json::Value& value);
    bool operator==(const lodin_data& other) const;
    bool operator!=(const lodin_data& other) const { return !(*this == other); }
};
