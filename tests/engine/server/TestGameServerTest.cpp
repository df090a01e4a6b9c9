/*
 * Runs the scripted game server on loopback ports and checks what a client gets back, what the
 * server records and how it starts and stops. A test states its rules in JSON or through the
 * Scenario calls, sends GETs and compares status and body as one string. rawGet() works on a bare
 * socket, for replies that an HTTP client would reject or reshape. Where stop() must interrupt a
 * reply, the request runs on a second thread and the test waits until the server has recorded it
 * first. The last test starts the server's executable as a child process and talks to it through
 * its printed port.
 */
#include <gtest/gtest.h>

#include "tests/server/Scenario.h"
#include "tests/server/ScopedTestGameServer.h"
#include "tests/server/TestGameServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <vector>

using testserver::RecordedRequest;
using testserver::Scenario;
using testserver::ScenarioReply;
using testserver::ScopedTestGameServer;
using testserver::TestGameServer;

namespace {

using Clock = std::chrono::steady_clock;

// Each call makes a client of its own, so no connection carries over from one request to the next.
// URL encoding is off to send the path as the test spells it, percent escapes included. The
// timeouts bound a failing test: 2 s to connect, 10 s to wait for data.
httplib::Result get(int port, const std::string& path) {
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(10, 0);
    return client.Get(path.c_str());
}

// Status and body, or the transport error as "error N".
std::string fetch(int port, const std::string& path) {
    httplib::Result result = get(port, path);
    if (!result) {
        // Tests that expect a failure look only for the leading "error", so they don't depend on
        // the number.
        return "error " + std::to_string(int(result.error()));
    }
    // The space stays even when the body is empty, which is why a bare status is expected as "502
    // ".
    return std::to_string(result->status) + " " + result->body;
}

// Covers the forms a reply can take: an object with code and id becomes an envelope, a string is
// the body as it stands, a number is a status with an empty body. The envelope's prefix is "td"
// unless the reply names one, as "xy" does here. Its members come out sorted by key: data is
// written with name before knife and expected with knife before name.
TEST(TestGameServerTest, EachReplyKindIsSentAsWritten) {
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"([
        {"match": "info/get", "reply": {"code": "200", "id": "19", "data": {"name": "主公", "knife": 5}}},
        {"match": "info/hero", "reply": {"status": 500, "envelope": {"code": "500", "id": "7"}, "prefix": "xy"}},
        {"match": "tower/progress", "reply": "td^{\"code\":\"200\",\"id\":\"19\"}^tail"},
        {"match": "tower/barrier", "reply": 502},
        {"match": "tower/huro", "reply": {"status": 403, "body": "denied"}},
        {"match": "/placard.txt", "reply": "line one\nline two\n"}
    ])"));

    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"/?ct=info&ac=get&usersn=1",
         "200 td^{\"code\":\"200\",\"data\":{\"knife\":5,\"name\":\"主公\"},\"id\":\"19\"}^"},
        {"/?ct=info&ac=hero&usersn=1", "500 xy^{\"code\":\"500\",\"id\":\"7\"}^"},
        {"/?ct=tower&ac=progress&usersn=1", "200 td^{\"code\":\"200\",\"id\":\"19\"}^tail"},
        {"/?ct=tower&ac=barrier&usersn=1&city=2", "502 "},
        {"/?ct=tower&ac=huro&usersn=1&city=2", "403 denied"},
        {"/placard.txt", "200 line one\nline two\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fetch(server.port(), c.path), c.expected) << c.path;
    }
    // fetch() drops the headers, so the content type needs a request of its own.
    httplib::Result placard = get(server.port(), "/placard.txt");
    ASSERT_TRUE(placard);
    EXPECT_EQ(placard->get_header_value("Content-Type"), "text/plain; charset=utf-8");
}

