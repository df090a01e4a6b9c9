/*
 * Turns the hero list reply into records and builds request paths for the hero screens. read walks
 * the numbered entries, takes the skills and then the info text of each, and parseInfo assigns the
 * split fields by position. Bad entries are logged and either skipped or filled with zeros, so one
 * of them does not cost the rest of the list.
 */
#include "game/castle/heroes/IntensifyHeroList.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "game/items/model/ItemString.h"

namespace {

// False both for a missing key and for a value that cannot be read as text.
bool stringMember(const Json::Value& object, const char* key, std::string& out) {
    const Json::Value* value = JsonField::member(object, key);
    return value && JsonField::read(*value, out);
}

// strtod takes the leading number, so "12.5" gives 12.5 and an empty field 0. The range test is
// negated because comparisons with NaN are false, which sends NaN to 0 too.
float toFloat(const std::string& field) {
    const double value = std::strtod(field.c_str(), nullptr);
    // A value beyond float range or not a number shows as 0.
    if (!(value > -1e30 && value < 1e30)) return 0.0f;
    return static_cast<float>(value);
}

}  // namespace

bool IntensifyHeroList::parseInfo(const std::string& info, IntensifyHero& out) {
    const std::vector<std::string> fields = ItemString::splitFields(ItemString::cutAtCharBoundary(info, 511));
    static const std::string kEmpty;
    // Indexes past the end share one static empty string, so the returned reference stays valid
    // and short records need no checks below.
    auto field = [&](int i) -> const std::string& {
        return i < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(i)] : kEmpty;
    };
    auto number = [&](int i) { return ItemString::toInt(field(i)); };
    IntensifyHero hero;
    hero.id = number(0);
    hero.kind = number(1);
    hero.level = number(2);
    hero.type = field(3);
    hero.attack = number(4);
    hero.defence = number(5);
    hero.health = number(6);
    hero.hit = number(7);
    hero.dodge = number(8);
    hero.trainedAttack = number(9);
    hero.trainedDefence = number(10);
    hero.trainedHealth = number(11);
    hero.trainedHit = number(12);
    hero.trainedDodge = number(13);
    // The same field also fills trainedDefence; here its decimals are kept.
    hero.gradeValue = toFloat(field(10));
    hero.nextExp = number(14);
    // Carried over because the assignment below replaces the whole record, and read has already
    // put the skills into out.
    hero.skills[0] = out.skills[0];
    hero.skills[1] = out.skills[1];
    out = hero;
    // A short record is still filled in; 14 fields give false with nextExp left at 0.
    return static_cast<int>(fields.size()) >= kInfoFields;
}

void IntensifyHeroList::parseSkills(const std::string& text, int out[2]) {
    const std::vector<std::string> fields = ItemString::splitFields(ItemString::cutAtCharBoundary(text, 63));
    for (int i = 0; i < 2; ++i)
        out[i] = i < static_cast<int>(fields.size()) ? ItemString::toInt(fields[static_cast<size_t>(i)]) : 0;
}

std::vector<IntensifyHero> IntensifyHeroList::read(const Json::Value& data) {
    std::vector<IntensifyHero> heroes;
    if (!data.isObject()) {
        engine::log("IntensifyHeroList: hero list data is not an object");
        return heroes;
    }
    // The member count doubles as the highest key, so the keys are expected to run from 1 without
    // gaps.
    unsigned count = data.size();
    if (count > static_cast<unsigned>(kMaxHeroes)) {
        engine::log("IntensifyHeroList: %u heroes, %d read", count, kMaxHeroes);
        count = kMaxHeroes;
    }
    for (unsigned k = 1; k <= count; ++k) {
        const Json::Value* entry = JsonField::member(data, std::to_string(k).c_str());
        std::string info;
        if (!entry || !stringMember(*entry, "info", info)) {
            engine::log("IntensifyHeroList: hero %u without an info text", k);
            continue;
        }
        IntensifyHero hero;
        std::string skills;
        // Must come before parseInfo, which keeps the skills it finds in the record.
        if (stringMember(*entry, "skill", skills)) parseSkills(skills, hero.skills);
        // A short record is logged but still added to the list.
        if (!parseInfo(info, hero)) engine::log("IntensifyHeroList: short hero record \"%s\"", info.c_str());
        heroes.push_back(hero);
    }
    return heroes;
}

// Both integers are always passed; printf formatting ignores arguments that the format does not
// use. A result equal to the buffer size also counts as too long, since the terminator needs the
// last place.
std::string IntensifyHeroList::path(const char* format, int a, int b) {
    char path[HttpPost::kPathBufferSize];
    const int n = std::snprintf(path, sizeof path, format, HttpPost::encodeQueryValue(g_szUserID).c_str(), a, b);
    if (n < 0 || static_cast<size_t>(n) >= sizeof path) return "";
    return path;
}
