#pragma once

#include "game/core/records/JsonField.h"

#include <string>
#include <vector>

// The result of a battle or a sweep (replies 32, 50, 10001, 10002).
struct gameOver_data {
    // An achievement reached.
    struct _class_attain {
        std::string name;

        template <class V, class... R>
        static void fields(V&& visit, R&... r) {
            visit("name", r.name...);
        }

        bool decode(const Json::Value& value);
        bool operator==(const _class_attain& other) const;
        bool operator!=(const _class_attain& other) const { return !(*this == other); }
    };

    // The reward hero; its "type" is a string.
    struct _class_hero {
        long long ID = 0;
        std::string name;
        std::string type;

        template <class V, class... R>
        static void fields(V&& visit, R&... r) {
            visit("ID", r.ID...);
            visit("name", r.name...);
            visit("type", r.type...);
        }

        bool decode(const Json::Value& value);
        bool operator==(const _class_hero& other) const;
        bool operator!=(const _class_hero& other) const { return !(*this == other); }
    };

    // A reward item.
    struct _class_item {
        long long ID = 0;
        long long color = 0;
        long long level = 0;
        std::string name;
        long long quality = 0;
        std::string texture;
        long long type = 0;  // 10 gem, 15 consumable, other values equipment

        template <class V, class... R>
        static void fields(V&& visit, R&... r) {
            visit("ID", r.ID...);
            visit("color", r.color...);
            visit("level", r.level...);
            visit("name", r.name...);
            visit("quality", r.quality...);
            visit("texture", r.texture...);
            visit("type", r.type...);
        }

        bool decode(const Json::Value& value);
        bool operator==(const _class_item& other) const;
        bool operator!=(const _class_item& other) const { return !(*this == other); }
    };

    // Entries decoded, as many as the result screen can show: banners from
    // y 600 down in steps of 60, item icons from x 280 in steps of 100.
    static constexpr size_t kMaxAttains = 11;
    static constexpr size_t kMaxItems = 8;

    long long UserExp = 0;  // experience of the lord
    std::vector<_class_attain> attain;
    long long blood = 0;  // action points left
    long long exp = 0;    // experience of the heroes
    long long first = 0;  // 1 = first clear of the level
    _class_hero hero;     // decoded only from an object
    long long isAttain = 0;
    long long isHero = 0;
    long long isItem = 0;
    std::vector<_class_item> item;
    long long money = 0;    // knife coins won
    long long upgrade = 0;  // 1 = the lord gained a level

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("UserExp", r.UserExp...);
        visit("attain", JsonField::limited(r.attain, kMaxAttains)...);
        visit("blood", r.blood...);
        visit("exp", r.exp...);
        visit("first", r.first...);
        visit("hero", r.hero...);
        visit("isAttain", r.isAttain...);
        visit("isHero", r.isHero...);
        visit("isItem", r.isItem...);
        visit("item", JsonField::limited(r.item, kMaxItems)...);
        visit("money", r.money...);
        visit("upgrade", r.upgrade...);
    }

    bool decode(const Json::Value& value);
    bool operator==(const gameOver_data& other) const;
    bool operator!=(const gameOver_data& other) const { return !(*this == other); }
};
