/*
 * Turns the members of a JSON object into an ordered list of records. achievementsFromData keeps
 * the names that keyNumber accepts, sorts them by number and decodes each into a new autoreleased
 * record, which the list then holds by RefPtr.
 */
#include "game/castle/achievements/AchievementVO.h"

#include <algorithm>
#include <utility>

#include "engine/base/Create.h"
#include "game/core/records/JsonField.h"

namespace {

// A key written as a positive decimal number without leading zeros, that
// fits an int; 0 otherwise.
int keyNumber(const std::string& key) {
    // At most nine digits keep the value below 1,000,000,000, so it fits an int: "10" gives 1 * 10
    // + 0 = 10, while "0", "01" and "-1" give 0.
    if (key.empty() || key.size() > 9 || key[0] == '0') return 0;
    int value = 0;
    for (const char c : key) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

AchievementVO* AchievementVO::create() {
    auto* record = new AchievementVO();
    record->autorelease();
    return record;
}

void AchievementVO::decode(const Json::Value& value) { JsonField::decode(value, *this); }

AchievementList achievementsFromData(const Json::Value& data) {
    AchievementList list;
    if (!data.isObject()) return list;
    std::vector<std::pair<int, std::string>> keys;
    for (const std::string& name : data.getMemberNames()) {
        if (const int number = keyNumber(name)) keys.emplace_back(number, name);
    }
    // Sorting on the parsed number puts "2" before "10", which text order would not.
    std::sort(keys.begin(), keys.end());
    for (const auto& key : keys) {
        AchievementVO* record = AchievementVO::create();
        if (const Json::Value* member = JsonField::member(data, key.second.c_str())) record->decode(*member);
        list.emplace_back(record);
    }
    return list;
}
