#pragma once

#include <json/json.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace engine {
class Node;
class HttpResponse;
}  // namespace engine

// The game's server client. Every request is a GET of base URL + path; the
// reply body is "^"-separated text whose second token is the JSON envelope
// {"code", "id", "data"}. Requests sent without a target are answered by
// parseMsg, which updates the player state and routes the reply to the
// screen registered in DataModel.
class HttpPost : public engine::Ref {
public:
    // Size of the path and URL buffers of the requests.
    static constexpr size_t kPathBufferSize = 1024;

    // What processError does for a code.
    enum class ErrorKind {
        None,           // only the log line
        Plain,          // a warning dialog whose OK only closes it
        Relogin,        // a warning dialog in mode 1: OK logs in again
        SilentRelogin,  // no dialog; log in again at once
    };
    struct ErrorDecision {
        ErrorKind kind = ErrorKind::None;
        bool dialog = false;  // a dialog is opened
        std::string text;     // its text
        int mode = 0;         // its mode
    };

    static HttpPost* getInstance();
    // Drops the singleton and the engine's HTTP client. Requests still in
    // flight keep the old client object alive until they are delivered.
    static void destroyInstance();

    // Returns 1 when the request was handed to the engine's HTTP client; 0
    // when it was not sent (no path, or a URL that does not fit its buffer).
    // Without a target and selector the reply goes to onRequestCompleted.
    int send(const char* path, engine::Ref* target = nullptr, engine::SEL_HttpResponse selector = nullptr,
             const char* tag = "td");

    // Default reply handler: parseMsg(getResponseString(response)).
    void onRequestCompleted(engine::Node* node, engine::HttpResponse* response);

    // Texts handed out by these readers stay valid until the end of the
    // current frame (copy them to keep them longer). The body is never
    // changed, so they may be called any number of times.
    //
    // The second token of the body, or null (null response, failed request,
    // fewer than two tokens). Runs of carets separate tokens and never make
    // an empty one; the body counts up to its end or its first NUL byte.
    static const char* getResponseString(engine::HttpResponse* response);
    // The whole body as text; null for a null response or a failed request.
    static const char* getResponseTxt(engine::HttpResponse* response);
    // The tag of the request; null for a null response.
    static const char* getResponseTag(engine::HttpResponse* response);
    // The HTTP status; -1 for a null response.
    static int getResponseStatus(engine::HttpResponse* response);

    // Turns a reply code other than 200 into a dialog and, for some codes, a
    // fresh login (see decideError).
    static void processError(int id, int code);
    static ErrorDecision decideError(int id, int code);

    // The default reply handler for the JSON text of a reply; null does nothing.
    // It looks the reply's id up in the routing table (findReplyRoute).
    void parseMsg(const char* text);
    // The envelope of the last parseMsg call.
    const Json::Value& lastReply() const;

    // --- reading replies (every handler follows this pattern)
    // Parses the text (bounded nesting) and reads "code" and "id", each a
    // decimal string or a JSON integer. False, with a log line, for null
    // text, text that is not a JSON object, or a missing or odd code or id.
    static bool readEnvelope(const char* text, Json::Value& root, int& code, int& id);
    // The same checks, log lines, code and id without building the value
    // tree (a big reply is then read with JsonField::decodeMember).
    static bool readCodeAndId(const char* text, int& code, int& id);
    // readEnvelope for a screen's own reply: true only for code 200; any
    // other code goes to processError.
    static bool readOkEnvelope(const char* text, Json::Value& root, int& id);
    // The same for a request with one answer: false, logging
    // "http unexpected id: %d", for any id but `expectedId`.
    static bool readOkReply(const char* text, int expectedId, Json::Value& root);
    // A decimal string (leading digits; other text gives 0) or a JSON
    // integer within int range; false for any other value.
    static bool readNumber(const Json::Value& value, int& out);
    // The object "data" of an envelope, or null.
    static const Json::Value* dataObject(const Json::Value& root);
    // The same, logging "http reply without data, id: %d" when there is none.
    static const Json::Value* dataOrLog(const Json::Value& root, int id);

