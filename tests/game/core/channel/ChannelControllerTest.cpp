/*
 * Checks the channel controllers by what leaves them: calls into the Java activity, which the
 * bridge records, and HTTP requests, which the transport records. A typical test queues a server
 * reply, calls the controller, waits with flush() because requests are handled on a worker thread,
 * and then reads the paths, the log or the recorded calls. The channel user number lives in a
 * singleton shared by the tests, so the fixture clears it on both sides of each one.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "game/core/channel/IAPController.h"
#include "game/core/channel/Q360SDKController.h"
#include "game/core/channel/ppSKDController.h"
#include "tests/game/core/server/ServerTestSupport.h"
#include "tests/platform/RecordingJavaBridge.h"

// Declared here so that a test can call it as a plain function. JNI finds the method by this exact
// symbol, so C linkage and the spelling have to match the definition.
extern "C" void Java_org_pelrova_ambertide_Ambertide_updateMoney(JNIEnv* env, jclass activity);

namespace {

using testsupport::RecordingJavaBridge;

const char kActivity[] = "org.pelrova.ambertide/Ambertide";
// JNI signatures with four and with five String parameters and a void result; setProductInfo uses
// the first, pay the second.
const char kFour[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
const char kFive[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

class ChannelControllerTest : public servertest::ServerClientTest {
protected:
    void SetUp() override {
        ServerClientTest::SetUp();
        // A user number left over from elsewhere would turn up as usersn in the requests checked
        // here.
        Q360SDKController::getInstance()->setUSerID("");
    }
    void TearDown() override {
        Q360SDKController::getInstance()->setUSerID("");
        ServerClientTest::TearDown();
    }

    // Waits (bounded) until the HTTP worker has handled every request sent so
    // far, without running a frame: a marker request is sent and its
    // delivery shows up in the main-thread queue.
    bool workerIdle() {
        // Counted before the marker goes out, so that growth shows a delivery. With one task
        // already waiting, before is 1 and the loop ends once pending() reaches 2.
        const size_t before = engine::MainThreadQueue::getInstance()->pending();
        auto* request = new engine::HttpRequest();
        request->setUrl(std::string(servertest::RecordingTransport::kSentinel) + "idle");
        request->setResponseCallback([](engine::HttpResponse*) {});
        const bool sent = engine::HttpClient::getInstance()->send(request);
        request->release();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // A refused send skips the wait and returns false at once. Otherwise the loop polls each
        // millisecond and gives up after five seconds, so a stuck worker fails the test instead of
        // hanging it.
        while (sent && engine::MainThreadQueue::getInstance()->pending() <= before) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return sent;
    }

    // Takes calls only while an Installed object is in scope; once that scope ends,
    // JavaBridge::get() is null again.
    RecordingJavaBridge bridge;
};

TEST_F(ChannelControllerTest, ActivityCallsCarryTheirNamesSignaturesAndArgumentsInOrder) {
    RecordingJavaBridge::Installed installed(&bridge);
    Q360SDKController* channel = Q360SDKController::getInstance();

    channel->logInGame();
    channel->quitGame();
    channel->setProductInfo("60 元宝", "60", "600", "100");
    channel->pay("lord", "u-1", "order-9", "token-x", "q360-77");
    // Null strings are passed on as empty ones, so this call is recorded as "", "b", "", "d".
    channel->setProductInfo(nullptr, "b", nullptr, "d");

    const std::vector<RecordingJavaBridge::Call> expected = {
        {kActivity, "logInGame", "()V", {}},
        {kActivity, "quitGame", "()V", {}},
        {kActivity, "setProductInfo", kFour, {"60 元宝", "60", "600", "100"}},
        {kActivity, "pay", kFive, {"lord", "u-1", "order-9", "token-x", "q360-77"}},
        {kActivity, "setProductInfo", kFour, {"", "b", "", "d"}},
    };
    const std::vector<RecordingJavaBridge::Call> calls = bridge.calls();
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(expected[i].method);
        EXPECT_EQ(calls[i].className, expected[i].className);
        EXPECT_EQ(calls[i].method, expected[i].method);
        EXPECT_EQ(calls[i].signature, expected[i].signature);
        EXPECT_EQ(calls[i].args, expected[i].args);
    }

    // Drops the five calls made above, so the count of 2 below is one call for each answer.
    bridge.clear();
    for (bool answer : {true, false}) {
        bridge.booleanAnswer = answer;
        EXPECT_EQ(channel->isMusicEnabled(), answer);
    }
    ASSERT_EQ(bridge.calls().size(), 2u);
    EXPECT_EQ(bridge.calls()[0].signature, "()Z");
    EXPECT_EQ(bridge.calls()[0].method, "isMusicEnabled");
}

// Runs the same five calls against two kinds of absence: a bridge that lacks the methods, then no
// bridge at all. Both times isMusicEnabled() falls back to false.
TEST_F(ChannelControllerTest, MissingMethodsAndAMissingJavaSideAreSkippedWithoutAReport) {
    Q360SDKController* channel = Q360SDKController::getInstance();
    auto callAll = [&] {
        channel->logInGame();
        channel->quitGame();
        channel->setProductInfo("a", "b", "c", "d");
        channel->pay("a", "b", "c", "d", "e");
        return channel->isMusicEnabled();
    };

    testsupport::LogCapture log;
    {
        bridge.missing = {"logInGame", "quitGame", "setProductInfo", "pay", "isMusicEnabled"};
        RecordingJavaBridge::Installed installed(&bridge);
        EXPECT_FALSE(callAll());
        // The attempts still reach the bridge and are recorded, even though it has none of the
        // methods.
        EXPECT_EQ(bridge.calls().size(), 5u);
    }
    ASSERT_EQ(platform::JavaBridge::get(), nullptr);
    EXPECT_FALSE(callAll());
    // The capture began before the first round, so this covers both rounds.
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(flush());
    EXPECT_TRUE(transport->seen().empty());
}

TEST_F(ChannelControllerTest, ActivityPathGoesOutUnchangedAndItsLoginReplySetsTheChannelUser) {
    // Queued before the send, so that it is ready when the worker takes the request. The usersn in
    // it, 10001, is what getUserID() returns afterwards.
    transport->push(R"(td^{"code":"200","id":"1401","data":{"usersn":"10001","username":"lord"}}^)");
    testsupport::LogCapture log;
    Q360SDKController::getInstance()->sendMessage("/?ct=info&ac=login360&token=s3cr3t&qid=77");
    ASSERT_TRUE(flush());

    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/?ct=info&ac=login360&token=s3cr3t&qid=77"});
    EXPECT_EQ(transport->seenTags(), std::vector<std::string>{"td"});
    EXPECT_STREQ(Q360SDKController::getInstance()->getUserID(), "10001");
    EXPECT_TRUE(log.contains("channel send: /?ct=***&ac=***&token=***&qid=***"));
    // Searches all captured lines, not just the channel's own, so the token may not slip out
    // through another log line either.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;

    // A null path sends nothing.
    transport->clear();
    Q360SDKController::getInstance()->sendMessage(nullptr);
    ASSERT_TRUE(flush());
    EXPECT_TRUE(transport->seen().empty());
}

TEST_F(ChannelControllerTest, BalanceBeforeAnyChannelLoginAsksWithAnEmptyUserNumber) {
    transport->push(R"(td^{"code":"200","id":"1102","data":{"money_total":660,"money_add":60}}^)");
    testsupport::LogCapture log;
    Q360SDKController::getInstance()->updateMoney();
    ASSERT_TRUE(flush());
    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/?ct=info&ac=get_money&usersn="});
    EXPECT_EQ(transport->seenTags(), std::vector<std::string>{"td"});
    EXPECT_EQ(g_iYuanBao, 660);
    // An empty value gets no stars, so the log still shows that there was no user number yet.
    EXPECT_TRUE(log.contains("channel send: /?ct=***&ac=***&usersn="));

    transport->clear();
    log.clear();
    Q360SDKController::getInstance()->setUSerID("10001");
    Q360SDKController::getInstance()->updateMoney();
    ASSERT_TRUE(flush());
    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/?ct=info&ac=get_money&usersn=10001"});
    EXPECT_TRUE(log.contains("channel send: /?ct=***&ac=***&usersn=***"));
    // The bridge's own line masks the user number (a test build's "http send"
    // line shows the URL as the client sends it).
    for (const std::string& line : log.lines()) {
        // rfind() with position 0 matches only at the start of the line, which makes this a prefix
        // test.
        if (line.rfind("channel send:", 0) == 0) {
            EXPECT_EQ(line.find("10001"), std::string::npos) << line;
        }
    }

    // A user number from the server is one query value, whatever it holds.
    transport->clear();
    Q360SDKController::getInstance()->setUSerID("1&ct=edit");
    Q360SDKController::getInstance()->updateMoney();
    ASSERT_TRUE(flush());
    // "&" goes out as %26 and "=" as %3D. Sent raw, the text would add a second ct parameter to
    // the query.
    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/?ct=info&ac=get_money&usersn=1%26ct%3Dedit"});
}

TEST_F(ChannelControllerTest, EntryPointQueuesItsRequestUntilTheMainLoopRuns) {
    Java_org_pelrova_ambertide_Ambertide_updateMoney(nullptr, nullptr);
    // A wait that ran frames would release the queued request and defeat the check below, so this
    // one leaves the main loop alone.
    ASSERT_TRUE(workerIdle());
    EXPECT_TRUE(transport->seen().empty());

    // One frame is enough to let the request out; flush() then waits for the worker to deal with
    // it.
    engine::Director::getInstance()->mainLoop(1.0 / 60.0);
    ASSERT_TRUE(flush());
    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/?ct=info&ac=get_money&usersn="});
}

TEST_F(ChannelControllerTest, PaymentReplyHandsTheOrderAndTheChannelUserToTheActivity) {
    RecordingJavaBridge::Installed installed(&bridge);
    Q360SDKController::getInstance()->setUSerID("q360-77");
    // The payload goes straight to the parser, without the td^ frame and without HTTP. The reply
    // supplies the first four arguments of pay; the fifth is the channel user set above. "u-1" and
    // "q360-77" differ, so mixing up the two user ids would show.
    HttpPost::getInstance()->parseMsg(
        R"({"code":"200","id":"1402","data":{"appuser_name":"主公","appuser_id":"u-1","appoderid":"o-9","accesstoken":"t-x"}})");
    ASSERT_EQ(bridge.calls().size(), 1u);
    EXPECT_EQ(bridge.calls()[0].method, "pay");
    EXPECT_EQ(bridge.calls()[0].args, (std::vector<std::string>{"主公", "u-1", "o-9", "t-x", "q360-77"}));
}

TEST(ChannelLogMask, EveryQueryValueIsMasked) {
    // A value runs from the first "=" of its piece to the next "&". In "a==b" the value is "=b"
    // and becomes one "***", the empty piece between "&&" is kept, and a name without "=" stays as
    // it is. Only the first "?" starts the query, so "a?b=c" is a single value.
    struct {
        const char* path;
        const char* logged;
    } const cases[] = {
        {"/?ct=info&ac=get_money&usersn=", "/?ct=***&ac=***&usersn="},
        {"/p360.php?ac=pay&usersn=10001", "/p360.php?ac=***&usersn=***"},
        {"/placard.txt", "/placard.txt"},
        {"/?", "/?"},
        {"/?flag&a=1", "/?flag&a=***"},
        {"/?a==b&&c=", "/?a=***&&c="},
        {"/?token=a?b=c", "/?token=***"},
    };
    for (const auto& c : cases) EXPECT_EQ(Q360SDKController::maskQuery(c.path), c.logged) << c.path;
}

// These two controllers answer with fixed results and hand back the same instance each time; none
// of the calls may reach the server or the activity.
TEST_F(ChannelControllerTest, OtherChannelsDoNothing) {
    RecordingJavaBridge::Installed installed(&bridge);
    EXPECT_EQ(ppSKDController::sharedInstance(), ppSKDController::sharedInstance());
    EXPECT_EQ(ppSKDController::sharedInstance()->init(), 1);
    EXPECT_EQ(ppSKDController::sharedInstance()->ppSYPPMoneyRequest(), 0);
    ppSKDController::sharedInstance()->loginPressDown();
    ppSKDController::sharedInstance()->ppCenterPressDown();
    ppSKDController::sharedInstance()->buy(6, 60);
    EXPECT_EQ(IAPController::sharedInstance(), IAPController::sharedInstance());
    EXPECT_EQ(IAPController::sharedInstance()->init(), 1);
    IAPController::sharedInstance()->buy(6, "10001", "AMBT_6yuan");

    // Waits first, so that a request still on its way to the worker could not be missed.
    ASSERT_TRUE(flush());
    EXPECT_TRUE(transport->seen().empty());
    EXPECT_TRUE(bridge.calls().empty());
}

}  // namespace
