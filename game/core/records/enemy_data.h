/*
 * Holds a list of enemy records, each with a nested ability record, and ties their members to JSON
 * keys through static member tables. Decoding, encoding and comparison all walk fields(), so a
 * member left out of its table is neither read, written nor compared. Decoding reaches nested
 * records through their fields(), while comparison reaches them through their operator==.
 */
#pragma once

#include "game/core/records/JsonField.h"

#include <string>
#include <vector>

// The enemy kinds of a level (reply 23).
struct enemy_data {
    struct _class_enemy {
        // Values of an enemy ability.
        struct _class_skillBase {
            long long CD = 0;
            long long addHp = 0;
            double addSpeed = 0;
            double cutDamage = 0;
            double dizzy = 0;
            long long dodge = 0;
            long long dueation = 0;
            long long eType = 0;
            long long phOver = 0;
            long long produceCount = 0;
            long long radius = 0;

            // The pack holds one record for encoding or for decoding a Json::Value, and two for
            // comparison, where visit gets ("CD", a.CD, b.CD).
            template <class V, class... R>
            static void fields(V&& visit, R&... r) {
                visit("CD", r.CD...);
                visit("addHp", r.addHp...);
                visit("addSpeed", r.addSpeed...);
                visit("cutDamage", r.cutDamage...);
                visit("dizzy", r.dizzy...);
                visit("dodge", r.dodge...);
                visit("dueation", r.dueation...);
                visit("eType", r.eType...);
                visit("phOver", r.phOver...);
                visit("produceCount", r.produceCount...);
                visit("radius", r.radius...);
            }

            bool decode(const Json::Value& value);
            bool operator==(const _class_skillBase& other) const;
            bool operator!=(const _class_skillBase& other) const { return !(*this == other); }
        };

        long long air = 0;  // 1 = flying
        long long cValue = 0;
        long long damage = 0;  // castle health taken at the castle
        long long hp = 0;
        long long id = 0;      // above 999: a boss
        double moveSpeed = 0;  // map tiles per second
        // Kept when the JSON has no name or one that is not a string.
        std::string name = "轻甲兵";
        long long price = 0;  // battle money for a kill
        long long skill = 0;  // ability id, 0 none
        _class_skillBase skillBase;
        std::string texture;

        template <class V, class... R>
        static void fields(V&& visit, R&... r) {
            visit("air", r.air...);
            visit("cValue", r.cValue...);
            visit("damage", r.damage...);
            visit("hp", r.hp...);
            visit("id", r.id...);
            visit("moveSpeed", r.moveSpeed...);
            visit("name", r.name...);
            visit("price", r.price...);
            visit("skill", r.skill...);
            visit("skillBase", r.skillBase...);
            visit("texture", r.texture...);
        }

        bool decode(const Json::Value& value);
        bool operator==(const _class_enemy& other) const;
        bool operator!=(const _class_enemy& other) const { return !(*this == other); }
    };

    // Records decoded: ids 1-999 are found at position id - 1, the bosses
    // 1000-1024 by their id.
    static constexpr size_t kMaxEnemies = 1024;

    // Decoding replaces the whole list. An array element that is not an object is skipped and
    // later ones move up: from [{id 1}, null, {id 3}] the enemy with id 3 lands at position 1, not
    // 2.
    std::vector<_class_enemy> enemy;

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        // The limit counts elements kept, so skipped ones do not use it up; encoding and
        // comparison take the whole list.
        visit("enemy", JsonField::limited(r.enemy, kMaxEnemies)...);
    }

    bool decode(const Json::Value& value);
    bool operator==(const enemy_data& other) const;
    bool operator!=(const enemy_data& other) const { return !(*this == other); }
};
