/*
 * Checks what parseMsg does with a well-formed reply: which globals and DataModel tables it fills,
 * which screen gets the text, and in what order. A reply is looked up by id and handed to a screen
 * only when the scene id of that row is the current one. Handlers set through onReply look at the
 * state in the middle of parseMsg and so separate what happens before delivery from what happens
 * after. The last two tests cover the registry that this routing relies on: registering a screen
 * sets the scene id, and a screen can clear only itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/resources/Animation.h"
#include "tests/game/core/server/ServerTestSupport.h"

namespace {

using namespace servertest;

// Every routed screen registered at once; the scene id decides which one a
// reply may reach.
class RoutingTest : public ServerClientTest {
protected:
    // The base set-up comes first, then the screens are registered on top of it.
    void SetUp() override {
        ServerClientTest::SetUp();
        registerAll();
    }
    // The reverse order of the set-up: the model forgets the screens before they are released, and
    // the base cleans up last.
    void TearDown() override {
        DataModel::getModel()->reset();
        for (engine::Node* screen : screens()) screen->release();
        ServerClientTest::TearDown();
    }

    std::vector<engine::Node*> screens() { return {title, cityMap, stageMenu, battle, lineup, result}; }

    // Each setter also changes the scene id, so after this the result screen's 112 is current.
    // Tests that expect a reply elsewhere set the id or register their screen again.
    void registerAll() {
        DataModel* model = DataModel::getModel();
        model->setTitle(title);
        model->setCityMap(cityMap);
        model->setStageMenu(stageMenu);
        model->setBattle(battle);
        model->setHeroSeting(lineup);
        model->setOverScene(result);
    }

    // Scene id of each screen that got something.
    std::vector<int> reached() {
        // Built from what the screens recorded, not from the scene id, so a reply delivered to two
        // screens would give two entries.
        std::vector<int> ids;
        if (!title->texts.empty()) ids.push_back(111);
        if (!cityMap->texts.empty()) ids.push_back(1);
        if (!stageMenu->texts.empty()) ids.push_back(2);
        if (!battle->texts.empty()) ids.push_back(3);
        if (!lineup->texts.empty()) ids.push_back(4);
        if (!result->texts.empty()) ids.push_back(112);
        return ids;
    }
    void forget() {
        title->texts.clear();
        cityMap->texts.clear();
        stageMenu->texts.clear();
        battle->texts.clear();
        lineup->texts.clear();
        result->texts.clear();
    }

    // Builds a success reply with the id as a string: reply(19) gives
    // {"code":"200","id":"19","data":{}}.
    static std::string reply(int id, const std::string& data = "{}") {
        return R"({"code":"200","id":")" + std::to_string(id) + R"(","data":)" + data + "}";
    }

    // The screens are created with one reference each, which TearDown gives back.
    RecordingTitle* title = new RecordingTitle();
    RecordingCityMap* cityMap = new RecordingCityMap();
    RecordingStageMenu* stageMenu = new RecordingStageMenu();
    RecordingBattle* battle = new RecordingBattle();
    RecordingLineup* lineup = new RecordingLineup();
    RecordingResult* result = new RecordingResult();
};

TEST_F(RoutingTest, EachIdReachesOnlyTheScreenOfItsSceneId) {
    // Maps a reply id to the scene id it needs. Id 19 reaches the city map in scene 1 but nobody
    // in scene 2, although the city map is still registered there.
    const std::map<int, int> routes = {
        {1, 111},    {2, 111},    {3, 111},  {97, 111}, {98, 111},    {99, 111},    {1001, 111},
        {1004, 111}, {1401, 111}, {19, 1},   {20, 2},   {21, 4},      {22, 4},      {23, 3},
        {24, 3},     {100, 3},    {32, 112}, {50, 112}, {10001, 112}, {10002, 112},
    };
    // Ids that reach no screen in any scene tried here. All but 7 do have a row in the table; 7 is
    // unknown to it.
    const std::vector<int> unrouted = {4, 6, 33, 56, 1002, 1102, 1402, 10005, 7};
    const std::vector<int> sceneIds = {0, 1, 2, 3, 4, 111, 112};

    // Seven scenes times 29 ids make 203 replies, of which exactly 20 may be delivered, one for
    // each routed id.
    for (int sceneId : sceneIds) {
        for (const auto& route : routes) {
            SCOPED_TRACE(testing::Message() << "id " << route.first << " in scene " << sceneId);
            forget();
            DataModel::getModel()->setSceneId(sceneId);
            const std::string text = reply(route.first, R"({"usersn":"10001"})");
            HttpPost::getInstance()->parseMsg(text.c_str());
            if (route.second == sceneId) {
                EXPECT_EQ(reached(), std::vector<int>{sceneId});
                const std::vector<std::string>* got = sceneId == 111 ? &title->texts
                                                      : sceneId == 1 ? &cityMap->texts
                                                      : sceneId == 2 ? &stageMenu->texts
                                                      : sceneId == 3 ? &battle->texts
                                                      : sceneId == 4 ? &lineup->texts
                                                                     : &result->texts;
                ASSERT_EQ(got->size(), 1u);
                // The screen gets the text unchanged, so it can parse the envelope itself.
                EXPECT_EQ((*got)[0], text);
            } else {
                EXPECT_TRUE(reached().empty());
            }
        }
        for (int id : unrouted) {
            SCOPED_TRACE(testing::Message() << "id " << id << " in scene " << sceneId);
            forget();
            DataModel::getModel()->setSceneId(sceneId);
            HttpPost::getInstance()->parseMsg(reply(id).c_str());
            EXPECT_TRUE(reached().empty());
        }
    }
}

// Ids 3 and 19 would reach the title and the city map here if the code were 200. An error code
// takes the reply to the error handling instead.
TEST_F(RoutingTest, ErrorCodesReachNoScreen) {
    DataModel::getModel()->setSceneId(111);
    HttpPost::getInstance()->parseMsg(R"({"code":"411","id":"3"})");
    DataModel::getModel()->setSceneId(1);
    HttpPost::getInstance()->parseMsg(R"({"code":"404","id":"19"})");
    EXPECT_TRUE(reached().empty());
    EXPECT_FALSE(g_bConnectSuccesfull);
}

TEST_F(RoutingTest, ReplyForAScreenThatIsGoneIsDropped) {
    DataModel* model = DataModel::getModel();
    model->setCityMap(cityMap);
    // Another city map registered meanwhile: the old one's clear changes nothing.
    RecordingCityMap other;
    model->setCityMap(&other);
    model->clearCityMap(cityMap);
    EXPECT_EQ(model->getCityMap(), &other);
    model->clearCityMap(&other);
    EXPECT_EQ(model->getCityMap(), nullptr);
    // Clearing the city map leaves its scene id in place, unlike clearing the title. Reply 19
    // therefore still matches its scene and then finds no screen.
    EXPECT_EQ(model->getSceneId(), 1);

    testsupport::LogCapture log;
    HttpPost::getInstance()->parseMsg(reply(19).c_str());
    EXPECT_TRUE(reached().empty());
    EXPECT_TRUE(other.texts.empty());
    // A screen that has closed is a normal situation, so the reply is dropped without a log line.
    EXPECT_TRUE(log.lines().empty());
}

// Id 7 has no row and is reported. Ids 33 and 1002 have rows without an effect, which keeps
// expected replies out of the log.
TEST_F(RoutingTest, UnexpectedIdsAreLoggedIgnoredIdsAreNot) {
    testsupport::LogCapture log;
    HttpPost::getInstance()->parseMsg(reply(7).c_str());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"http unexpected id: 7"});
    log.clear();
    HttpPost::getInstance()->parseMsg(reply(33).c_str());
    HttpPost::getInstance()->parseMsg(reply(1002).c_str());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RoutingTest, LoginReplyFillsThePlayerStateBeforeTheTitleSeesIt) {
    if (g_bPPVersion) GTEST_SKIP() << "the PP build sends no login";
    CConnectServer* server = CConnectServer::sharedConnectServer();
    // The name and password given here are what the login reply later writes to the saved account;
    // the reply itself does not contain them.
    server->LogIn("lord", "pw");
    DataModel* model = DataModel::getModel();
    model->setTitle(title);
    bool checked = false;
    // Runs inside parseMsg at the moment of delivery. The flag proves that it ran at all, since
    // otherwise its checks would be skipped unnoticed.
    title->onReply = [&] {
        checked = true;
        EXPECT_STREQ(g_szUserID, "10001");
        EXPECT_STREQ(g_szPlayerName, "赵云");
        EXPECT_EQ(g_iDaoBi, 1500);
        EXPECT_EQ(g_iShengWang, 30);
        EXPECT_EQ(g_iYuanBao, 88);
        EXPECT_EQ(g_iPlayerLevel, 7);
        EXPECT_TRUE(g_bConnectSuccesfull);
        EXPECT_EQ(model->vip, 2);
        EXPECT_EQ(model->sweep_max, 10);
        EXPECT_EQ(model->sweep, 4);
        // The saved account is written after the handler.
        EXPECT_EQ(storage.records.count("user.txt"), 0u);
    };
    HttpPost::getInstance()->parseMsg(R"({"code":"200","id":"3","data":{"blood":20,"knife":1500,"level":7,
        "money":88,"pknum":5,"sw":30,"sweep":4,"sweep_max":10,"time":1700000000,"username":"赵云",
        "usersn":"10001","vip":2}})");
    EXPECT_TRUE(checked);
    EXPECT_EQ(server->loginRecord().pknum, 5);
    EXPECT_EQ(storage.records["user.txt"], "lord;pw;");

    // A later login without some members keeps them; low 32 bits are taken.
    title->onReply = nullptr;
    // The handler is removed first because its expected values no longer hold. 4294967297 is 2^32
    // + 1, so its low 32 bits give 1. The level is a string and not a number, so 7 stays.
    HttpPost::getInstance()->parseMsg(R"({"code":"200","id":"1001","data":{"knife":4294967297,"level":"9"}})");
    EXPECT_EQ(g_iDaoBi, 1);
    EXPECT_EQ(g_iPlayerLevel, 7);
    EXPECT_STREQ(g_szUserID, "10001");
}

TEST_F(RoutingTest, SavedAccountIsWrittenOncePerProcess) {
    if (g_bPPVersion) GTEST_SKIP() << "the PP build sends no login";
    CConnectServer* server = CConnectServer::sharedConnectServer();
    // The first successful login writes the file. Later ones still change the user id but leave
    // the file alone, even with another account.
    server->LogIn("first", "one");
    HttpPost::getInstance()->parseMsg(reply(3, R"({"usersn":"1"})").c_str());
    EXPECT_EQ(storage.records["user.txt"], "first;one;");

    server->LogIn("second", "two");
    HttpPost::getInstance()->parseMsg(reply(3, R"({"usersn":"2"})").c_str());
    HttpPost::getInstance()->parseMsg(reply(1001, R"({"usersn":"2"})").c_str());
    EXPECT_EQ(storage.records["user.txt"], "first;one;");
    EXPECT_STREQ(g_szUserID, "2");

    // The channel login keeps a count of its own.
    HttpPost::getInstance()->parseMsg(reply(1401, R"({"usersn":"3"})").c_str());
    // The first reply 1401 writes although id 3 has already used up its turn. It stores the
    // account of the latest LogIn, so "second" replaces "first".
    EXPECT_EQ(storage.records["user.txt"], "second;two;");
    HttpPost::getInstance()->parseMsg(reply(1401, R"({"usersn":"4"})").c_str());
    EXPECT_EQ(storage.records["user.txt"], "second;two;");
}

TEST_F(RoutingTest, NoStoreNoSavedAccount) {
    // With no store the login must still work, only without a saved account.
    platform::ProtectedStorage::set(nullptr);
    CConnectServer::sharedConnectServer()->LogIn("lord", "pw");
    HttpPost::getInstance()->parseMsg(reply(3, R"({"usersn":"1"})").c_str());
    EXPECT_STREQ(g_szUserID, "1");
    platform::ProtectedStorage::set(&storage);
    // The store is back, but nothing is written: the login without a store has already used up the
    // one attempt.
    HttpPost::getInstance()->parseMsg(reply(3, R"({"usersn":"1"})").c_str());
    EXPECT_TRUE(storage.records.empty());
}

TEST_F(RoutingTest, Reply4SetsTheCountdownWhateverTheActionPoints) {
    // Both values are 50, so no action points are missing, and the countdown is taken over all the
    // same.
    g_iTDReamin = 50;
    g_iTDMax = 50;
    HttpPost::getInstance()->parseMsg(reply(4, R"({"blood":120})").c_str());
    EXPECT_EQ(g_iSys_TDTime, 120);
}

TEST_F(RoutingTest, Reply1StoresTheTopLevelSnAfterRouting) {
    CConnectServer* server = CConnectServer::sharedConnectServer();
    server->setSN("old");
    DataModel::getModel()->setTitle(title);
    std::string seen;
    // Records the sn during delivery. It is still "old", so code in a title's handler must not
    // rely on the new one yet.
    title->onReply = [&] { seen = server->getSN(); };
    // Two different sn values show which one counts: the one beside "code" and "id", not the one
    // inside "data".
    HttpPost::getInstance()->parseMsg(R"({"code":"200","id":"1","sn":"7c41e09b","data":{"sn":"inner"}})");
    EXPECT_EQ(seen, "old");
    EXPECT_EQ(server->getSN(), "7c41e09b");
    // Without a string "sn" the number stays.
    HttpPost::getInstance()->parseMsg(R"({"code":"200","id":"1","data":{"sn":"inner"}})");
    // An sn that is a number is ignored like a missing one.
    HttpPost::getInstance()->parseMsg(R"({"code":"200","id":"1","sn":42})");
    EXPECT_EQ(server->getSN(), "7c41e09b");
}

TEST_F(RoutingTest, Reply99StoresTheQuickRegistrationFirst) {
    CConnectServer* server = CConnectServer::sharedConnectServer();
    DataModel::getModel()->setTitle(title);
    std::string seen;
    // Here the order is the opposite of reply 1: account and password are stored before delivery,
    // because the title's handler reads them from the server object.
    title->onReply = [&] { seen = server->getRegisteredAccount() + "/" + server->getRegisteredPassword(); };
    HttpPost::getInstance()->parseMsg(reply(99, R"({"userid":"guest77","pwd":"x9"})").c_str());
    EXPECT_EQ(seen, "guest77/x9");
}

TEST_F(RoutingTest, BattleTablesFillOnlyInTheBattle) {
    DataModel* model = DataModel::getModel();
    const std::string enemies = reply(23, R"({"enemy":[{"id":3,"hp":40},{"id":1001,"name":"吕布"}]})");
    const std::string towers = reply(24, R"({"ArrowTower":[{"id":1,"price":100},{"id":2}],"PoisonTower":[{"id":9}]})");

    // A marker value. The table replies must not touch the stage record, so it has to be 5 at the
    // end as well.
    model->stageRecord.diff_1 = 5;
    // Ids 23 and 24 belong to scene 3. In scene 2 they are neither delivered nor decoded, and the
    // single enemy put in below must survive.
    model->setSceneId(2);
    model->enemyTable.enemy.resize(1);
    HttpPost::getInstance()->parseMsg(enemies.c_str());
    HttpPost::getInstance()->parseMsg(towers.c_str());
    EXPECT_EQ(model->enemyTable.enemy.size(), 1u);
    EXPECT_TRUE(model->towerTables.ArrowTower.empty());
    EXPECT_TRUE(reached().empty());

    // Registering the battle changes the scene id to 3, so the same two texts are now accepted.
    model->setBattle(battle);
    size_t enemiesSeen = 0;
    size_t arrowsSeen = 0;
    // Takes the table sizes during delivery, to show that the tables are filled before the battle
    // is told.
    battle->onReply = [&] {
        enemiesSeen = model->enemyTable.enemy.size();
        arrowsSeen = model->towerTables.ArrowTower.size();
    };
    HttpPost::getInstance()->parseMsg(enemies.c_str());
    EXPECT_EQ(enemiesSeen, 2u);
    ASSERT_EQ(model->enemyTable.enemy.size(), 2u);
    EXPECT_EQ(model->enemyTable.enemy[0].hp, 40);
    EXPECT_EQ(model->enemyTable.enemy[1].name, "吕布");
    // Three leftovers of a kind that the towers reply does not mention.
    model->towerTables.TrebuchetTower.resize(3);
    HttpPost::getInstance()->parseMsg(towers.c_str());
    EXPECT_EQ(arrowsSeen, 2u);
    EXPECT_EQ(model->towerTables.ArrowTower[0].price, 100);
    EXPECT_EQ(model->towerTables.PoisonTower.size(), 1u);
    // Emptied before decoding: a kind the reply leaves out ends up empty.
    EXPECT_TRUE(model->towerTables.TrebuchetTower.empty());
    EXPECT_EQ(battle->texts.size(), 2u);
    EXPECT_EQ(model->stageRecord.diff_1, 5);
}

TEST_F(RoutingTest, CurrencyReplies) {
    g_iDaoBi = 1;
    g_iYuanBao = 2;
    HttpPost::getInstance()->parseMsg(reply(56, R"({"knife":300,"money":40})").c_str());
    EXPECT_EQ(g_iDaoBi, 300);
    EXPECT_EQ(g_iYuanBao, 40);
    // The two values are read independently: the knife value is a string and is skipped, while
    // money is still taken.
    HttpPost::getInstance()->parseMsg(reply(10005, R"({"knife":"9","money":41})").c_str());
    EXPECT_EQ(g_iDaoBi, 300);
    EXPECT_EQ(g_iYuanBao, 41);
    // The new balance 500 matches money_total, and also the old 41 plus the 459 in money_add.
    HttpPost::getInstance()->parseMsg(reply(1102, R"({"money_total":500,"money_add":459})").c_str());
    EXPECT_EQ(g_iYuanBao, 500);
}

// The name is logged and no screen is involved, so exactly one line is expected.
TEST_F(RoutingTest, UserInfoReplyIsLogged) {
    testsupport::LogCapture log;
    HttpPost::getInstance()->parseMsg(reply(6, R"({"username":"赵云"})").c_str());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"http userinfo, name: 赵云"});
}

TEST_F(RoutingTest, EveryRoutedIdHasOneRow) {
    // The order of the returned ids is not promised, so they are sorted. Comparing the full list
    // also catches duplicates and rows left over from other tests.
    std::vector<int> ids = HttpPost::getInstance()->routedReplyIds();
    std::sort(ids.begin(), ids.end());
    // 28 ids: the 20 that reach a screen and the 8 known ones that do not.
    const std::vector<int> expected = {1,  2,  3,  4,  6,   19,   20,   21,   22,   23,   24,   32,    33,    50,
                                       56, 97, 98, 99, 100, 1001, 1002, 1004, 1102, 1401, 1402, 10001, 10002, 10005};
    EXPECT_EQ(ids, expected);
}

// A screen's own code adds the row of a reply the table does not know.
TEST_F(RoutingTest, AddedRowsRouteLikeBuiltInOnes) {
    // Static because the lambdas below capture nothing and can still reach it. That also means it
    // survives a repeated run and has to be cleared.
    static std::vector<std::string> steps;
    steps.clear();
    HttpPost* post = HttpPost::getInstance();
    // A row holds the id, the scene id, a step before delivery and a step after it. When the first
    // step returns false, the reply goes no further.
    const HttpPost::ReplyRoute row{7001, DataModel::kSceneCityMap,
                                   [](const HttpPost::Reply& r) {
                                       const Json::Value* data = HttpPost::dataOrLog(r.root, r.id);
                                       steps.push_back(data ? "before" : "no data");
                                       return data != nullptr;
                                   },
                                   [](const HttpPost::Reply& r) { steps.push_back("after " + std::to_string(r.id)); }};
    ASSERT_TRUE(post->addReplyRoute(row));
    {
        testsupport::LogCapture log;
        // An existing row is not replaced, whether it was added or built in. A scene id without a
        // screen, such as 5, is refused too. Each refusal is logged.
        EXPECT_FALSE(post->addReplyRoute(row));
        EXPECT_FALSE(post->addReplyRoute({19, DataModel::kSceneNone, nullptr, nullptr}));
        EXPECT_FALSE(post->addReplyRoute({7002, 5, nullptr, nullptr}));
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"http reply route for id 7001 already set",
                                                         "http reply route for id 19 already set",
                                                         "http reply route for id 7002: no screen for scene id 5"}));
    }

    DataModel::getModel()->setSceneId(DataModel::kSceneCityMap);
    post->parseMsg(reply(7001).c_str());
    EXPECT_EQ(reached(), std::vector<int>{1});
    forget();
    DataModel::getModel()->setSceneId(DataModel::kSceneStageMenu);
    // In another scene the screen gets nothing, but both steps still run. A step meant for its own
    // scene only has to check the scene id itself.
    post->parseMsg(reply(7001).c_str());
    EXPECT_TRUE(reached().empty());
    {
        testsupport::LogCapture log;
        // An array is not a data object, so dataOrLog logs and returns null. The first step then
        // returns false and "after" does not run.
        post->parseMsg(reply(7001, "[]").c_str());
        EXPECT_EQ(log.lines(), std::vector<std::string>{"http reply without data, id: 7001"});
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after 7001", "before", "after 7001", "no data"}));

    // The post object is shared, so the added row must go again before other tests run. Built-in
    // rows such as 19 cannot be removed.
    EXPECT_TRUE(post->removeReplyRoute(7001));
    EXPECT_FALSE(post->removeReplyRoute(19));
    testsupport::LogCapture log;
    post->parseMsg(reply(7001).c_str());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"http unexpected id: 7001"});
}

TEST(DataModelRegistry, EachScreenClearsOnlyItself) {
    DataModel* model = DataModel::getModel();
    // The model is a singleton, so the test starts from a reset one.
    model->reset();
    RecordingTitle a;
    RecordingTitle b;
    model->setTitle(&a);
    EXPECT_EQ(model->getSceneId(), 111);
    // Clearing with another title or with null changes neither the title nor the scene id. A
    // screen that closes late can therefore not unregister its successor.
    model->clearTitle(&b);
    model->clearTitle(nullptr);
    EXPECT_EQ(model->getTitle(), &a);
    EXPECT_EQ(model->getSceneId(), 111);
    model->clearTitle(&a);
    EXPECT_EQ(model->getTitle(), nullptr);
    // Clearing the current title also sets the scene id back to 0.
    EXPECT_EQ(model->getSceneId(), 0);

    // The title going after the city map took over keeps the city map's id.
    RecordingCityMap map;
    // The title is registered and then the city map, as in a scene change where the old scene is
    // destroyed after the new one has started.
    model->setTitle(&a);
    model->setCityMap(&map);
    model->clearTitle(&a);
    EXPECT_EQ(model->getSceneId(), 1);
    EXPECT_EQ(model->getCityMap(), &map);

    // Two of each kind: the first is registered, and the second tries to clear it and must fail.
    RecordingStageMenu s1, s2;
    RecordingBattle g1, g2;
    RecordingLineup l1, l2;
    RecordingResult r1, r2;
    model->setStageMenu(&s1);
    EXPECT_EQ(model->getSceneId(), 2);
    model->clearStageMenu(&s2);
    EXPECT_EQ(model->getStageMenu(), &s1);
    model->setBattle(&g1);
    EXPECT_EQ(model->getSceneId(), 3);
    model->clearBattle(&g2);
    EXPECT_EQ(model->getBattle(), &g1);
    model->setHeroSeting(&l1);
    EXPECT_EQ(model->getSceneId(), 4);
    model->clearHeroSeting(&l2);
    EXPECT_EQ(model->getHeroSeting(), &l1);
    model->setOverScene(&r1);
    EXPECT_EQ(model->getSceneId(), 112);
    model->clearOverScene(&r2);
    EXPECT_EQ(model->getOverScene(), &r1);
    // The screens are local objects, so all of them are unregistered before they go out of scope.
    model->clearStageMenu(&s1);
    model->clearBattle(&g1);
    model->clearHeroSeting(&l1);
    model->clearOverScene(&r1);
    model->clearCityMap(&map);
    EXPECT_EQ(model->getStageMenu(), nullptr);
    EXPECT_EQ(model->getBattle(), nullptr);
    EXPECT_EQ(model->getHeroSeting(), nullptr);
    EXPECT_EQ(model->getOverScene(), nullptr);
    EXPECT_EQ(model->getCityMap(), nullptr);
    model->reset();
}

TEST(DataModelRegistry, ConstructionValuesAndAnimationCache) {
    DataModel* model = DataModel::getModel();
    // A reset must bring back the construction values checked here, whatever ran before.
    model->reset();
    EXPECT_EQ(model->getSceneId(), 0);
    EXPECT_EQ(model->battleSetup.ATM, 1);
    EXPECT_EQ(model->battleSetup.HTM, 1);
    EXPECT_EQ(model->battleSetup.Hp, 20);
    EXPECT_EQ(model->battleSetup.PTM, 1);
    EXPECT_EQ(model->battleSetup.TTM, 1);
    EXPECT_EQ(model->battleSetup.money, 500);
    EXPECT_TRUE(model->battleSetup.wave.empty());
    EXPECT_EQ(model->heroTD, nullptr);
    EXPECT_EQ(model->sweepToken_max, 0);

    // A null animation adds no entry, so a lookup by name does not find an empty one.
    model->addAninCache(nullptr, "walk");
    EXPECT_TRUE(model->animationCache.empty());
    engine::Animation* first = engine::Animation::create();
    engine::Animation* second = engine::Animation::create();
    model->addAninCache(first, "walk");
    // The same name again replaces the entry: the cache keeps one, and it is the second.
    model->addAninCache(second, "walk");
    ASSERT_EQ(model->animationCache.size(), 1u);
    EXPECT_EQ(model->animationCache["walk"], second);
    // Reset before the drain, while both animations are still alive, so the cache is not left with
    // entries the pool has freed.
    model->reset();
    engine::AutoreleasePool::getInstance()->drain();
}

}  // namespace
