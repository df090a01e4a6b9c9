#pragma once

#include "tests/server/RecordedRequest.h"
#include "tests/server/RequestMatch.h"
#include "tests/server/ScenarioReply.h"

#include <string>
#include <vector>

namespace testserver {

// What the loopback server answers: an ordered list of rules, each mapping the
// requests of a RequestMatch to its replies. The first rule that matches wins;
// a rule with several replies gives them in turn and then repeats the last one.
// Requests that no rule takes get the default reply (404, empty body).
//
// Scenario JSON (// comments allowed):
//   {
//     "prefix": "td",       // envelope prefix; "td" when left out
//     "default": <reply>,   // for requests no rule takes
//     "rules": [
//       {"match": "info/get", "args": {"usersn": "10001"}, "reply": <reply>},
//       {"match": "/placard.txt", "replies": [<reply>, <reply>]}
//     ]
//   }
// or the array of rules alone. Keys are described in RequestMatch.h ("args"
// beside "match" adds further arguments), replies in ScenarioReply.h.
class Scenario {
public:
    struct Rule {
        RequestMatch match;
        std::vector<ScenarioReply> replies;
        size_t served = 0;
    };

    // A rule for a key text; it has no replies and never matches when the key
    // is malformed.
    static Rule rule(const std::string& key, std::vector<ScenarioReply> replies);
    static bool ruleFromJson(const Json::Value& value, Rule& out, std::string* error);

    static bool parse(const std::string& jsonText, Scenario& out, std::string* error = nullptr);
    static bool loadFile(const std::string& path, Scenario& out, std::string* error = nullptr);

    void addRule(Rule rule);
    void addRuleFirst(Rule rule);
    // Appends rules given as JSON text: one rule object or an array of them.
    bool addRules(const std::string& jsonText, std::string* error = nullptr);

    void setDefaultReply(ScenarioReply reply) { m_default = std::move(reply); }
    void setPrefix(std::string prefix) { m_prefix = std::move(prefix); }
    const std::string& prefix() const { return m_prefix; }
    size_t ruleCount() const { return m_rules.size(); }

    // The reply to a request; moves the matching rule on to its next reply.
    ScenarioReply answer(const std::string& path, const QueryArgs& args);

private:
    std::string m_prefix = "td";
    ScenarioReply m_default = ScenarioReply::httpStatus(404);
    std::vector<Rule> m_rules;
};

}  // namespace testserver
