/*
 * Checks the request paths that CConnectServer builds and whether they are sent. Each test calls
 * builders on the shared instance, flushes, and then reads what the recording transport saw. A
 * builder's return value of 1 or 0 is checked on its own, apart from what was sent, because the PP
 * build accepts a login without sending anything.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/core/server/ServerTestSupport.h"

namespace {

using servertest::ServerClientTest;

TEST_F(ServerClientTest, BuilderPaths) {
    CConnectServer* s = CConnectServer::sharedConnectServer();
    // Register and LogIn take no serial number as argument, so it has to be set before they run;
    // it turns up as sn= in their paths.
    s->setSN("7c41e09b");
    // An account with the characters a query gives meaning to, a space and
    // Chinese; the server decodes each value back to the text typed.
    const char* account = "a&b=c%d e主公";
    // Each UTF-8 byte outside the plain set becomes a percent sign and two hexadecimal digits, so
    // one Chinese character takes nine characters. A space becomes %20, not a plus sign.
    const char* encoded = "a%26b%3Dc%25d%20e%E4%B8%BB%E5%85%AC";

    struct Case {
        std::function<int()> build;
        std::string path;
    };
    // The builders run later, in the loop, and capture by reference, so s and account must outlive
    // the table. Hero slots of 0 and -1 are sent as given, and a null user number gives an empty
    // value.
    const std::vector<Case> cases = {
        {[] { return CConnectServer::create(); }, "/?ac=getsn"},
        {[&] { return s->Register(account, "p&w"); },
         std::string("/?ac=reg&sn=7c41e09b&userid=") + encoded + "&userpwd=p%26w"},
        {[&] { return s->LogIn(account, "pw 1"); },
         std::string("/?ct=info&sn=7c41e09b&userid=") + encoded + "&userpwd=pw%201"},
        {[&] { return s->InZhengZhanTD("10001"); }, "/?ct=tower&ac=progress&usersn=10001"},
        {[&] { return s->InGuanKaPeiZhiTD("10001", 12); }, "/?ct=tower&ac=barrier&usersn=10001&city=12"},
        {[&] { return s->InHeroSetTD("10001", 1); }, "/?ct=tower&ac=huro&usersn=10001&city=1"},
        {[&] { return s->InSaveHeroSetTD("10001", 3, 7469, 7470, 0, -1, 7478); },
         "/?ct=tower&ac=huro_config&usersn=10001&city=3&h1=7469&h2=7470&h3=0&h4=-1&h5=7478"},
        {[&] { return s->InGetEnemyDataToServerTD("10001", 72); }, "/?ct=tower&ac=enemy&usersn=10001&lv=72"},
        {[&] { return s->InGetTowerDataToServerTD("10001", 1); }, "/?ct=tower&ac=tower&usersn=10001&lv=1"},
        {[&] { return s->InStartGameTD("10001", 5); }, "/?ct=excel&ac=enemy&usersn=10001&lv=5"},
        {[&] { return s->InfastLogIn("7c41e09b"); }, "/?ac=quick&sn=7c41e09b"},
        {[&] { return s->InGetUserNameToServer("7c41e09b", 1); }, "/?ct=info&ac=auto_uname&sn=7c41e09b&sex=1"},
        {[&] { return s->InSetUserName("10001", "赵 云&", 0); },
         "/?ct=edit&ac=uname&usersn=10001&uname=%E8%B5%B5%20%E4%BA%91%26&sex=0"},
        {[&] { return s->InGetGameOverTD("10001", 9, 1, "3,25"); },
         "/?ct=tower&ac=success&usersn=10001&lv=9&sweep=1&data=3%2C25"},
        // A user number that would add arguments stays one value.
        {[&] { return s->InZhengZhanTD("1&ct=edit"); }, "/?ct=tower&ac=progress&usersn=1%26ct%3Dedit"},
        {[&] { return s->InZhengZhanTD(nullptr); }, "/?ct=tower&ac=progress&usersn="},
    };
    // Filled in table order. rfind with position 0 looks at the start of the path only, which
    // makes it a prefix test.
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(c.build(), 1) << c.path;
        // The PP build logs in through its channel and sends nothing.
        if (!(g_bPPVersion && c.path.rfind("/?ct=info&sn=", 0) == 0)) expected.push_back(c.path);
    }
    // The transport is read after the flush, when the queued requests have gone out.
    ASSERT_TRUE(flush());
    // Compares whole lists, so a missing, extra or reordered request fails too.
    EXPECT_EQ(sentPaths(), expected);
    for (const std::string& tag : transport->seenTags()) EXPECT_EQ(tag, "td");
}

TEST_F(ServerClientTest, LogInKeepsTheTypedAccount) {
    CConnectServer* s = CConnectServer::sharedConnectServer();
    s->LogIn("lord", "pw");
    if (g_bPPVersion) {
        // In the PP build neither the account is kept nor a request sent.
        EXPECT_EQ(s->getTypedAccount(), "");
        ASSERT_TRUE(flush());
        EXPECT_TRUE(transport->seen().empty());
        return;
    }
    EXPECT_EQ(s->getTypedAccount(), "lord");
    EXPECT_EQ(s->getTypedPassword(), "pw");
    // A second login replaces both the account and the password of the first.
    s->LogIn("other", "pw2");
    EXPECT_EQ(s->getTypedAccount(), "other");
    EXPECT_EQ(s->getTypedPassword(), "pw2");
}

TEST_F(ServerClientTest, PathThatDoesNotFitIsNotSent) {
    testsupport::LogCapture log;
    CConnectServer* s = CConnectServer::sharedConnectServer();
    // Every byte of it becomes three in the query.
    const std::string name(400, '&');
    // 400 characters grow to 1200 once encoded and are refused with 0, while the 300 below grow to
    // 900 and still fit.
    EXPECT_EQ(s->InSetUserName("10001", name.c_str(), 1), 0);
    EXPECT_EQ(s->InSetUserName("10001", name.substr(0, 300).c_str(), 1), 1);
    ASSERT_TRUE(flush());
    // Just the shorter name went out; the refused path was not sent in a cut form.
    ASSERT_EQ(transport->seen().size(), 1u);
    EXPECT_TRUE(log.contains("does not fit, not sent"));
}

}  // namespace
