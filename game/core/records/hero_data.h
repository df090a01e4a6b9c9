#pragma once

#include "game/core/records/HeroRecord.h"
#include "game/core/records/JsonField.h"

#include <string>
#include <vector>

// The heroes the player can put into the lineup (reply 21).
struct hero_data {
    struct _class_hero : HeroRecord {
        using HeroRecord::decode;
        // Parses the text and decodes it; text that is not JSON prints
        // "parse err!", changes nothing and gives false.
        bool decode(const std::string& text);
        bool decode(const char* text);
    };

    // Heroes decoded: far more than the ten hero kinds; the list's cards
    // from the thirteenth on already lie below the screen.
    static constexpr size_t kMaxHeroes = 100;

    std::vector<_class_hero> hero;

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("hero", JsonField::limited(r.hero, kMaxHeroes)...);
    }

    bool decode(const Json::Value& value);
    bool operator==(const hero_data& other) const;
    bool operator!=(const hero_data& other) const { return !(*this == other); }
};
