#pragma once

#include <json/value.h>

#include <optional>
#include <string>

namespace testserver {

// One answer of the loopback server.
//
// JSON forms:
//   "td^{...}^"                       the full body as text, status 200
//   {"code": "200", "id": "19", ...}  an envelope object: the body becomes
//                                     "<prefix>^<compact JSON>^" (UTF-8, keys in
//                                     jsoncpp's order); members and their types stay
//                                     as written, so tests can send odd ones
//   404                               that HTTP status with an empty body
//   {"status": 502, "body": "...", "envelope": {...}, "prefix": "td",
//    "delay_ms": 300, "drip_ms": 50, "no_answer": true, "never_answer": true,
//    "raw": "HTTP/1.1 200 OK\r\n..."}
//                                     the long form: at most one of "body",
//                                     "envelope", "no_answer", "never_answer"
//                                     and "raw"; "no_answer" closes the
//                                     connection without a reply;
//                                     "never_answer" holds it open, silent,
//                                     until the server stops; "raw" writes
//                                     those bytes (status line, headers, body)
//                                     and closes, for broken framing;
//                                     "delay_ms" waits before answering;
//                                     "drip_ms" sends a body or envelope one
//                                     byte at a time, that far apart (the
//                                     headers, with its length, at once)
class ScenarioReply {
public:
    enum class Kind { Text, Envelope, NoAnswer, NeverAnswer, Raw };

    static ScenarioReply text(std::string body, int status = 200);
    static ScenarioReply envelope(Json::Value object, int status = 200);
    static ScenarioReply httpStatus(int status);
    static ScenarioReply noAnswer();
    static ScenarioReply neverAnswer();
    static ScenarioReply raw(std::string bytes);
    ScenarioReply& delayed(int milliseconds);
    ScenarioReply& withPrefix(std::string prefix);
    ScenarioReply& dripped(int millisecondsPerByte);

    static bool fromJson(const Json::Value& value, ScenarioReply& out, std::string* error);

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    int delayMs() const { return m_delayMs; }
    int dripMs() const { return m_dripMs; }
    // The body as sent (for Raw the whole response); an envelope uses its
    // own prefix or the given one.
    std::string body(const std::string& defaultPrefix) const;

private:
    Kind m_kind = Kind::Text;
    int m_status = 404;
    std::string m_text;
    Json::Value m_envelope;
    std::optional<std::string> m_prefix;
    int m_delayMs = 0;
    int m_dripMs = 0;
};

}  // namespace testserver