    // --- routing of parseMsg
    // The reply being handled: its JSON text (what the screens get), the
    // parsed envelope and its id.
    struct Reply {
        const char* text;
        const Json::Value& root;
        int id;
    };
    // One row: what reply `id` writes before it is handed on (false drops
    // it), the DataModel scene id whose registered screen then gets the text
    // (kSceneNone: none; the screen only while that scene id is current), and
    // what it writes after the screen has run. Null steps do nothing.
    struct ReplyRoute {
        int id;
        int sceneId;
        bool (*before)(const Reply& reply);
        void (*after)(const Reply& reply);
    };
    // The row of an id: the built-in table first, then the added rows.
    const ReplyRoute* findReplyRoute(int id) const;
    // Adds the row of a reply that the built-in table does not know, from the
    // code of the screen that handles it. False, with a log line, when the id
    // has a row already or the scene id is none of DataModel's screens. Call
    // it from code that runs (start-up or the screen's own set-up), never
    // from a static initialiser: the library is linked statically, and an
    // object file nothing refers to is left out together with its
    // initialisers.
    bool addReplyRoute(const ReplyRoute& route);
    // Takes an added row away again; the built-in rows stay.
    bool removeReplyRoute(int id);
    // Every id with a row, built-in first.
    std::vector<int> routedReplyIds() const;

    // --- building requests
    // A value for a query argument: ASCII letters, digits and "-._~" are kept,
    // every other byte becomes %XX.
    static std::string encodeQueryValue(const std::string& value);
    static std::string encodeQueryValue(const char* value);
    // The URL as it may be logged: the value of every query argument whose
    // name holds "pwd", "password" or "token" (any case), "userpwd" first of
    // all, replaced by asterisks.
    static std::string maskSecrets(const std::string& url);

    // Base URL of the requests: the build's game server, or its test server
    // with g_bTestServer. setBaseUrl overrides it (the host, and tests that
    // talk to a loopback game server); null or empty goes back to the build's.
    // Tests without a server swap the engine HttpClient's transport instead.
    static const char* defaultBaseUrl();
    static void setBaseUrl(const char* url);
    static std::string getBaseUrl();

    // A re-login for code 401 has been started and not answered yet.
    bool isReloginInFlight() const;
    // Forgets the per-process login bookkeeping: the saved-account counters
    // and a re-login under way (tests).
    void resetSession();

private:
    HttpPost();
    ~HttpPost() override;

    static void openWarning(const std::string& text, int mode);
    void reloginNow();
    void saveAccount(int& counter);
    bool applyLogin(const Json::Value& root, int id);
    static bool loginBefore(const Reply& reply);
    static void loginAfter(const Reply& reply);
    static bool channelLoginBefore(const Reply& reply);
    static void channelLoginAfter(const Reply& reply);

    // The built-in routing table, beside the error table in HttpPost.cpp.
    static const ReplyRoute kReplyRoutes[];
    std::vector<ReplyRoute> m_addedRoutes;

    // The last envelope, or its text until lastReply() is asked.
    void keepReply(Json::Value& root, const char* unparsedText);
    mutable Json::Value m_reply;
    mutable std::string m_replyText;
    mutable bool m_replyParsed = true;

    // Re-login started by code 401: the request until its reply has been
    // handled, or the channel login until reply 1401 or the time-out.
    engine::RefPtr<engine::HttpRequest> m_reloginRequest;
    bool m_channelRelogin = false;
    double m_channelReloginAt = 0.0;

    engine::HttpRequest* m_lastSent = nullptr;  // identity only, not retained
    unsigned long m_sendCount = 0;

    int m_loginSaves = 0;         // replies 3 and 1001
    int m_channelLoginSaves = 0;  // reply 1401
};

extern HttpPost* g_pHttpPost;
