#pragma once

#include <json/json.h>

#include <string>
#include <vector>

// One owned hero of the "intensify" hero list (reply 29): the 15-field
// "info" text and the two skill ids of "skill".
struct IntensifyHero {
    int id = 0;
    int kind = 0;
    int level = 0;
    std::string type;
    int attack = 0;
    int defence = 0;
    int health = 0;
    int hit = 0;
    int dodge = 0;
    // Trained bonuses of fields 9 to 13: attack, defence, health, hit, dodge.
    int trainedAttack = 0;
    int trainedDefence = 0;
    int trainedHealth = 0;
    int trainedHit = 0;
    int trainedDodge = 0;
    // Field 10 read as a decimal number: the re-roll screen's grade value.
    float gradeValue = 0.0f;
    int nextExp = 0;  // field 14
    int skills[2] = {0, 0};
};

// The hero list of "/?ct=info&ac=intensify&usersn=%s", read once for the
// upgrade, training and re-roll screens.
class IntensifyHeroList {
public:
    static constexpr int kReplyId = 29;
    static constexpr const char* kRequest = "/?ct=info&ac=intensify&usersn=%s";
    // More entries than this are not read.
    static constexpr int kMaxHeroes = 100;
    static constexpr int kInfoFields = 15;

    // The entries "1" to "n" of the reply's data in order; an entry without
    // an "info" text is skipped with a log line. Missing fields read as 0.
    static std::vector<IntensifyHero> read(const Json::Value& data);
    // One "info" text; false when it has fewer than 15 fields.
    static bool parseInfo(const std::string& info, IntensifyHero& out);
    // The two ids of a "skill" text; missing ones are 0.
    static void parseSkills(const std::string& text, int out[2]);
    // A request path of the hero screens: the query-encoded user number
    // first, then up to two integers; empty when it does not fit.
    static std::string path(const char* format, int a = 0, int b = 0);
};
