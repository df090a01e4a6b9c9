#pragma once

#include "game/core/records/JsonField.h"

#include <string>

// The 20 members of a hero as the campaign replies carry it; the stage
// record's heroes and the lineup's heroes share this body.
struct HeroRecord {
    double ATKRange = 0;  // used as pixels on the battle map
    double ATKSPD = 0;    // seconds between attacks
    long long DEF = 0;
    long long EVA = 0;
    long long HP = 0;
    long long Hit = 0;
    long long ID = 0;
    double MoveSPD = 0;  // pixels per second
    long long Type = 0;  // 1 = the lineup leader
    long long atk = 0;
    long long counterAtk = 0;
    long long critical = 0;
    std::string elseStr1;
    std::string elseStr2;
    long long job = 0;
    long long level = 0;
    std::string name;
    long long s_ID_1 = 0;
    long long s_ID_2 = 0;
    std::string texture;

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("ATKRange", r.ATKRange...);
        visit("ATKSPD", r.ATKSPD...);
        visit("DEF", r.DEF...);
        visit("EVA", r.EVA...);
        visit("HP", r.HP...);
        visit("Hit", r.Hit...);
        visit("ID", r.ID...);
        visit("MoveSPD", r.MoveSPD...);
        visit("Type", r.Type...);
        visit("atk", r.atk...);
        visit("counterAtk", r.counterAtk...);
        visit("critical", r.critical...);
        visit("elseStr1", r.elseStr1...);
        visit("elseStr2", r.elseStr2...);
        visit("job", r.job...);
        visit("level", r.level...);
        visit("name", r.name...);
        visit("s_ID_1", r.s_ID_1...);
        visit("s_ID_2", r.s_ID_2...);
        visit("texture", r.texture...);
    }

    bool decode(const Json::Value& value);
    // All 20 keys: reals as reals, texts as strings, the rest as 64-bit integers.
    Json::Value encode() const;
    bool operator==(const HeroRecord& other) const;
    bool operator!=(const HeroRecord& other) const { return !(*this == other); }
};
