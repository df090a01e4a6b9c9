#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

// One achievement as the server reports it.
class AchievementVO : public engine::Ref {
public:
    static AchievementVO* create();

    // From a JSON object: "complete" only as an integer, "depiction" and
    // "title" only as texts; anything else keeps the member as it was.
    void decode(const Json::Value& value);

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("complete", r.complete...);
        visit("depiction", r.depiction...);
        visit("title", r.title...);
    }

    long long complete = 0;  // non-zero: reached
    std::string depiction;   // what it asks for
    std::string title;

protected:
    AchievementVO() = default;
};

using AchievementList = std::vector<engine::RefPtr<AchievementVO>>;

// The records of an achievement reply's "data": one per member whose key is
// a decimal number ("1", "2", ... "10"), in the order of those numbers; a
// member that is not an object gives a record with the defaults. Other keys,
// and "data" that is no object, give nothing.
AchievementList achievementsFromData(const Json::Value& data);