// A match that leaves out ct or ac requires that argument to be absent, while other extra
// arguments are allowed: "/?ac=getsn" accepts x=1 but not ct=info. A "*" takes whatever value is
// there, but the argument must be present. Order matters, since the narrower info/get and tower
// rules would be hidden if they stood after the wider ones.
TEST(TestGameServerTest, MatchesOnPathCtAcAndFurtherArgumentsFirstRuleWinning) {
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"({"default": {"status": 404, "body": "none"},
      "rules": [
        {"match": "/?ac=getsn", "reply": "sn"},
        {"match": "/?ct=info", "reply": "login"},
        {"match": "info/get", "args": {"usersn": "10001"}, "reply": "info of 10001"},
        {"match": "info/get", "reply": "info"},
        {"match": {"path": "/", "ct": "tower", "ac": "*", "args": {"lv": 3}}, "reply": "tower lv 3"},
        {"match": "/?ct=tower&ac=*&lv=*", "reply": "tower any lv"},
        {"match": "/pp.php?ac=update", "reply": "version"},
        {"match": "/placard.txt", "reply": "notice"}
    ]})"));

    struct Case {
        const char* path;
        const char* expected;
    };
    // Examples of the fall-through: usersn=10001 stops at the rule with args, 10002 goes on to the
    // plain info/get rule. lv=3 meets the rule whose JSON has the number 3, lv=4 goes to the "*"
    // rule, and without lv neither tower rule fits, so the default 404 answers.
    const Case cases[] = {
        {"/?ac=getsn", "200 sn"},
        {"/?ac=getsn&x=1", "200 sn"},
        {"/?ac=getsn&ct=info", "404 none"},  // ct must be absent, ac must be absent for the login
        {"/?ct=info&sn=7c41&userid=lord&userpwd=secret", "200 login"},
        {"/?ct=info&ac=get&usersn=10001", "200 info of 10001"},
        {"/?ct=info&ac=get&usersn=10002", "200 info"},
        {"/?ct=info&ac=hero&usersn=10001", "404 none"},
        {"/?ct=tower&ac=enemy&usersn=1&lv=3", "200 tower lv 3"},
        {"/?ct=tower&ac=tower&usersn=1&lv=4", "200 tower any lv"},
        {"/?ct=tower&ac=tower&usersn=1", "404 none"},
        {"/pp.php?ac=update", "200 version"},
        {"/pp.php", "404 none"},
        {"/placard.txt", "200 notice"},
        {"/other.txt", "404 none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fetch(server.port(), c.path), c.expected) << c.path;
    }
}

// Each rule keeps its own position. The info/hero request between the first two info/get requests
// doesn't move the info/get sequence, which still gives "two" next.
TEST(TestGameServerTest, SequenceGivesRepliesInTurnAndRepeatsTheLast) {
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"([
        {"match": "info/get", "replies": ["one", "two", 503]},
        {"match": "info/hero", "replies": ["hero"]}
    ])"));
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "200 one");
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=hero"), "200 hero");
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "200 two");
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "503 ");
    // The sequence has run out here, so its last entry, the 503, is given again.
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "503 ");
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=hero"), "200 hero");
}

TEST(TestGameServerTest, ScenarioChangesWhileRunning) {
    // Without a scenario there are no rules, and the built-in default is a 404 with an empty body.
    ScopedTestGameServer server;
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "404 ");

    server->setDefaultReply(ScenarioReply::httpStatus(410));
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "410 ");

    // addRules() takes a single rule object as well as an array of rules; the next call uses the
    // array form.
    ASSERT_TRUE(server->addRules(R"({"match": "info/get", "replies": ["first", "later"]})"));
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "200 first");
    // Appended rules come after the ones there; a rule put first takes over.
    ASSERT_TRUE(server->addRules(R"([{"match": "info/get", "reply": "appended"}])"));
    // "later" proves two things: the older rule still wins over the appended one, and adding rules
    // didn't reset its sequence to "first".
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "200 later");
    server->addRuleFirst(Scenario::rule("info/get", {ScenarioReply::text("override")}));
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "200 override");

    // A new scenario replaces rules, default and sequence positions.
    server->setScenario(ScopedTestGameServer::fromJson(R"([{"match": "info/get", "replies": ["again", "then"]}])"));
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "200 again");
    // The status is 404 again, not the 410 set above, because the default went away with the old
    // scenario.
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=hero"), "404 ");

    std::string error;
    // A rule without a reply is refused at run time too, and the reason is put in the string
    // passed in.
    EXPECT_FALSE(server->addRules(R"({"match": "info/get"})", &error));
    EXPECT_FALSE(error.empty());
}

