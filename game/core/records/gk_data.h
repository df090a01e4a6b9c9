#pragma once

#include "game/core/records/HeroRecord.h"
#include "game/core/records/JsonField.h"

#include <string>
#include <vector>

// The stage record of one city (reply 20).
struct gk_data {
    // A battle skill of the player.
    struct _class_Skill {
        long long ATK = 0;
        long long CD = 0;  // cooldown in seconds
        long long ID = 0;  // skill number 1-20
        long long addHP = 0;
        long long delay = 0;  // duration in seconds
        long long range = 0;  // map tiles
        long long ratio = 0;  // percent

        template <class V, class... R>
        static void fields(V&& visit, R&... r) {
            visit("ATK", r.ATK...);
            visit("CD", r.CD...);
            visit("ID", r.ID...);
            visit("addHP", r.addHP...);
            visit("delay", r.delay...);
            visit("range", r.range...);
            visit("ratio", r.ratio...);
        }

        bool decode(const Json::Value& value);
        bool operator==(const _class_Skill& other) const;
        bool operator!=(const _class_Skill& other) const { return !(*this == other); }
    };

    // A hero of the lineup; element 0 of the list is the leader.
    struct _class_hero : HeroRecord {
        // encode() as indented JSON text.
        std::string encode2string() const;
    };

    // The reward of one stage and difficulty (members not in key order).
    struct _class_prize {
        long long exp = 0;
        long long gameStatus = 0;  // best result: 3 three stars, 5 two, 4 one, else none
        long long knife = 0;
        long long user_exp = 0;
        long long hero = 0;  // reward hero kind, 0 none

        template <class V, class... R>
        static void fields(V&& visit, R&... r) {
            visit("exp", r.exp...);
            visit("gameStatus", r.gameStatus...);
            visit("knife", r.knife...);
            visit("user_exp", r.user_exp...);
            visit("hero", r.hero...);
        }

        bool decode(const Json::Value& value);
        bool operator==(const _class_prize& other) const;
        bool operator!=(const _class_prize& other) const { return !(*this == other); }
    };

    // Records decoded: the battle's three skills, the lineup of a leader and
    // four heroes, a prize per stage (2) and difficulty (3).
    static constexpr size_t kMaxSkills = 3;
    static constexpr size_t kMaxHeroes = 5;
    static constexpr size_t kMaxPrizes = 6;

    std::vector<_class_Skill> Skill;
    long long diff_1 = 0;
    long long diff_2 = 0;
    std::vector<_class_hero> hero;
    std::vector<_class_prize> prize;
    long long stage_1 = 0;
    long long stage_2 = 0;

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("Skill", JsonField::limited(r.Skill, kMaxSkills)...);
        visit("diff_1", r.diff_1...);
        visit("diff_2", r.diff_2...);
        visit("hero", JsonField::limited(r.hero, kMaxHeroes)...);
        visit("prize", JsonField::limited(r.prize, kMaxPrizes)...);
        visit("stage_1", r.stage_1...);
        visit("stage_2", r.stage_2...);
    }

    bool decode(const Json::Value& value);
    bool operator==(const gk_data& other) const;
    bool operator!=(const gk_data& other) const { return !(*this == other); }
};
