/*
 * Turns scenario keys, given as text or JSON, into conditions on a request and tests requests
 * against them. Both parsers build a local match and assign it to the output only on success, so a
 * failed parse leaves the caller's object as it was. The arguments ct and ac have rules of their
 * own that can demand absence; other arguments go into a list of name and value pairs that must
 * all be met.
 */
#include "tests/server/RequestMatch.h"

#include <cctype>

namespace testserver {

namespace {

// Returns false so that callers can report and leave in one statement; a null error drops the
// text.
bool fail(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
    return false;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // The cast matters because tolower is undefined for negative char values, which bytes above
    // 0x7F can be.
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Query decoding as the server does it: "%XX" and "+" for a space.
std::string decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// For "a=1&&b" this stores a with "1", skips the empty piece and stores b with an empty value. The
// last piece ends at query.size(), which puts start one past it and ends the loop.
QueryArgs parseQuery(const std::string& query) {
    QueryArgs args;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            // Splits at the first "=" before decoding, so "a=b=c" has the value "b=c" and an
            // encoded "%3D" or "%26" stays part of its name or value.
            const size_t eq = pair.find('=');
            if (eq == std::string::npos) {
                args.emplace(decode(pair), std::string());
            } else {
                args.emplace(decode(pair.substr(0, eq)), decode(pair.substr(eq + 1)));
            }
        }
        start = end + 1;
    }
    return args;
}

// Unlike RecordedRequest::arg, tells an absent argument from one that is present but empty.
std::optional<std::string> firstValue(const QueryArgs& args, const std::string& name) {
    auto it = args.lower_bound(name);
    if (it == args.end() || it->first != name) {
        return std::nullopt;
    }
    return it->second;
}

// Lets a key give 10001 or "10001" with the same effect, since requests carry text. Fractions,
// booleans, null and containers are refused; the unsigned branch serves values above the signed
// 64-bit range.
bool argText(const Json::Value& value, std::string& out) {
    if (value.isString()) {
        out = value.asString();
        return true;
    }
    if (value.isInt64()) {
        out = std::to_string(value.asInt64());
        return true;
    }
    if (value.isUInt64()) {
        out = std::to_string(value.asUInt64());
        return true;
    }
    return false;
}

}  // namespace

// An empty text is not absence: it yields Equals with "", which needs the argument present and
// empty.
RequestMatch::ArgRule RequestMatch::argRule(const std::optional<std::string>& value) {
    ArgRule rule;
    if (!value) {
        rule.kind = ArgRule::Kind::Absent;
    } else if (*value == "*") {
        rule.kind = ArgRule::Kind::Any;
    } else {
        rule.kind = ArgRule::Kind::Equals;
        rule.value = *value;
    }
    return rule;
}

bool RequestMatch::fromKey(const std::string& key, RequestMatch& out, std::string* error) {
    RequestMatch match;
    if (key.empty()) {
        return fail(error, "empty request key");
    }
    if (key[0] == '/') {
        const size_t question = key.find('?');
        // Without a "?" the position is npos, and substr then takes the whole key as the path.
        match.m_path = decode(key.substr(0, question));
        QueryArgs query;
        if (question != std::string::npos) {
            query = parseQuery(key.substr(question + 1));
        }
        match.m_ct = argRule(firstValue(query, "ct"));
        match.m_ac = argRule(firstValue(query, "ac"));
        // ct and ac already have their rules; listing them here too would make "*" demand their
        // presence.
        for (const auto& [name, value] : query) {
            if (name != "ct" && name != "ac") {
                match.m_args.emplace_back(name, value);
            }
        }
    } else {
        // Exactly one slash is allowed: "info/get" gives ct "info" and ac "get", and "a/b/c" is
        // refused. The path keeps its default "/", and neither part is percent-decoded.
        const size_t slash = key.find('/');
        if (slash == std::string::npos || key.find('/', slash + 1) != std::string::npos) {
            return fail(error, "request key \"" + key + "\" is neither \"ct/ac\" nor a path");
        }
        const std::string ac = key.substr(slash + 1);
        match.m_ct = argRule(key.substr(0, slash));
        match.m_ac = argRule(ac.empty() ? std::nullopt : std::optional<std::string>(ac));
    }
    out = std::move(match);
    return true;
}

bool RequestMatch::fromJson(const Json::Value& key, RequestMatch& out, std::string* error) {
    if (key.isString()) {
        return fromKey(key.asString(), out, error);
    }
    if (!key.isObject()) {
        return fail(error, "\"match\" is a key text or an object");
    }
    RequestMatch match;
    // Unknown members are errors, so a misspelt condition cannot silently drop out and widen the
    // rule.
    for (const std::string& name : key.getMemberNames()) {
        if (name != "path" && name != "ct" && name != "ac" && name != "args") {
            return fail(error, "unknown match member \"" + name + "\"");
        }
    }
    if (key.isMember("path")) {
        if (!key["path"].isString() || key["path"].asString().empty() || key["path"].asString()[0] != '/') {
            return fail(error, "match \"path\" must be a text beginning with \"/\"");
        }
        match.m_path = key["path"].asString();
    }
    for (const char* name : {"ct", "ac"}) {
        // Stays empty when the member is missing, which argRule turns into "must be absent".
        std::optional<std::string> value;
        if (key.isMember(name)) {
            std::string text;
            if (!argText(key[name], text)) {
                return fail(error, std::string("match \"") + name + "\" must be a text");
            }
            value = text;
        }
        (std::string(name) == "ct" ? match.m_ct : match.m_ac) = argRule(value);
    }
    if (key.isMember("args")) {
        const Json::Value& args = key["args"];
        if (!args.isObject()) {
            return fail(error, "match \"args\" must be an object");
        }
        for (const std::string& name : args.getMemberNames()) {
            std::string text;
            if (name == "ct" || name == "ac" || !argText(args[name], text)) {
                return fail(error, "match argument \"" + name + "\" must be a text or a number, and not ct or ac");
            }
            match.m_args.emplace_back(name, text);
        }
    }
    out = std::move(match);
    return true;
}

// Replaces the rule for ct or ac but appends for other names, so an earlier condition on another
// name stays in force.
RequestMatch& RequestMatch::arg(const std::string& name, const std::string& value) {
    if (name == "ct") {
        m_ct = argRule(value);
    } else if (name == "ac") {
        m_ac = argRule(value);
    } else {
        m_args.emplace_back(name, value);
    }
    return *this;
}

bool RequestMatch::argMatches(const ArgRule& rule, const QueryArgs& args, const std::string& name) {
    const std::optional<std::string> value = firstValue(args, name);
    switch (rule.kind) {
    case ArgRule::Kind::Absent: return !value;
    // Holds without the argument too, whereas a "*" in m_args still requires it to be present, as
    // matches checks.
    case ArgRule::Kind::Any: return true;
    case ArgRule::Kind::Equals: return value && *value == rule.value;
    }
    return false;
}

bool RequestMatch::matches(const std::string& path, const QueryArgs& args) const {
    if (path != m_path || !argMatches(m_ct, args, "ct") || !argMatches(m_ac, args, "ac")) {
        return false;
    }
    for (const auto& [name, value] : m_args) {
        const std::optional<std::string> got = firstValue(args, name);
        if (!got || (value != "*" && *got != value)) {
            return false;
        }
    }
    return true;
}

}  // namespace testserver