// A request is recorded whatever becomes of its reply: the one that gets no answer counts as well.
// The control request "/__quit" only shows up in quitRequested(), so four requests leave three
// records.
TEST(TestGameServerTest, RecordsEveryRequestUntilCleared) {
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"([
        {"match": "/?ac=drop", "reply": {"no_answer": true}}
    ])"));
    const Clock::time_point before = Clock::now();
    fetch(server.port(), "/?ct=edit&ac=uname&usersn=10001&uname=%E4%B8%BB%E5%85%AC&sex=1");
    fetch(server.port(), "/placard.txt");
    fetch(server.port(), "/?ac=drop");
    fetch(server.port(), "/__quit");  // control request: not recorded

    const std::vector<RecordedRequest> requests = server->requests();
    // This is an ASSERT because the lines below index up to requests[2].
    ASSERT_EQ(requests.size(), 3u);
    const RecordedRequest& first = requests[0];
    EXPECT_EQ(first.method, "GET");
    EXPECT_EQ(first.path, "/");
    // The query is kept as sent, with its escapes, while arg() gives the decoded value:
    // "%E4%B8%BB%E5%85%AC" is read back as "主公".
    EXPECT_EQ(first.query, "ct=edit&ac=uname&usersn=10001&uname=%E4%B8%BB%E5%85%AC&sex=1");
    EXPECT_EQ(first.target, "/?" + first.query);
    EXPECT_EQ(first.arg("ct"), "edit");
    EXPECT_EQ(first.arg("uname"), "主公");
    EXPECT_EQ(first.arg("sex"), "1");
    EXPECT_EQ(first.args.size(), 5u);
    EXPECT_FALSE(first.has("userpwd"));
    EXPECT_EQ(requests[1].path, "/placard.txt");
    EXPECT_EQ(requests[1].query, "");
    EXPECT_TRUE(requests[1].args.empty());
    EXPECT_EQ(requests[2].arg("ac"), "drop");
    // The times must not run backwards: the start of the test, then the three requests in the
    // order they were sent. This works because received can be compared with a steady clock
    // reading.
    EXPECT_LE(before, first.received);
    EXPECT_LE(first.received, requests[1].received);
    EXPECT_LE(requests[1].received, requests[2].received);
    EXPECT_TRUE(server->quitRequested());

    server->clearRequests();
    EXPECT_EQ(server->requestCount(), 0u);
    // The request comes from another thread so that waitForRequests() can be waiting when it
    // arrives. The thread is joined before the record is read.
    std::thread late([&] { fetch(server.port(), "/?ct=info&ac=get"); });
    EXPECT_TRUE(server->waitForRequests(1, std::chrono::seconds(5)));
    late.join();
    EXPECT_EQ(server->requests().at(0).arg("ac"), "get");
    // The number is a total since the last clear, not a count of new arrivals. One request is
    // recorded and no second one is sent, so the wait runs out after 20 ms and returns false.
    EXPECT_FALSE(server->waitForRequests(2, std::chrono::milliseconds(20)));
}

TEST(TestGameServerTest, NoAnswerClosesTheConnectionAndTheServerGoesOn) {
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"([
        {"match": "info/get", "replies": [{"no_answer": true}, "answered"]}
    ])"));
    // The connection is accepted and the request sent, so the client fails on reading, not on
    // connecting. The silent reply uses up its place in the sequence, and the next request gets
    // "answered".
    httplib::Result dropped = get(server.port(), "/?ct=info&ac=get");
    EXPECT_FALSE(dropped);
    EXPECT_EQ(dropped.error(), httplib::Error::Read);
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "200 answered");
}

