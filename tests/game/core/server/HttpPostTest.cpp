/*
 * Exercises the HttpPost helpers that turn a server reply into text, a decision or a log line, and
 * those that build request URLs. The tests without a fixture call static readers and formatters on
 * hand-made responses. The ServerClientTest ones push replies into a fake transport, send or call
 * processError, and flush before they look at what was sent, logged or shown. HttpPost,
 * CConnectServer and the g_ variables are shared by the whole process, so tests clear or reset
 * what an earlier step left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/LabelTTF.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "tests/game/core/server/ServerTestSupport.h"
#include "tests/platform/RecordingJavaBridge.h"

namespace {

using servertest::ServerClientTest;

// A delivered response as the engine makes it.
engine::HttpResponse* makeResponse(const std::string& body, bool succeed = true, const char* tag = "td") {
    // The local reference to the request is given up once the response exists, so from then on the
    // request lives through the response, and getResponseTag can still read the tag later.
    auto* request = new engine::HttpRequest();
    request->setTag(tag);
    auto* response = new engine::HttpResponse(request);
    request->release();
    response->setSucceed(succeed);
    response->setResponseCode(succeed ? 200 : 502);
    response->setResponseData(body);
    if (!succeed) response->setErrorBuffer("HTTP status 502");
    // The caller does not own the result. It stays valid until the autorelease pool is drained,
    // which the tests using it do as their last step.
    response->autorelease();
    return response;
}

// The body is a std::string and not a C string because two cases carry a NUL in the middle.
struct TokenCase {
    const char* name;
    std::string body;
    const char* expected;  // null: no reply text
};

// The reply text is the second non-empty piece between carets. Runs of carets separate once and
// leading ones are skipped, so "^^a^b" has the pieces "a" and "b" and yields "b", while "^" plus
// json has one piece and yields null.
TEST(HttpPostReaders, SecondTokenOfTheBody) {
    const std::string json = R"({"code":"200","id":"19"})";
    // The NUL cases pass an explicit length, 9 and 5, because a plain literal would end at its
    // NUL. In the first one the token stops at the NUL and gives "ab"; in the second the NUL comes
    // before the caret, so no second token is found.
    const std::vector<TokenCase> cases = {
        {"prefix, caret, json", "td^" + json, R"({"code":"200","id":"19"})"},
        {"trailing caret and text", "td^" + json + "^tail", R"({"code":"200","id":"19"})"},
        {"two carets count as one", "td^^" + json + "^", R"({"code":"200","id":"19"})"},
        {"three tokens give the middle", "a^b^c", "b"},
        {"leading caret: json is the first token", "^" + json, nullptr},
        {"leading carets then two tokens", "^^a^b", "b"},
        {"no caret", json, nullptr},
        {"only carets", "^^^", nullptr},
        {"empty body", "", nullptr},
        {"ends at the first NUL", std::string("td^ab\0^cd", 9), "ab"},
        {"NUL before the caret", std::string("td\0^x", 5), nullptr},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HttpResponse* response = makeResponse(c.body);
        const char* text = HttpPost::getResponseString(response);
        if (c.expected) {
            // ASSERT and not EXPECT, because EXPECT_STREQ on a null pointer would add a second,
            // less clear failure.
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.expected);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        // The body is read, never split: asking again gives the same answer.
        const char* again = HttpPost::getResponseString(response);
        EXPECT_EQ(again == nullptr, text == nullptr);
        // The first pointer is read after the second call, so this also checks that a repeated
        // read leaves the earlier result usable.
        if (text && again) {
            EXPECT_STREQ(again, text);
        }
        // Compared as std::string, so bytes after an embedded NUL count too.
        EXPECT_EQ(response->getResponseDataString(), c.body);
    }
    engine::AutoreleasePool::getInstance()->drain();
}

// Null responses give null text and the status -1, so a caller can tell "no response" from an HTTP
// status.
TEST(HttpPostReaders, FailedAndNullResponses) {
    testsupport::LogCapture log;
    EXPECT_EQ(HttpPost::getResponseString(nullptr), nullptr);
    EXPECT_EQ(HttpPost::getResponseTxt(nullptr), nullptr);
    EXPECT_EQ(HttpPost::getResponseTag(nullptr), nullptr);
    EXPECT_EQ(HttpPost::getResponseStatus(nullptr), -1);

    // The body would yield "{}" if the response had succeeded, so the null results below come from
    // the failure flag and not from the text.
    engine::HttpResponse* failed = makeResponse("td^{}^", false);
    EXPECT_EQ(HttpPost::getResponseString(failed), nullptr);
    EXPECT_EQ(HttpPost::getResponseTxt(failed), nullptr);
    EXPECT_TRUE(log.contains("http response failed: HTTP status 502"));
    // The status stays readable on a failed response, although both text readers refuse it.
    EXPECT_EQ(HttpPost::getResponseStatus(failed), 502);

    // The plain text reader returns the whole body, caret included. The token reader would cut the
    // same body down to its second piece.
    engine::HttpResponse* placard = makeResponse("各位主公^测试", true, "placard");
    EXPECT_STREQ(HttpPost::getResponseTxt(placard), "各位主公^测试");
    EXPECT_STREQ(HttpPost::getResponseTag(placard), "placard");
    engine::AutoreleasePool::getInstance()->drain();
}

// One expected decision. Text and mode are compared even when no dialog is due, and must then be
// empty and 0.
struct ErrorCase {
    int id;
    int code;
    HttpPost::ErrorKind kind;
    bool dialog;
    const char* text;
    int mode;
};

// The decision is tested apart from its effects: decideError needs no scene, no client and no
// fixture.
TEST(HttpPostErrors, ErrorTable) {
    using K = HttpPost::ErrorKind;
    // Reply id 4 keeps the kind of an error but drops its dialog: 438 is Relogin for ids 7 and 4,
    // yet only 7 gets a text. Mode 1 goes with a Relogin that shows a dialog. Codes without a text
    // of their own, such as 400, get one built from id and code, and unknown codes such as 999
    // decide nothing.
    const std::vector<ErrorCase> cases = {
        {7, 400, K::Relogin, true, "网络异常: 7, 400", 1},
        {7, 401, K::SilentRelogin, false, "", 0},
        {4, 401, K::SilentRelogin, false, "", 0},
        {7, 402, K::Plain, true, "装备ID有误", 0},
        {7, 403, K::Plain, true, "刀币余额不足", 0},
        {7, 404, K::None, false, "", 0},
        {20, 409, K::Relogin, true, "关卡信息有误", 1},
        {7, 410, K::Relogin, true, "网络异常: 7, 410", 1},
        {3, 411, K::Plain, true, "用户名或密码错误", 0},
        {3, 412, K::Plain, true, "用户资料不存在", 0},
        {2, 413, K::Plain, true, "账号长度不在 4-20 之间,不允许注册!", 0},
        {2, 414, K::Plain, true, "注册名已存在", 0},
        {7, 427, K::Plain, true, "元宝余额不足", 0},
        {97, 433, K::Plain, true, "待修改的昵称有重复", 0},
        {7, 438, K::Relogin, true, "主公行动值已为0", 1},
        {4, 438, K::Relogin, false, "", 0},
        {100, 439, K::Plain, true, "塔防战斗信息有误", 0},
        {7, 446, K::Plain, true, "背包已满，请先清理背包", 0},
        {7, 447, K::Plain, true, "武将等级不能超过主公等级三倍", 0},
        {7, 452, K::Plain, true, "当天使用次数已达上限", 0},
        {7, 453, K::Plain, true, "培养进行中", 0},
        {7, 454, K::Plain, true, "中止的培养类型不符", 0},
        {7, 455, K::Plain, true, "培养符不足", 0},
        {7, 456, K::Plain, true, "没有要加速的培养", 0},
        {7, 457, K::Plain, true, "今天剩余突飞次数已用完", 0},
        {7, 500, K::Relogin, true, "网络异常: 7, 500", 1},
        {4, 500, K::Relogin, false, "", 0},
        {4, 411, K::Plain, false, "", 0},
        {7, 0, K::None, false, "", 0},
        {7, 999, K::None, false, "", 0},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " code " << c.code);
        const HttpPost::ErrorDecision d = HttpPost::decideError(c.id, c.code);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.dialog, c.dialog);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.mode, c.mode);
    }
}

// Code 404 decides nothing in the table above, so the log line is the whole effect.
TEST_F(ServerClientTest, ProcessErrorLogsIdAndCode) {
    testsupport::LogCapture log;
    HttpPost::processError(7, 404);
    EXPECT_TRUE(log.contains("err code: 7, 404 in HttpPost::processError"));
    EXPECT_EQ(warningDialogs(), 0u);
    // Flushed before looking, so that a request started by mistake would have reached the
    // transport by now.
    ASSERT_TRUE(flush());
    EXPECT_TRUE(transport->seen().empty());
}

// Runs a selection of the table through processError to see that the decision really ends up as a
// node on the scene, or as none.
TEST_F(ServerClientTest, ErrorDialogsOnTheRunningScene) {
    struct Case {
        int id;
        int code;
        const char* text;  // null: no dialog
        int mode;
    };
    // The silent rows stand between rows with dialogs, so a dialog left over from an earlier row
    // would show up as a wrong count.
    const std::vector<Case> cases = {
        {3, 411, "用户名或密码错误", 0},
        {7, 438, "主公行动值已为0", 1},
        {4, 438, nullptr, 0},
        {7, 400, "网络异常: 7, 400", 1},
        {4, 411, nullptr, 0},
        {7, 404, nullptr, 0},
        {7, 401, nullptr, 0},
        {4, 401, nullptr, 0},
        {20, 409, "关卡信息有误", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " code " << c.code);
        while (engine::Node* old = scene->getChildByTag(550)) scene->removeChild(old);
        // Two rows use code 401, which starts a login. Resetting the session first keeps the
        // outcome of a row independent of the rows before it.
        HttpPost::getInstance()->resetSession();
        HttpPost::processError(c.id, c.code);
        if (!c.text) {
            EXPECT_EQ(warningDialogs(), 0u);
            continue;
        }
        ASSERT_EQ(warningDialogs(), 1u);
        // Tag 550 is how the dialog is found again on the scene. The cast gives null if some other
        // node carries that tag.
        auto* dialog = dynamic_cast<DDWarningMenu*>(scene->getChildByTag(550));
        ASSERT_NE(dialog, nullptr);
        // The z-order and the position at the origin are part of the contract: the dialog has to
        // be drawn over siblings with a lower order.
        EXPECT_EQ(dialog->getZOrder(), 50000);
        EXPECT_EQ(dialog->getPosition(), engine::Point(0, 0));
        EXPECT_EQ(dialog->getMode(), c.mode);
        ASSERT_NE(dialog->getLabel(), nullptr);
        EXPECT_EQ(dialog->getLabel()->getString(), c.text);
    }
    // Lets the requests begun by the 401 rows finish inside this test.
    ASSERT_TRUE(flush());
}

// Without a running scene there is nowhere to show it: nothing happens.
TEST_F(ServerClientTest, ErrorWithoutARunningScene) {
    // The fixture provides a running scene, and the reset takes it away again.
    engine::Director::getInstance()->reset();
    testsupport::LogCapture log;
    HttpPost::processError(3, 411);
    // The log line is written even though the dialog has no place to go, so the error leaves a
    // trace.
    EXPECT_TRUE(log.contains("err code: 3, 411 in HttpPost::processError"));
}

// Code 401 logs in again at once, once: not again while that login is under
// way, nor for a 401 that answers it.
TEST_F(ServerClientTest, Relogin401StartsOnceWhileInFlight) {
    if (g_bPPVersion) GTEST_SKIP() << "the PP build logs in through its channel";
    CConnectServer* server = CConnectServer::sharedConnectServer();
    server->setSN("sn1");
    // This login supplies the account that the later ones repeat: the path expected below carries
    // the same sn, user and password.
    server->LogIn("lord", "pw");
    ASSERT_TRUE(flush());
    // Forgets the login just sent, so that the paths counted below belong to the 401 handling
    // alone.
    transport->clear();
    testsupport::LogCapture log;

    // In this build the login goes out through the Java bridge, so calls are counted there and the
    // HTTP transport must stay untouched.
    if (g_b360Version) {
        testsupport::RecordingJavaBridge bridge;
        // Declared after the bridge and therefore destroyed before it, so the installed pointer
        // does not outlive its target.
        testsupport::RecordingJavaBridge::Installed installed(&bridge);
        HttpPost::processError(19, 401);
        HttpPost::processError(20, 401);
        EXPECT_EQ(bridge.count("logInGame"), 1u);
        EXPECT_TRUE(log.contains("http relogin already under way"));
        EXPECT_TRUE(HttpPost::getInstance()->isReloginInFlight());
        // The channel answers with reply 1401; then a new 401 logs in again.
        HttpPost::getInstance()->parseMsg(R"({"code":"200","id":"1401","data":{"usersn":"10001"}})");
        EXPECT_FALSE(HttpPost::getInstance()->isReloginInFlight());
        // This call starts a fresh login, and the waiting time tested below counts from here.
        HttpPost::processError(21, 401);
        EXPECT_EQ(bridge.count("logInGame"), 2u);
        // A channel that never answers holds the guard for the client's time-outs only.
        engine::Clock::advance(89.0);
        // At 89 seconds the login from id 21 still blocks a new one, so the count stays at 2.
        HttpPost::processError(22, 401);
        EXPECT_EQ(bridge.count("logInGame"), 2u);
        // Now 91 seconds have passed since id 21 but only 2 since id 22. The third login shows
        // that the limit lies between 89 and 91 and that a blocked attempt does not restart the
        // wait.
        engine::Clock::advance(2.0);
        HttpPost::processError(23, 401);
        EXPECT_EQ(bridge.count("logInGame"), 3u);
        ASSERT_TRUE(flush());
        EXPECT_TRUE(transport->seen().empty());
        return;
    }

    // The login is answered with 401 itself, then with a login reply.
    transport->push(R"(td^{"code":"401","id":"3"}^)");
    // Replies are handed out in the order pushed: the login caused by id 19 gets the 401, and this
    // one waits for the login caused by id 21.
    transport->push(R"(td^{"code":"200","id":"3","data":{"usersn":"10001","level":2}}^)");
    HttpPost::processError(19, 401);
    HttpPost::processError(20, 401);
    EXPECT_TRUE(HttpPost::getInstance()->isReloginInFlight());
    ASSERT_TRUE(flush());
    // One path proves two things: id 20 started no second login, and the 401 that answered the
    // login did not start another either.
    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/?ct=info&sn=sn1&userid=lord&userpwd=pw"});
    // An error reply ends the waiting as well. Otherwise a refused login would block later ones.
    EXPECT_FALSE(HttpPost::getInstance()->isReloginInFlight());
    EXPECT_TRUE(log.contains("http relogin already under way"));

    // Once answered, a new 401 logs in again.
    HttpPost::processError(21, 401);
    ASSERT_TRUE(flush());
    EXPECT_EQ(sentPaths().size(), 2u);
    // The user id comes from the second pushed reply, so the second login was processed to its
    // end.
    EXPECT_STREQ(g_szUserID, "10001");
}

// Feeds parseMsg text that fails at successive stages: parsing, the object check, code and id,
// then data. Most rows use login id 3, so a reply wrongly accepted would show in the login state
// checked below.
TEST_F(ServerClientTest, MalformedRepliesAreDroppedWithALogLine) {
    // 300 arrays, all properly closed. The text is well formed, so it is the depth that gets it
    // refused.
    std::string deep = R"({"code":"200","id":"3","data":)";
    for (int i = 0; i < 300; ++i) deep += "[";
    for (int i = 0; i < 300; ++i) deep += "]";
    deep += "}";
    // The 2,097,152 characters form a closed string, but both objects around it stay open, so the
    // parser has to get through the long value before it meets the end.
    std::string big = R"({"code":"200","id":"3","data":{"username":")" + std::string(2 * 1024 * 1024, 'x') + "\"";

    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"not JSON", "<html>502 Bad Gateway</html>", "http reply dropped: not JSON"},
        {"an array", R"([{"code":"200","id":"3"}])", "http reply dropped: not a JSON object"},
        {"code is an object", R"({"code":{"v":200},"id":"3"})", "http reply dropped: no code or id"},
        {"id is missing", R"({"code":"200"})", "http reply dropped: no code or id"},
        {"id is a real", R"({"code":"200","id":3.5})", "http reply dropped: no code or id"},
        {"data is a string", R"({"code":"200","id":"3","data":"10001"})", "http reply without data, id: 3"},
        {"deep nesting", deep, "http reply dropped: not JSON"},
        {"2 MB, unterminated", big, "http reply dropped: not JSON"},
        {"empty", "", "http reply dropped: not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy the
        // check.
        testsupport::LogCapture log;
        // parseMsg takes the bare JSON text; the "td^" prefix has already been cut off at this
        // point.
        HttpPost::getInstance()->parseMsg(c.text.c_str());
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_FALSE(g_bConnectSuccesfull);
        EXPECT_STREQ(g_szUserID, "");
        EXPECT_EQ(warningDialogs(), 0u);
    }
}

// The same through the client: a body over the client's cap fails, an empty
// one has no reply text; neither opens anything.
TEST_F(ServerClientTest, OversizedAndEmptyBodiesThroughTheClient) {
    testsupport::LogCapture log;
    // With the prefix and the closing caret the body is 4 bytes longer than 2 MB.
    transport->push("td^" + std::string(2 * 1024 * 1024, 'x') + "^");
    transport->push("");
    HttpPost::getInstance()->send("/?ct=info&ac=get&usersn=1");
    HttpPost::getInstance()->send("/?ct=info&ac=get&usersn=1");
    ASSERT_TRUE(flush());
    EXPECT_TRUE(log.contains("http response failed: response body larger than"));
    // An empty body is a successful response, so it passes the failure check and is stopped only
    // where the second token is looked for.
    EXPECT_TRUE(log.contains("http response without reply text"));
    EXPECT_EQ(warningDialogs(), 0u);
    EXPECT_FALSE(g_bConnectSuccesfull);
}

TEST_F(ServerClientTest, CodeAndIdAsStringsOrIntegers) {
    g_iTDReamin = 3;
    g_iTDMax = 10;
    // The rows build on each other. The first three each store a new value and the last three must
    // leave 122 in place, so their order matters. The value 4294967296 is 2^32: it is refused, not
    // cut to its low 32 bits, which would give 0.
    const std::vector<std::pair<std::string, int>> cases = {
        {R"({"code":"200","id":"4","data":{"blood":120}})", 120},
        {R"({"code":200,"id":4,"data":{"blood":121}})", 121},
        {R"({"code":"200","id":4,"data":{"blood":122}})", 122},
        // A string that is not a number reads as 0: code 0 is no success.
        {R"({"code":"ok","id":"4","data":{"blood":123}})", 122},
        // The value must be an integer.
        {R"({"code":"200","id":"4","data":{"blood":"124"}})", 122},
        {R"({"code":"200","id":"4","data":{"blood":4294967296}})", 122},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        HttpPost::getInstance()->parseMsg(c.first.c_str());
        EXPECT_EQ(g_iSys_TDTime, c.second);
    }
}

// Letters, digits and "-_.~" pass unchanged. Other bytes become % and two upper-case hex digits,
// byte by byte in UTF-8, so one Chinese character takes nine characters. Without this an "&" in a
// name would start a new parameter.
TEST(HttpPostQuery, EncodeQueryValue) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"lord1024", "lord1024"},       {"AZaz09-_.~", "AZaz09-_.~"},       {"a&b=c%d e", "a%26b%3Dc%25d%20e"},
        {"主公", "%E4%B8%BB%E5%85%AC"}, {"a+b/c?d#e", "a%2Bb%2Fc%3Fd%23e"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpPost::encodeQueryValue(c.first), c.second) << c.first;
    // The cast gives the null its type, so the C string form is the one called.
    EXPECT_EQ(HttpPost::encodeQueryValue(static_cast<const char*>(nullptr)), "");
}

// A value is replaced by six stars whatever its length, even when empty, so the log does not show
// how long it was. The parameter name decides, not the value: "userid=pwd" stays. A value ends at
// the next "&", and an encoded %26 belongs to it.
TEST(HttpPostQuery, MaskSecretsHidesPasswordsAndTokens) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://h/?ct=info&sn=1&userid=a&userpwd=secret", "http://h/?ct=info&sn=1&userid=a&userpwd=******"},
        {"http://h/?userpwd=secret&userid=a", "http://h/?userpwd=******&userid=a"},
        {"http://h/?ac=reg&userpwd=x%26y&userpwd=z", "http://h/?ac=reg&userpwd=******&userpwd=******"},
        {"http://h/?ct=info&userpwd=", "http://h/?ct=info&userpwd=******"},
        {"http://h/?ct=info&userid=pwd&sn=1", "http://h/?ct=info&userid=pwd&sn=1"},
        // Other secrets the activity may hand in go the same way.
        {"http://h/?ac=login&accessToken=abc&pwd=x&usersn=9",
         "http://h/?ac=login&accessToken=******&pwd=******&usersn=9"},
        {"http://h/placard.txt", "http://h/placard.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpPost::maskSecrets(c.first), c.second) << c.first;
}

TEST(HttpPostQuery, BaseUrlFollowsTheBuildUnlessOverridden) {
    EXPECT_STREQ(HttpPost::defaultBaseUrl(), g_bTestServer ? AT_TEST_SERVER_URL : AT_SERVER_URL);
    // The base URL is static and outlives the test. Setting null below both checks the way back to
    // the default and undoes this override.
    HttpPost::setBaseUrl("http://127.0.0.1:1234");
    EXPECT_EQ(HttpPost::getBaseUrl(), "http://127.0.0.1:1234");
    HttpPost::setBaseUrl(nullptr);
    EXPECT_EQ(HttpPost::getBaseUrl(), HttpPost::defaultBaseUrl());
}

// The return value 1 means the request was accepted; the answer comes later, so the transport is
// inspected after the flush.
TEST_F(ServerClientTest, SendsBaseUrlPlusPathWithItsTag) {
    EXPECT_EQ(HttpPost::getInstance()->send("/?ct=info&ac=get&usersn=1", nullptr, nullptr, "GetData"), 1);
    ASSERT_TRUE(flush());
    ASSERT_EQ(transport->seen().size(), 1u);
    EXPECT_EQ(transport->seen()[0], "http://game.test/?ct=info&ac=get&usersn=1");
    EXPECT_EQ(transport->seenTags()[0], "GetData");
}

TEST_F(ServerClientTest, UrlThatDoesNotFitIsNotSent) {
    testsupport::LogCapture log;
    const std::string base = "http://game.test";
    // The base takes 16 characters and "/?x=" takes 4, so the whole URL has kPathBufferSize - 1
    // characters and leaves one place for the terminating NUL. One more "a" uses up that place.
    std::string fits = "/?x=" + std::string(HttpPost::kPathBufferSize - 1 - base.size() - 4, 'a');
    std::string tooLong = fits + "a";
    EXPECT_EQ(HttpPost::getInstance()->send(fits.c_str()), 1);
    // A URL that is too long is refused as a whole with 0. Cutting it would send a different
    // request.
    EXPECT_EQ(HttpPost::getInstance()->send(tooLong.c_str()), 0);
    EXPECT_EQ(HttpPost::getInstance()->send(nullptr), 0);
    ASSERT_TRUE(flush());
    ASSERT_EQ(transport->seen().size(), 1u);
    EXPECT_EQ(transport->seen()[0], base + fits);
    EXPECT_TRUE(log.contains("does not fit, not sent"));
}

// The password reaches no log line: not with the request log of a test
// build, not through the error paths.
TEST_F(ServerClientTest, PasswordNeverLogged) {
    testsupport::LogCapture log;
    // The login is answered with an error, which takes the account through the error path as well.
    transport->push(R"(td^{"code":"411","id":"3"}^)");
    CConnectServer::sharedConnectServer()->LogIn("lord", "Pa55word");
    CConnectServer::sharedConnectServer()->Register("lord2", "Pa55word");
    ASSERT_TRUE(flush());
    // Code 401 makes the client log in again with the remembered account, so the password is used
    // once more.
    HttpPost::processError(19, 401);
    ASSERT_TRUE(flush());
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("Pa55word"), std::string::npos) << line;
    // The loop above would also pass on an empty log. These lines show that a test build did log
    // both requests, with the value masked and an empty sn because none was set.
    if (g_bTestVersion) {
        EXPECT_TRUE(log.contains("http send: http://game.test/?ct=info&sn=&userid=lord&userpwd=******"));
        EXPECT_TRUE(log.contains("http send: http://game.test/?ac=reg&sn=&userid=lord2&userpwd=******"));
    }
}

}  // namespace
