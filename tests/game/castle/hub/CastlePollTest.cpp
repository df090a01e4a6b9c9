/*
 * Runs the castle scene frame by frame against a loopback server and counts the info requests that
 * reach it. Each test scripts the reply first, then starts the scene and moves time on with
 * runAnswered, which lets a request finish before the next frame. The scripted reply and the
 * request log both belong to the one server member, so the order of clearing, answering and
 * running decides what a count means.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/net/HttpClient.h"
#include "tests/game/castle/CastleFixture.h"
#include "tests/server/ScopedTestGameServer.h"

namespace castletest {
namespace {

using testserver::ScopedTestGameServer;

// The castle's info request and restore poll against the loopback server.
class CastlePollTest : public CastleTest {
protected:
    // The server member is built together with the fixture, so its address is known here. The base
    // URL is set before a test starts a scene, so that the scene's posts go to this server.
    void SetUp() override {
        CastleTest::SetUp();
        useNetwork(server.baseUrl() + "/__settle");
        engine::HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        engine::HttpClient::getInstance()->setTimeoutForReadMillis(5000);
        HttpPost::setBaseUrl(server.baseUrl().c_str());
    }

    // The info reply of user 10001 from now on.
    void answerInfo(const std::string& data) {
        // The data is spliced in as bare JSON members without outer braces; the tail closes data,
        // reply, rule, list and root in that order. The request log is kept, so a count runs on
        // across a change of reply.
        server->setScenario(ScopedTestGameServer::fromJson(
            R"({"prefix": "td", "rules": [{"match": "info/get", "args": {"usersn": "10001"},
                "reply": {"code": "200", "id": "6", "data": {)" +
            data + "}}}]}"));
    }

    size_t infoRequests() {
        size_t count = 0;
        for (const auto& request : server->requests())
            count += request.arg("ct") == "info" && request.arg("ac") == "get" && request.arg("usersn") == kUser;
        return count;
    }

    // Seconds of frames, letting each request be answered as it goes.
    void runAnswered(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.2 s gives 12 frames, 2.5 s
        // gives 150.
        for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) {
            const size_t before = server->requestCount();
            frame();
            // A request sent and answered within the frame is no longer in flight, so the count is
            // compared as well.
            if (engine::HttpClient::getInstance()->transfersInFlight() > 0 || server->requestCount() != before) {
                ASSERT_TRUE(flush());
            }
        }
    }

    ScopedTestGameServer server{ScopedTestGameServer::fromJson(R"({"rules": []})")};
};

TEST_F(CastlePollTest, PollEveryThreeSecondsOnlyWhileRestoringWithTheCountdownRunOut) {
    struct Case {
        const char* name;
        std::string data;
        size_t requestsIn7s;  // the first request and the polls
    };
    const Case cases[] = {
        {"below the maximum, countdown 0", "\"blood\": 5, \"blood_max\": 10, \"blood_restore\": 0, \"level\": 3", 3},
        {"at the maximum", "\"blood\": 10, \"blood_max\": 10, \"blood_restore\": 0, \"level\": 3", 1},
        {"countdown running", "\"blood\": 5, \"blood_max\": 10, \"blood_restore\": 120, \"level\": 3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearRequests();
        answerInfo(c.data);
        setGlobalText(g_szUserID, kUser);
        engine::Director::getInstance()->runWithScene(CMyCastle::scene());
        runAnswered(0.2);
        CMyCastle* castle = runningCastle();
        ASSERT_NE(castle, nullptr);
        ASSERT_EQ(infoRequests(), 1u);
        EXPECT_EQ(castle->getLevelLabel()->getString(), "3");
        // 2.7 s in all, just short of the first poll at 3 s.
        runAnswered(2.5);
        EXPECT_EQ(infoRequests(), 1u);
        runAnswered(4.0);  // 6.7 s since the castle opened
        EXPECT_EQ(infoRequests(), c.requestsIn7s);
    }

    // A poll reply with full points ends the polling.
    server->clearRequests();
    answerInfo("\"blood\": 5, \"blood_max\": 10, \"blood_restore\": 0, \"level\": 3");
    engine::Director::getInstance()->runWithScene(CMyCastle::scene());
    // Covers the first request and the poll at 3 s. The reply is changed before the poll at 6 s,
    // which is therefore the last one.
    runAnswered(3.2);
    ASSERT_EQ(infoRequests(), 2u);
    answerInfo("\"blood\": 10, \"blood_max\": 10, \"blood_restore\": 0, \"level\": 3");
    runAnswered(3.0);
    EXPECT_EQ(infoRequests(), 3u);
    runAnswered(6.0);
    EXPECT_EQ(infoRequests(), 3u);
    EXPECT_EQ(g_iTDReamin, 10);
}

TEST_F(CastlePollTest, NoRequestWithoutAUserNumber) {
    answerInfo("\"level\": 3");
    engine::Director::getInstance()->runWithScene(CMyCastle::scene());
    runAnswered(4.0);
    // Counts requests of every kind, not only the info requests.
    EXPECT_EQ(server->requestCount(), 0u);
    CMyCastle* castle = runningCastle();
    ASSERT_NE(castle, nullptr);
    EXPECT_FALSE(castle->isReady());
    // The number arrives later: the next tick sends.
    setGlobalText(g_szUserID, kUser);
    runAnswered(0.2);
    EXPECT_EQ(infoRequests(), 1u);
    EXPECT_TRUE(castle->isReady());
    EXPECT_EQ(castle->getLevelLabel()->getString(), "3");
}

}  // namespace
}  // namespace castletest