TEST(TestGameServerTest, DelayedReplyArrivesAfterItsDelay) {
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"([
        {"match": "info/get", "reply": {"delay_ms": 150, "envelope": {"code": "200", "id": "4", "data": {"blood": 120}}}}
    ])"));
    // The clock starts before the request, so a slow machine can only lengthen the measured time.
    // That is why just the lower bound of 150 ms is checked.
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"),
              "200 td^{\"code\":\"200\",\"data\":{\"blood\":120},\"id\":\"4\"}^");
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(150));
}

TEST(TestGameServerTest, StopCutsALongDelayShort) {
    // Uses the server class directly, since the test has to call start() and stop() itself and
    // look at the state afterwards.
    TestGameServer server(ScopedTestGameServer::fromJson(R"([{"match": "info/get", "reply": {"delay_ms": 60000}}])"));
    const int port = server.start();
    ASSERT_GT(port, 0);
    auto pending = std::async(std::launch::async, [port] { return fetch(port, "/?ct=info&ac=get"); });
    // Without this wait stop() could run before the request arrives, and the test would pass
    // without having cut a delay short.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));

    const Clock::time_point start = Clock::now();
    server.stop();
    // The limit of 3 s lies far below the 60 s delay and also below the client's 10 s read
    // timeout, so neither of them running out can make this pass.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(server.isRunning());
    // The waiting client must see a transport error, not a reply sent early. The second request
    // shows that the port no longer answers.
    EXPECT_EQ(pending.get().rfind("error", 0), 0u);
    EXPECT_EQ(fetch(port, "/?ct=info&ac=get").rfind("error", 0), 0u);
}

// Everything the server sends on one connection for a GET, until it closes or
// the limit passes.
std::string rawGet(int port, const std::string& path, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string received;
    // A failed connect returns the empty string, just like a connection closed without a byte. A
    // caller that expects "" must check by other means that its request arrived.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        (void)send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        const Clock::time_point end = Clock::now() + limit;
        char buffer[4096];
        // Polling in slices of 20 ms lets the loop look at the limit again while the server is
        // silent; a blocking recv() would wait past it.
        while (Clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            // 0 means the server closed the connection and a negative value is an error such as a
            // reset. Both end the loop, and the bytes received so far are returned.
            if (n <= 0) break;
            received.append(buffer, size_t(n));
        }
    }
    close(fd);
    return received;
}

TEST(TestGameServerTest, RawRepliesAreWrittenAsTheyStand) {
    // The reply contradicts itself on purpose: two lengths, 5 and 7, and a body of 15 bytes. An
    // exact match shows that the server neither corrects the headers nor cuts the body.
    const std::string raw = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 7\r\n\r\nhello, and more";
    Scenario scenario;
    scenario.addRule(Scenario::rule("info/get", {ScenarioReply::raw(raw)}));
    ASSERT_TRUE(
        scenario.addRules(R"({"match": "info/hero", "reply": {"raw": "HTTP/1.0 200 OK\r\n\r\nx", "delay_ms": 50}})"));
    ScopedTestGameServer server(std::move(scenario));
    EXPECT_EQ(rawGet(server.port(), "/?ct=info&ac=get"), raw);
    EXPECT_EQ(rawGet(server.port(), "/?ct=info&ac=hero"), "HTTP/1.0 200 OK\r\n\r\nx");
    EXPECT_EQ(server->requestCount(), 2u);
}

TEST(TestGameServerTest, DrippedBodyComesAByteAtATime) {
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"([
        {"match": "info/get", "reply": {"body": "drip!", "drip_ms": 40}}
    ])"));
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(fetch(server.port(), "/?ct=info&ac=get"), "200 drip!");
    // "drip!" has 5 bytes, so the whole body takes at least 5 * 40 = 200 ms.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(5 * 40));
}

