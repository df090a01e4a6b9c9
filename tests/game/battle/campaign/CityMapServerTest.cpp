/*
 * Runs the city map end to end: opening the map sends its progress request through the HTTP client
 * to a loopback server, and the answer comes back while frames are pumped. SetUp points the client
 * at the server before a map is opened. As the reply arrives at no fixed frame, the tests wait by
 * condition with runUntil and count frames only for scene changes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "game/core/server/HttpPost.h"
#include "tests/game/battle/campaign/CityMapFixture.h"
#include "tests/server/ScopedTestGameServer.h"

using engine::Point;

namespace citymaptest {

// The city map against the loopback game server's campaign scenario, through
// the real client and the reply routing.
class CityMapServerTest : public CityMapTest {
protected:
    CityMapServerTest() : server(testserver::ScopedTestGameServer::fixture("campaign.json")) {}

    void SetUp() override {
        CityMapTest::SetUp();
        // The client is a singleton, so it is destroyed first and the timeouts below go to a new
        // instance.
        engine::HttpClient::destroyInstance();
        engine::HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        engine::HttpClient::getInstance()->setTimeoutForReadMillis(5000);
        HttpPost::setBaseUrl(server.baseUrl().c_str());
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        CityMapTest::TearDown();
    }

    // Pumps a frame before each check, so done() is asked at least once even when the deadline has
    // passed. It returns false after about five seconds, which the caller must assert on.
    template <class Done>
    static bool runUntil(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            frame();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    testserver::ScopedTestGameServer server;
};

TEST_F(CityMapServerTest, TheProgressReplyOpensTheCitiesAndATapOpensTheStages) {
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    // The buttons exist only once the reply was handled, so everything below depends on this wait.
    ASSERT_TRUE(runUntil([&] { return map->getCityButton(1) != nullptr; })) << "progress reply";

    bool asked = false;
    for (const auto& request : server->requests())
        asked |= request.arg("ct") == "tower" && request.arg("ac") == "progress" && request.arg("usersn") == "10001";
    EXPECT_TRUE(asked);
    EXPECT_TRUE(map->isCityOpen(1));
    EXPECT_TRUE(map->isCityOpen(2));
    EXPECT_FALSE(map->isCityOpen(3));
    EXPECT_EQ(map->getStarLabel(1)->getString(), "(18/18)");
    EXPECT_EQ(map->getStarLabel(2)->getString(), "(5/18)");
    EXPECT_FALSE(map->getStarLabel(3)->isVisible());
    EXPECT_EQ(map->getFireCity(), 2);

    tapAt(SysMenu::cityPosition(2));
    frame();
    frame();
    EXPECT_EQ(BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city, 2);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneStageMenu);
    EXPECT_NE(running<StageMenu>(), nullptr);
    EXPECT_EQ(DataModel::getModel()->getCityMap(), nullptr);
}

TEST_F(CityMapServerTest, AReplyForAMapThatIsGoneChangesNothing) {
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    // Leave at once, before the reply.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frame();
    frame();
    EXPECT_EQ(DataModel::getModel()->getCityMap(), nullptr);
    // The map is already gone here. Waiting until the server has seen the request, then pumping 30
    // more frames, gives the late reply a chance to be routed.
    ASSERT_TRUE(runUntil([&] { return !server->requests().empty(); }));
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(DataModel::getModel()->getCityMap(), nullptr);
}

}  // namespace citymaptest
