#pragma once

#include "game/core/records/JsonField.h"

#include <string>
#include <vector>

// The battle set-up of a level with its waves (reply 100). Read the reply
// with JsonField::decodeMember(text, end, {"data"}, setup): a value tree of
// 99 waves costs a good part of a frame.
struct game_data {
    struct _class_wave {
        // One spawn group of a wave.
        struct _class_enem {
            // Enemies decoded per group.
            static constexpr size_t kMaxIds = 256;

            std::vector<long long> ID;  // enemy kinds, in spawn order
            double time = 1.0;          // seconds between spawns
            long long waypoint = 1;     // lane group 1-4
            double wtime = 1.0;         // seconds before the next group

            template <class V, class... R>
            static void fields(V&& visit, R&... r) {
                visit("ID", JsonField::limited(r.ID, kMaxIds)...);
                visit("time", r.time...);
                visit("waypoint", r.waypoint...);
                visit("wtime", r.wtime...);
            }

            bool decode(const Json::Value& value);
            Json::Value encode() const;
            bool operator==(const _class_enem& other) const;
            bool operator!=(const _class_enem& other) const { return !(*this == other); }
        };

        // Spawn groups decoded per wave.
        static constexpr size_t kMaxGroups = 64;

        long long count = 8;  // number of spawn groups
        std::vector<_class_enem> enem;
        long long t_count = 3;
        double w_time = 5.0;  // seconds before the next wave

        template <class V, class... R>
        static void fields(V&& visit, R&... r) {
            visit("count", r.count...);
            visit("enem", JsonField::limited(r.enem, kMaxGroups)...);
            visit("t_count", r.t_count...);
            visit("w_time", r.w_time...);
        }

        bool decode(const Json::Value& value);
        Json::Value encode() const;
        bool operator==(const _class_wave& other) const;
        bool operator!=(const _class_wave& other) const { return !(*this == other); }
    };

    // Waves decoded: a stage holds at most 99.
    static constexpr size_t kMaxWaves = 99;

    long long ATM = 1;  // highest arrow tower level; below 1 locks the kind
    long long HTM = 1;  // highest giant hammer tower level
    long long Hp = 20;  // castle health
    long long PTM = 1;  // highest poison tower level
    long long TTM = 1;  // highest trebuchet tower level
    long long money = 500;
    std::vector<_class_wave> wave;

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("ATM", r.ATM...);
        visit("HTM", r.HTM...);
        visit("Hp", r.Hp...);
        visit("PTM", r.PTM...);
        visit("TTM", r.TTM...);
        visit("money", r.money...);
        visit("wave", JsonField::limited(r.wave, kMaxWaves)...);
    }

    bool decode(const Json::Value& value);
    // Parses the text and decodes it; text that is not JSON prints "parse err!",
    // changes nothing and gives false.
    bool decode(const std::string& text);
    bool decode(const char* text);
    Json::Value encode() const;
    bool operator==(const game_data& other) const;
    bool operator!=(const game_data& other) const { return !(*this == other); }
};
