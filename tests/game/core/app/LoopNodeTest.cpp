#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/app/LoopNode.h"
#include "tests/game/core/server/ServerTestSupport.h"

namespace {

using servertest::ServerClientTest;

// A fresh timer node, scheduled on the director as at library load (the
// fixture's director reset dropped the first one's timers).
class LoopNodeTest : public ServerClientTest {
protected:
    void SetUp() override {
        ServerClientTest::SetUp();
        LoopNode::destroyInstance();
        LoopNode::getInstance();
    }
};

TEST_F(LoopNodeTest, CountdownAtItsBounds) {
    struct Case {
        int remain, max, time, after;
    };
    const std::vector<Case> cases = {
        {3, 10, 120, 119},  // below the maximum: one second off
        {3, 10, 1, 0},      // reaches 0
        {3, 10, 0, 0},      // never below 0
        {3, 10, -5, -5},    // nothing to count
        {10, 10, 50, 50},   // at the maximum: left alone
        {11, 10, 50, 50},   // above it too
        {9, 10, 50, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remain << "/" << c.max << " at " << c.time);
        g_iTDReamin = c.remain;
        g_iTDMax = c.max;
        g_iSys_TDTime = c.time;
        // The elapsed time given does not matter: a call is a second.
        g_pLoopNode->updateGameTime(25.0f);
        EXPECT_EQ(g_iSys_TDTime, c.after);
    }
}

TEST_F(LoopNodeTest, TimersRunOnTheDirector) {
    ASSERT_EQ(g_pLoopNode, LoopNode::getInstance());
    EXPECT_TRUE(g_pLoopNode->isRunning());
    g_iTDReamin = 1;
    g_iTDMax = 2;
    g_iSys_TDTime = 10;
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 59; ++i) director->mainLoop(1.0 / 60.0);
    EXPECT_EQ(g_iSys_TDTime, 10);
    director->mainLoop(1.0 / 60.0 + 0.001);
    EXPECT_EQ(g_iSys_TDTime, 9);
    ASSERT_TRUE(flush());
    EXPECT_TRUE(transport->seen().empty());

    // The server number is renewed every 3000 s.
    director->mainLoop(2998.0);
    ASSERT_TRUE(flush());
    EXPECT_TRUE(transport->seen().empty());
    director->mainLoop(2.0);
    ASSERT_TRUE(flush());
    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/?ac=getsn"});
    EXPECT_EQ(transport->seenTags(), std::vector<std::string>{"td"});
}

TEST_F(LoopNodeTest, DestroyStopsTheTimers) {
    LoopNode::destroyInstance();
    EXPECT_EQ(g_pLoopNode, nullptr);
    g_iTDReamin = 1;
    g_iTDMax = 2;
    g_iSys_TDTime = 10;
    engine::Director::getInstance()->mainLoop(3001.0);
    EXPECT_EQ(g_iSys_TDTime, 10);
    ASSERT_TRUE(flush());
    EXPECT_TRUE(transport->seen().empty());
    LoopNode::getInstance();
    EXPECT_NE(g_pLoopNode, nullptr);
}

TEST_F(LoopNodeTest, HeartbeatOnlyOnceLoggedIn) {
    lodin_data& record = CConnectServer::sharedConnectServer()->loginRecord();
    record.usersn = "10001";
    record.level = 0;
    g_pLoopNode->sendHeartMsg(0.0f);
    ASSERT_TRUE(flush());
    EXPECT_TRUE(transport->seen().empty());

    record.level = 3;
    g_pLoopNode->sendHeartMsg(0.0f);
    ASSERT_TRUE(flush());
    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/?ct=edit&ac=use_heart&usersn=10001"});

    // A user number too long for the timer node's buffer is not sent cut short.
    testsupport::LogCapture log;
    record.usersn = std::string(250, '1');
    g_pLoopNode->sendHeartMsg(0.0f);
    ASSERT_TRUE(flush());
    EXPECT_EQ(transport->seen().size(), 1u);
    EXPECT_TRUE(log.contains("does not fit, not sent"));
}

}  // namespace
