/*
 * Builds the replies a scenario hands to the loopback server, either through the static factories
 * or by parsing JSON. fromJson checks the value, picks one factory by the members present, then
 * layers prefix, delay and drip on the result through the chainable setters. The kind chosen there
 * decides later what body() produces: nothing, the stored text, or a framed envelope.
 */
#include "tests/server/ScenarioReply.h"

#include <json/writer.h>

#include <utility>

namespace testserver {

namespace {

// Returns false in every case, so a caller can report and leave with one "return fail(...)"; a
// null error pointer just drops the text.
bool fail(std::string* error, const std::string& text) {
    if (error) {
        *error = text;
    }
    return false;
}

// Both bounds are inclusive, and out is written only on success, so a caller's default survives a
// failure. isInt() is tested first because asInt() throws on values that do not fit an int.
bool readInt(const Json::Value& value, const char* name, int low, int high, int& out, std::string* error) {
    if (!value.isInt() || value.asInt() < low || value.asInt() > high) {
        return fail(error, std::string("reply \"") + name + "\" must be an integer from " + std::to_string(low) +
                               " to " + std::to_string(high));
    }
    out = value.asInt();
    return true;
}

}  // namespace

ScenarioReply ScenarioReply::text(std::string body, int status) {
    ScenarioReply reply;
    reply.m_kind = Kind::Text;
    reply.m_status = status;
    reply.m_text = std::move(body);
    return reply;
}

ScenarioReply ScenarioReply::envelope(Json::Value object, int status) {
    ScenarioReply reply;
    reply.m_kind = Kind::Envelope;
    reply.m_status = status;
    reply.m_envelope = std::move(object);
    return reply;
}

// An ordinary Text reply with an empty body, so it has no kind of its own and takes the normal
// response path.
ScenarioReply ScenarioReply::httpStatus(int status) { return text(std::string(), status); }

ScenarioReply ScenarioReply::noAnswer() {
    ScenarioReply reply;
    reply.m_kind = Kind::NoAnswer;
    reply.m_status = 0;
    return reply;
}

ScenarioReply ScenarioReply::neverAnswer() {
    ScenarioReply reply;
    reply.m_kind = Kind::NeverAnswer;
    reply.m_status = 0;
    return reply;
}

ScenarioReply ScenarioReply::raw(std::string bytes) {
    ScenarioReply reply;
    reply.m_kind = Kind::Raw;
    reply.m_status = 0;
    reply.m_text = std::move(bytes);
    return reply;
}

ScenarioReply& ScenarioReply::dripped(int millisecondsPerByte) {
    m_dripMs = millisecondsPerByte;
    return *this;
}

ScenarioReply& ScenarioReply::delayed(int milliseconds) {
    m_delayMs = milliseconds;
    return *this;
}

ScenarioReply& ScenarioReply::withPrefix(std::string prefix) {
    m_prefix = std::move(prefix);
    return *this;
}

// For an envelope the reply's own prefix wins over the scenario's. With prefix "td" and the object
// {"a":1} the result is td^{"a":1}^.
std::string ScenarioReply::body(const std::string& defaultPrefix) const {
    if (m_kind == Kind::NoAnswer || m_kind == Kind::NeverAnswer) {
        return std::string();
    }
    if (m_kind == Kind::Text || m_kind == Kind::Raw) {
        return m_text;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return (m_prefix ? *m_prefix : defaultPrefix) + "^" + Json::writeString(writer, m_envelope) + "^";
}

// Tries the short forms first, then the long one. out is assigned only when the whole value has
// been accepted, so after a false return it still holds what the caller put there.
bool ScenarioReply::fromJson(const Json::Value& value, ScenarioReply& out, std::string* error) {
    if (value.isString()) {
        out = text(value.asString());
        return true;
    }
    // isIntegral() also accepts numbers too large for an int, so 70000000000 gets the range
    // message from readInt instead of the general one below. A JSON true is not integral and falls
    // through to that general message.
    if (value.isIntegral()) {
        int status = 0;
        if (!readInt(value, "status", 100, 599, status, error)) {
            return false;
        }
        out = httpStatus(status);
        return true;
    }
    if (!value.isObject()) {
        return fail(error, "a reply is a text, an HTTP status or an object");
    }
    // A "code" member makes the whole object the envelope, before any member names are checked. So
    // {"code": "200", "body": "x"} sends "body" as envelope data and does not read it as a long
    // form.
    if (value.isMember("code")) {
        out = envelope(value);
        return true;
    }

    // Unknown names are refused, so a misspelling such as "delay" fails the load instead of
    // quietly giving a reply without the wait.
    for (const std::string& name : value.getMemberNames()) {
        if (name != "status" && name != "body" && name != "envelope" && name != "prefix" && name != "delay_ms" &&
            name != "drip_ms" && name != "no_answer" && name != "never_answer" && name != "raw") {
            return fail(error, "unknown reply member \"" + name + "\"");
        }
    }
    const bool hasBody = value.isMember("body");
    const bool hasEnvelope = value.isMember("envelope");
    const bool noReply = value.isMember("no_answer");
    const bool never = value.isMember("never_answer");
    const bool hasRaw = value.isMember("raw");
    // Each flag counts as 0 or 1; a sum of 2 or more means the object asks for conflicting kinds
    // of reply. A sum of 0 is allowed and handled as an empty body.
    if (int(hasBody) + int(hasEnvelope) + int(noReply) + int(never) + int(hasRaw) > 1) {
        return fail(error,
                    "a reply has at most one of \"body\", \"envelope\", \"no_answer\", \"never_answer\" and \"raw\"");
    }
    if ((never || hasRaw) && value.isMember("status")) {
        return fail(error, "reply \"status\" goes with a body or an envelope");
    }

    // Stays 200 when "status" is absent, since readInt is then not called.
    int status = 200;
    if (value.isMember("status") && !readInt(value["status"], "status", 100, 599, status, error)) {
        return false;
    }
    ScenarioReply reply;
    if (hasEnvelope) {
        if (!value["envelope"].isObject()) {
            return fail(error, "reply \"envelope\" must be an object");
        }
        reply = envelope(value["envelope"], status);
    } else if (noReply) {
        if (!value["no_answer"].isBool() || !value["no_answer"].asBool()) {
            return fail(error, "reply \"no_answer\" must be true");
        }
        reply = noAnswer();
    } else if (never) {
        if (!value["never_answer"].isBool() || !value["never_answer"].asBool()) {
            return fail(error, "reply \"never_answer\" must be true");
        }
        reply = neverAnswer();
    } else if (hasRaw) {
        if (!value["raw"].isString()) {
            return fail(error, "reply \"raw\" must be a text");
        }
        reply = raw(value["raw"].asString());
    } else if (hasBody) {
        if (!value["body"].isString()) {
            return fail(error, "reply \"body\" must be a text");
        }
        reply = text(value["body"].asString(), status);
    } else {
        // No content member at all: {"status": 503, "delay_ms": 300} becomes an empty 503 sent
        // after the delay.
        reply = text(std::string(), status);
    }
    // Applied after the factory call, because each factory returns a fresh reply and would discard
    // a prefix set earlier. An empty "prefix" still counts as set and yields "^{...}^", not the
    // default prefix.
    if (value.isMember("prefix")) {
        if (!hasEnvelope || !value["prefix"].isString()) {
            return fail(error, "reply \"prefix\" is a text and goes with \"envelope\"");
        }
        reply.withPrefix(value["prefix"].asString());
    }
    if (value.isMember("delay_ms")) {
        int delay = 0;
        if (!readInt(value["delay_ms"], "delay_ms", 0, 600000, delay, error)) {
            return false;
        }
        reply.delayed(delay);
    }
    // A status-only reply is refused here because it has no bytes to space out. The lower bound is
    // 1 because a drip of 0 is how the server recognises a reply sent in one piece.
    if (value.isMember("drip_ms")) {
        int drip = 0;
        if (!hasBody && !hasEnvelope) {
            return fail(error, "reply \"drip_ms\" goes with a body or an envelope");
        }
        if (!readInt(value["drip_ms"], "drip_ms", 1, 60000, drip, error)) {
            return false;
        }
        reply.dripped(drip);
    }
    out = std::move(reply);
    return true;
}

}  // namespace testserver
