#pragma once

#include "tests/server/RecordedRequest.h"

#include <json/value.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testserver {

// Which requests a scenario rule takes.
//
// Keys:
//   "ct/ac"               path "/" with those ct and ac ("info/get"); an empty
//                         ac ("info/") means the request has no ac
//   "/path" or "/path?q"  that path, with ct, ac and further arguments taken
//                         from the query text ("/?ac=getsn", "/pp.php?ac=update",
//                         "/placard.txt")
//   {"path": "/", "ct": "info", "ac": "get", "args": {"usersn": "10001"}}
// A ct or ac that the key leaves out must be absent from the request; "*"
// takes any value or none. Further arguments must be there with the value
// given ("*": any value); arguments the key does not name are free.
class RequestMatch {
public:
    static bool fromJson(const Json::Value& key, RequestMatch& out, std::string* error);
    static bool fromKey(const std::string& key, RequestMatch& out, std::string* error = nullptr);
    // Adds a further argument to match.
    RequestMatch& arg(const std::string& name, const std::string& value);

    bool matches(const std::string& path, const QueryArgs& args) const;

private:
    struct ArgRule {
        enum class Kind { Absent, Any, Equals };
        Kind kind = Kind::Absent;
        std::string value;
    };
    static ArgRule argRule(const std::optional<std::string>& value);
    static bool argMatches(const ArgRule& rule, const QueryArgs& args, const std::string& name);

    std::string m_path = "/";
    ArgRule m_ct;
    ArgRule m_ac;
    std::vector<std::pair<std::string, std::string>> m_args;
};

}  // namespace testserver
