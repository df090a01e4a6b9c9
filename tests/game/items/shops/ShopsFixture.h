#pragma once

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "tests/game/items/ItemsFixture.h"
#include "tests/server/Scenario.h"
#include "tests/support/LogCapture.h"

namespace shopstest {

// The item fixture with a lord of VIP level 2, 500 ingots, 1000 knife coins
// and 7 prestige; the shops talk to the loopback server of "shops.json".
class ShopsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        g_iYuanBao = 500;
        g_iDaoBi = 1000;
        g_iShengWang = 7;
        g_iVIPLevel = 2;
    }

    // The shop on the running scene with its list answered.
    template <class Shop>
    Shop* open() {
        Shop* shop = Shop::create();
        EXPECT_NE(shop, nullptr);
        m_scene->addChild(shop);
        EXPECT_TRUE(runUntil([&] { return shop->hasData(); }));
        return shop;
    }

    // Only this list, of n records, answered: "data" an object with the keys
    // "1" to "n", or an array.
    void serveList(const std::string& match, int id, int n, bool array) {
        std::string data = array ? "[" : "{";
        for (int k = 1; k <= n; ++k) {
            if (k > 1) data += ",";
            const std::string record = "{\"id\":\"" + std::to_string(k) + "\",\"typeid\":\"16\",\"lv\":\"1\"," +
                                       "\"title\":\"t" + std::to_string(k) + "\",\"price\":\"" + std::to_string(k) +
                                       "\",\"description\":\"d\"}";
            data += array ? record : "\"" + std::to_string(k) + "\":" + record;
        }
        data += array ? "]" : "}";
        const std::string text = "{\"rules\":[{\"match\":\"" + match + "\",\"reply\":{\"code\":\"200\",\"id\":\"" +
                                 std::to_string(id) + "\",\"data\":" + data + "}}]}";
        testserver::Scenario scenario;
        std::string error;
        ASSERT_TRUE(testserver::Scenario::parse(text, scenario, &error)) << error;
        server().setScenario(scenario);
    }

    void drag(float from, float by, float y = 300) {
        touchDown(0, engine::Point(from, y));
        const int steps = 5;
        for (int i = 1; i <= steps; ++i) touchMove(0, engine::Point(from + by * static_cast<float>(i) / steps, y));
        touchUp(0, engine::Point(from + by, y));
    }

    bool logged(const std::string& line) const { return m_log.contains(line); }
    testsupport::LogCapture m_log;

    static std::string text(engine::LabelTTF* label) { return label ? label->getString() : std::string("<none>"); }

    // The class of the running scene's first layer.
    static std::string runningScreen() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return "";
        return scene->getChildren().front()->getClassName();
    }
};

}  // namespace shopstest