TEST(TestGameServerTest, NeverAnswerHoldsTheConnectionUntilStop) {
    TestGameServer server(
        ScopedTestGameServer::fromJson(R"([{"match": "info/get", "reply": {"never_answer": true}}])"));
    const int port = server.start();
    ASSERT_GT(port, 0);
    auto pending = std::async(std::launch::async, [port] { return rawGet(port, "/?ct=info&ac=get"); });
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    // After 300 ms the client must still be waiting. rawGet() gives up only after its own 5 s, so
    // an earlier end would mean that the server closed the connection or replied.
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Other requests go on meanwhile.
    EXPECT_EQ(fetch(port, "/placard.txt"), "404 ");

    const Clock::time_point start = Clock::now();
    server.stop();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(pending.get(), "");  // closed without a byte
}

TEST(TestGameServerTest, ListensOnAGivenPortAndRefusesABusyOne) {
    TestGameServer first;
    const int port = first.start();
    ASSERT_GT(port, 0);
    EXPECT_EQ(first.baseUrl(), "http://127.0.0.1:" + std::to_string(port));
    // A second start() on a running server fails with -1 and leaves the first one listening, which
    // the next server's failure on that port confirms.
    EXPECT_EQ(first.start(), -1);  // already running

    TestGameServer second;
    EXPECT_EQ(second.start(port), -1);
    first.stop();
    // The failed attempt must not spoil the object: the same server can start once the port is
    // free, and start() then returns the port it was given.
    EXPECT_EQ(second.start(port), port);
    EXPECT_EQ(fetch(port, "/placard.txt"), "404 ");
}

