/*
 * Loads scenarios from JSON and picks the reply for each request. Text passes through readJson,
 * then a rule parser that hands keys to RequestMatch and replies to ScenarioReply, and each level
 * puts its place in front of the error text. Results are built in local objects and handed over
 * only when everything has parsed. Afterwards answer walks the rules in order and advances a
 * counter in the rule it uses, so the same request can get different replies over time.
 */
#include "tests/server/Scenario.h"

#include <json/reader.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

namespace testserver {

namespace {

bool fail(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
    return false;
}

// Duplicate keys and trailing text are errors here. The reader can also throw, for instance on
// nesting that is too deep, and the catch turns that into the same false and message.
bool readJson(const std::string& text, Json::Value& out, std::string* error) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["rejectDupKeys"] = true;
    builder["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &out, &errors)) {
            return fail(error, "scenario JSON: " + errors);
        }
    } catch (const std::exception& e) {
        return fail(error, std::string("scenario JSON: ") + e.what());
    }
    return true;
}

// Rules parsed before a bad one remain in out, so callers pass a container they can throw away.
bool addRuleArray(const Json::Value& rules, std::vector<Scenario::Rule>& out, std::string* error) {
    if (!rules.isArray()) {
        return fail(error, "\"rules\" must be an array");
    }
    for (Json::ArrayIndex i = 0; i < rules.size(); ++i) {
        Scenario::Rule rule;
        std::string why;
        if (!Scenario::ruleFromJson(rules[i], rule, &why)) {
            return fail(error, "rule " + std::to_string(i) + ": " + why);
        }
        out.push_back(std::move(rule));
    }
    return true;
}

}  // namespace

Scenario::Rule Scenario::rule(const std::string& key, std::vector<ScenarioReply> replies) {
    Rule rule;
    // No error text is passed on. On a malformed key the replies stay empty, and answer skips such
    // a rule.
    if (RequestMatch::fromKey(key, rule.match)) {
        rule.replies = std::move(replies);
    }
    return rule;
}

bool Scenario::ruleFromJson(const Json::Value& value, Rule& out, std::string* error) {
    if (!value.isObject()) {
        return fail(error, "a rule is an object");
    }
    for (const std::string& name : value.getMemberNames()) {
        if (name != "match" && name != "args" && name != "reply" && name != "replies") {
            return fail(error, "unknown rule member \"" + name + "\"");
        }
    }
    Rule rule;
    if (!value.isMember("match")) {
        return fail(error, "a rule needs \"match\"");
    }
    if (!RequestMatch::fromJson(value["match"], rule.match, error)) {
        return false;
    }
    // Applied after "match", so a ct or ac given here replaces the rule the key set, while other
    // names add conditions.
    if (value.isMember("args")) {
        const Json::Value& args = value["args"];
        if (!args.isObject()) {
            return fail(error, "rule \"args\" must be an object");
        }
        for (const std::string& name : args.getMemberNames()) {
            if (!args[name].isString() && !args[name].isIntegral()) {
                return fail(error, "rule argument \"" + name + "\" must be a text or an integer");
            }
            rule.match.arg(name, args[name].asString());
        }
    }
    // Equal flags mean both members or neither, and both cases are refused.
    if (value.isMember("reply") == value.isMember("replies")) {
        return fail(error, "a rule has either \"reply\" or \"replies\"");
    }
    if (value.isMember("reply")) {
        ScenarioReply reply;
        if (!ScenarioReply::fromJson(value["reply"], reply, error)) {
            return false;
        }
        rule.replies.push_back(std::move(reply));
    } else {
        const Json::Value& replies = value["replies"];
        // An empty array is refused because answer would skip the rule without a word.
        if (!replies.isArray() || replies.empty()) {
            return fail(error, "rule \"replies\" must be a non-empty array");
        }
        for (Json::ArrayIndex i = 0; i < replies.size(); ++i) {
            ScenarioReply reply;
            if (!ScenarioReply::fromJson(replies[i], reply, error)) {
                return false;
            }
            rule.replies.push_back(std::move(reply));
        }
    }
    out = std::move(rule);
    return true;
}

bool Scenario::parse(const std::string& jsonText, Scenario& out, std::string* error) {
    Json::Value root;
    if (!readJson(jsonText, root, error)) {
        return false;
    }
    Scenario scenario;
    // A bare array holds only rules, so the prefix "td" and the 404 default stay as they are.
    if (root.isArray()) {
        if (!addRuleArray(root, scenario.m_rules, error)) {
            return false;
        }
        out = std::move(scenario);
        return true;
    }
    if (!root.isObject()) {
        return fail(error, "a scenario is an object or an array of rules");
    }
    for (const std::string& name : root.getMemberNames()) {
        if (name != "prefix" && name != "default" && name != "rules") {
            return fail(error, "unknown scenario member \"" + name + "\"");
        }
    }
    if (root.isMember("prefix")) {
        if (!root["prefix"].isString()) {
            return fail(error, "\"prefix\" must be a text");
        }
        scenario.m_prefix = root["prefix"].asString();
    }
    if (root.isMember("default")) {
        // Collected separately so that the message can name "default" as the place of the error.
        std::string why;
        if (!ScenarioReply::fromJson(root["default"], scenario.m_default, &why)) {
            return fail(error, "default: " + why);
        }
    }
    if (root.isMember("rules") && !addRuleArray(root["rules"], scenario.m_rules, error)) {
        return false;
    }
    out = std::move(scenario);
    return true;
}

bool Scenario::loadFile(const std::string& path, Scenario& out, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail(error, "cannot read scenario file " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string why;
    // parse writes to out only on success, so a bad file leaves the caller's scenario in place.
    if (!parse(text.str(), out, &why)) {
        return fail(error, path + ": " + why);
    }
    return true;
}

void Scenario::addRule(Rule rule) { m_rules.push_back(std::move(rule)); }

// The first match wins, so a rule put here overrides those already loaded, including ones for the
// same request.
void Scenario::addRuleFirst(Rule rule) { m_rules.insert(m_rules.begin(), std::move(rule)); }

bool Scenario::addRules(const std::string& jsonText, std::string* error) {
    Json::Value root;
    if (!readJson(jsonText, root, error)) {
        return false;
    }
    std::vector<Rule> rules;
    // An object is a single rule here, whereas parse reads one as a whole scenario.
    if (root.isObject()) {
        Rule rule;
        if (!ruleFromJson(root, rule, error)) {
            return false;
        }
        rules.push_back(std::move(rule));
    } else if (!addRuleArray(root, rules, error)) {
        return false;
    }
    // Reached only when each rule has parsed, so a bad one in the text adds nothing.
    for (Rule& rule : rules) {
        m_rules.push_back(std::move(rule));
    }
    return true;
}

// Changes the served counter and takes no lock, so calls from several threads must be serialised
// by the caller.
ScenarioReply Scenario::answer(const std::string& path, const QueryArgs& args) {
    for (Rule& rule : m_rules) {
        // Skipping empty reply lists also protects the size() - 1 below, which would wrap around
        // at zero.
        if (rule.replies.empty() || !rule.match.matches(path, args)) {
            continue;
        }
        // With two replies, served values 0, 1 and 2 give indexes 0, 1 and 1: the last reply
        // repeats while the counter goes on rising.
        const size_t index = rule.served < rule.replies.size() ? rule.served : rule.replies.size() - 1;
        ++rule.served;
        return rule.replies[index];
    }
    return m_default;
}

}  // namespace testserver
