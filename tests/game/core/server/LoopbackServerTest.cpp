/*
 * Runs the real HTTP client against a game server on the local machine, so encoding, threads,
 * reply parsing and screen routing are tested together. Each test starts a scripted server, points
 * HttpPost at it with use(), registers the screens that expect replies and then sends. Answers
 * arrive while frames run, so runFramesUntil waits for a visible effect before the values are
 * checked. Screens are unregistered from the DataModel before they are released.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/game/core/server/ServerTestSupport.h"
#include "tests/server/ScopedTestGameServer.h"

namespace {

using namespace servertest;
using testserver::ScopedTestGameServer;

// The real HTTP client against a loopback game server.
class LoopbackServerTest : public ServerClientTest {
protected:
    // The order matters: the client is destroyed after the base set-up, so the next getInstance
    // builds a new one. Time-outs set before that would be lost with the old client.
    void SetUp() override {
        ServerClientTest::SetUp();
        engine::HttpClient::destroyInstance();
        engine::HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        engine::HttpClient::getInstance()->setTimeoutForReadMillis(5000);
    }
    // Has to be called before the first send, and the server must outlive the requests, since its
    // address is used for each of them.
    void use(ScopedTestGameServer& server) { HttpPost::setBaseUrl(server.baseUrl().c_str()); }
};

// A screen's own reply handler, as every screen writes it.
class InfoScreen : public engine::Ref {
public:
    void onInfo(engine::Node*, engine::HttpResponse* response) {
        thread = std::this_thread::get_id();
        tag = HttpPost::getResponseTag(response);
        Json::Value root;
        int code = 0;
        // readEnvelope fills root, code and id from the reply text. If it fails, blood stays 0 and
        // the checks in the test show it.
        if (HttpPost::readEnvelope(HttpPost::getResponseString(response), root, code, id)) {
            if (const Json::Value* data = HttpPost::dataObject(root)) JsonField::read((*data)["blood"], blood);
        }
        // Set last and on both outcomes, so a waiting test stops waiting even when the reply could
        // not be read.
        done = true;
    }
    std::thread::id thread;
    std::string tag;
    int id = 0;
    int blood = 0;
    bool done = false;
};

TEST_F(LoopbackServerTest, RequestReachesItsHandlerOnTheMainThread) {
    // The scripted reply is chosen by route and arguments: the request must name info/get and the
    // user 10001.
    ScopedTestGameServer server(ScopedTestGameServer::fromJson(R"([
        {"match": "info/get", "args": {"usersn": "10001"},
         "reply": {"code": "200", "id": "4", "data": {"blood": 120}}}
    ])"));
    use(server);
    auto* screen = new InfoScreen();
    ASSERT_EQ(HttpPost::getInstance()->send("/?ct=info&ac=get&usersn=10001", screen,
                                            httpresponse_selector(InfoScreen::onInfo), "GetData"),
              1);
    // The handler runs from within these frames. That is why its thread id must equal the one of
    // the test.
    ASSERT_TRUE(runFramesUntil([&] { return screen->done; }));
    EXPECT_EQ(screen->thread, std::this_thread::get_id());
    EXPECT_EQ(screen->tag, "GetData");
    EXPECT_EQ(screen->id, 4);
    EXPECT_EQ(screen->blood, 120);
    ASSERT_EQ(server->requestCount(), 1u);
    EXPECT_EQ(server->requests()[0].arg("usersn"), "10001");
    // Gives back the reference from new, after the reply has arrived and the handler is done with
    // the object.
    screen->release();
}

TEST_F(LoopbackServerTest, LoginFillsThePlayerState) {
    if (g_bPPVersion) GTEST_SKIP() << "the PP build logs in through its channel";
    ScopedTestGameServer server(ScopedTestGameServer::fixture("login.json"));
    use(server);
    auto* title = new RecordingTitle();
    DataModel::getModel()->setTitle(title);
    CConnectServer* connect = CConnectServer::sharedConnectServer();

    // Creating the connection already sends the first request. Its reply brings the sn, which the
    // test waits for before logging in.
    ASSERT_EQ(CConnectServer::create(), 1);
    ASSERT_TRUE(runFramesUntil([&] { return !connect->getSN().empty(); }));
    EXPECT_EQ(connect->getSN(), "5d2e7a10");

    // Name and password contain "&", "=", "%", a space and Chinese characters. The server must see
    // them decoded to the same text below, which fails if they are not encoded on the way out.
    ASSERT_EQ(connect->LogIn("lord&1 主公", "pw=1%"), 1);
    ASSERT_TRUE(runFramesUntil([&] { return g_bConnectSuccesfull; }));
    EXPECT_STREQ(g_szUserID, "10001");
    EXPECT_STREQ(g_szPlayerName, "赵子龙");
    EXPECT_EQ(g_iDaoBi, 2500);
    EXPECT_EQ(g_iYuanBao, 66);
    EXPECT_EQ(g_iShengWang, 340);
    EXPECT_EQ(g_iPlayerLevel, 12);
    EXPECT_EQ(DataModel::getModel()->vip, 2);
    EXPECT_EQ(DataModel::getModel()->sweep_max, 10);
    EXPECT_EQ(DataModel::getModel()->sweep, 3);
    EXPECT_EQ(connect->loginRecord().pknum, 5);
    EXPECT_EQ(storage.records["user.txt"], "lord&1 主公;pw=1%;");
    // One text for the sn reply and one for the login reply.
    ASSERT_EQ(title->texts.size(), 2u);

    const std::vector<testserver::RecordedRequest> requests = server->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].arg("userid"), "lord&1 主公");
    EXPECT_EQ(requests[1].arg("userpwd"), "pw=1%");

    // A wrong password is an error reply: no new login state.
    g_bConnectSuccesfull = false;
    testsupport::LogCapture log;
    connect->LogIn("lord&1 主公", "wrong");
    // A refused login changes no state that could be waited for, so the log line serves as the
    // signal.
    ASSERT_TRUE(runFramesUntil([&] { return log.contains("err code: 3, 411 in HttpPost::processError"); }));
    EXPECT_FALSE(g_bConnectSuccesfull);
    EXPECT_EQ(title->texts.size(), 2u);

    // Unregistered before the release, so the model is not left pointing at a deleted title.
    DataModel::getModel()->clearTitle(title);
    title->release();
}

TEST_F(LoopbackServerTest, CampaignRepliesReachTheirScreens) {
    ScopedTestGameServer server(ScopedTestGameServer::fixture("campaign.json"));
    use(server);
    DataModel* model = DataModel::getModel();
    CConnectServer* connect = CConnectServer::sharedConnectServer();
    auto* cityMap = new RecordingCityMap();
    auto* stageMenu = new RecordingStageMenu();
    auto* battle = new RecordingBattle();
    auto* result = new RecordingResult();

    // Registering a screen also makes its scene the current one. Each screen is therefore
    // registered just before its requests, or the reply would not be delivered to it.
    model->setCityMap(cityMap);
    connect->InZhengZhanTD("10001");
    ASSERT_TRUE(runFramesUntil([&] { return !cityMap->texts.empty(); }));

    model->setStageMenu(stageMenu);
    connect->InGuanKaPeiZhiTD("10001", 1);
    ASSERT_TRUE(runFramesUntil([&] { return !stageMenu->texts.empty(); }));
    gk_data stages;
    Json::Value root;
    int code = 0;
    int id = 0;
    ASSERT_TRUE(HttpPost::readEnvelope(stageMenu->texts[0].c_str(), root, code, id));
    EXPECT_EQ(id, 20);
    // The stage menu received the raw reply text and decodes it itself, as this does by hand.
    stages.decode(root["data"]);
    ASSERT_EQ(stages.prize.size(), 1u);
    EXPECT_EQ(stages.prize[0].gameStatus, 3);

    model->setBattle(battle);
    connect->InGetTowerDataToServerTD("10001", 1);
    connect->InGetEnemyDataToServerTD("10001", 1);
    connect->InStartGameTD("10001", 1);
    // Three requests are under way together. The wait counts replies and assumes nothing about
    // their order.
    ASSERT_TRUE(runFramesUntil([&] { return battle->texts.size() == 3; }));
    ASSERT_EQ(model->enemyTable.enemy.size(), 2u);
    EXPECT_EQ(model->enemyTable.enemy[1].name, "吕布");
    EXPECT_EQ(model->enemyTable.enemy[1].skillBase.addHp, 100);
    ASSERT_EQ(model->towerTables.ArrowTower.size(), 1u);
    EXPECT_DOUBLE_EQ(model->towerTables.ArrowTower[0].range, 2.5);
    EXPECT_EQ(model->towerTables.TrebuchetTower[0].splashDis, 64);

    model->setOverScene(result);
    connect->InGetGameOverTD("10001", 1, 0, "3,25");
    ASSERT_TRUE(runFramesUntil([&] { return !result->texts.empty(); }));
    EXPECT_EQ(server->requests().back().arg("data"), "3,25");
    // The city map and the stage menu are still registered, yet the later replies passed them by.
    EXPECT_EQ(cityMap->texts.size(), 1u);
    EXPECT_EQ(stageMenu->texts.size(), 1u);

    // The model lets go of its screens first, then the test gives up its references.
    model->reset();
    for (engine::Ref* screen : std::vector<engine::Ref*>{cityMap, stageMenu, battle, result}) screen->release();
}

}  // namespace