TEST(TestGameServerTest, MalformedScenariosAreRefusedWithAReason) {
    // The rows without a note cover reply members that exclude each other, such as raw with
    // status, drip_ms or never_answer, and values that aren't accepted: a negative delay_ms, a
    // drip_ms of 0, and never_answer set to false.
    const char* const texts[] = {
        "[{\"match\": \"info/get\", \"reply\": \"x\"",                    // not JSON
        "{\"rules\": [], \"extra\": 1}",                                  // unknown scenario member
        "[{\"match\": \"info/get\", \"reply\": \"x\", \"replys\": []}]",  // unknown rule member
        "[{\"match\": \"info/get\"}]",                                    // no reply
        "[{\"match\": \"info/get\", \"replies\": []}]",                   // empty sequence
        "[{\"match\": \"a/b/c\", \"reply\": \"x\"}]",                     // bad key
        "[{\"match\": {\"path\": \"x\"}, \"reply\": \"x\"}]",             // path without "/"
        "[{\"match\": \"info/get\", \"reply\": {\"body\": \"x\", \"no_answer\": true}}]",
        "[{\"match\": \"info/get\", \"reply\": {\"bdy\": \"x\"}}]",  // unknown reply member
        "[{\"match\": \"info/get\", \"reply\": 42}]",                // no HTTP status
        "[{\"match\": \"info/get\", \"reply\": {\"delay_ms\": -5}}]",
        "[{\"match\": \"info/get\", \"reply\": {\"raw\": \"x\", \"never_answer\": true}}]",
        "[{\"match\": \"info/get\", \"reply\": {\"raw\": \"x\", \"status\": 200}}]",
        "[{\"match\": \"info/get\", \"reply\": {\"never_answer\": false}}]",
        "[{\"match\": \"info/get\", \"reply\": {\"raw\": \"x\", \"drip_ms\": 5}}]",
        "[{\"match\": \"info/get\", \"reply\": {\"body\": \"x\", \"drip_ms\": 0}}]",
        "{\"prefix\": \"td\", \"prefix\": \"x\"}",  // duplicate key
    };
    for (const char* text : texts) {
        // Scenario and error are new for each text, so a message left by an earlier row can't
        // satisfy the check that a reason was given.
        Scenario scenario;
        std::string error;
        EXPECT_FALSE(Scenario::parse(text, scenario, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(Scenario::loadFile(std::string(AT_FIXTURES_DIR) + "/scenarios/missing.json", scenario, &error));
    // The reason must name the file, so that a wrong fixture path can be recognised from the
    // message.
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

TEST(TestGameServerTest, TitleScenarioAnswersServerNumberVersionAndNotice) {
    ScopedTestGameServer server(ScopedTestGameServer::fixture("title.json"));
    EXPECT_EQ(fetch(server.port(), "/?ac=getsn"), "200 td^{\"code\":\"200\",\"id\":\"1\",\"sn\":\"7c41e09b\"}^");
    EXPECT_EQ(fetch(server.port(), "/pp.php?ac=update"),
              "200 td^{\"code\":\"200\",\"data\":{\"version\":\"1.0.1.12\"},\"id\":\"1004\"}^");
    const std::string notice = fetch(server.port(), "/placard.txt");
    EXPECT_EQ(notice.rfind("200 各位主公：\n", 0), 0u);
    // The notice is sent as plain text; a "^" in it would mean that it had been wrapped in an
    // envelope.
    EXPECT_EQ(notice.find('^'), std::string::npos);
}

// Waits up to five seconds for the child to end; kills it after that.
int waitForExit(pid_t child) {
    int status = 0;
    // 500 rounds of 10 ms make the five seconds. With WNOHANG waitpid() returns 0 while the child
    // still runs, so only the child's own id ends the loop.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) {
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    // This wait may block, as SIGKILL can't be ignored. The status then reports a signal, so the
    // caller's WIFEXITED check fails and the test doesn't hang.
    waitpid(child, &status, 0);
    return status;
}

// The executable prints its port, serves the scenario and ends on "/__quit"
// or on SIGTERM with status 0.
TEST(TestGameServerTest, ExecutableServesUntilQuitOrSignal) {
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "/__quit");
        const std::string portFile = testing::TempDir() + "ambertide_test_server.port";
        // A port file left by an earlier run or by the first round could otherwise pass for one
        // written by this child.
        std::remove(portFile.c_str());
        const std::string scenario = std::string(AT_FIXTURES_DIR) + "/scenarios/title.json";

        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(AT_TEST_SERVER_EXE, AT_TEST_SERVER_EXE, "--scenario", scenario.c_str(), "--port-file",
                  portFile.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl() fails. _exit() keeps the forked copy of the test program
            // from running on through the tests or flushing the parent's buffered output.
            _exit(127);
        }
        // The parent must give up its write end; otherwise the pipe would stay open after the
        // child's death and poll() would wait the full 5 s instead of seeing the end.
        close(out[1]);
        FILE* output = fdopen(out[0], "r");
        char line[128] = {};
        pollfd readable = {out[0], POLLIN, 0};
        // poll() limits the wait for the first output. If the child ends without printing, poll()
        // still returns 1, but fgets() finds the end of the pipe and gotLine is false.
        const bool gotLine = poll(&readable, 1, 5000) == 1 && std::fgets(line, sizeof(line), output) != nullptr;
        int port = 0;
        const bool parsed = gotLine && std::sscanf(line, "listening on 127.0.0.1:%d", &port) == 1;

        if (parsed) {
            EXPECT_EQ(fetch(port, "/?ac=getsn"), "200 td^{\"code\":\"200\",\"id\":\"1\",\"sn\":\"7c41e09b\"}^");
            // Stays 0 if the file can't be opened, so the comparison with the port below fails in
            // that case too.
            int filePort = 0;
            if (FILE* file = std::fopen(portFile.c_str(), "r")) {
                EXPECT_EQ(std::fscanf(file, "%d", &filePort), 1);
                std::fclose(file);
            }
            EXPECT_EQ(filePort, port);
            if (bySignal) {
                kill(child, SIGTERM);
            } else {
                EXPECT_EQ(fetch(port, "/__quit"), "200 bye\n");
            }
        } else {
            kill(child, SIGKILL);
        }
        // The child is reaped and the pipe closed before the ASSERT below, which leaves the
        // function on failure and would otherwise skip both. The read end stays open until the
        // child has ended, so its late output doesn't meet a closed pipe.
        const int status = waitForExit(child);
        std::fclose(output);
        ASSERT_TRUE(parsed) << "first line: " << line;
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

}  // namespace
