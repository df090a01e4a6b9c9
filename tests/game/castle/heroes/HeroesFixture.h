#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/core/app/GameGlobals.h"
#include "tests/game/castle/CastleFixture.h"
#include "tests/support/RecordingTransport.h"

namespace heroestest {

// The hero-development screens as player 10001 at lord level 12, with a
// delivered "Data_m.db" holding two skills, and replies answered in order
// from a script (an unscripted request gets no reply text).
class HeroesTest : public castletest::CastleTest {
protected:
    void SetUp() override {
        CastleTest::SetUp();
        makeAssetDb("Data_m.db",
                    "create table t_skill(Description text, ID integer, Kind text, Name text, Icon text, CD integer);"
                    "insert into t_skill values('火攻敌阵', 1, '', '火烧连营', 'icon_skill_3.png', 12);"
                    "insert into t_skill values('坚守城池', 2, '', '坚壁清野', 'icon_skill_7.png', 30);");
        setGlobalText(g_szUserID, kUser);
        g_iPlayerLevel = 12;
        replies = useRecordingTransport();
        runScene();
    }

    // The layer as the running scene's only child, its first frame run.
    template <class L>
    L* show(L* layer) {
        engine::Scene* next = engine::Scene::create();
        next->addChild(layer);
        engine::Director::getInstance()->replaceScene(next);
        frame();
        return layer;
    }

    void reply(const std::string& envelope) { replies->push("td^" + envelope + "^"); }
    void reply(int id, const std::string& data, int code = 200) {
        reply("{\"code\":\"" + std::to_string(code) + "\",\"id\":\"" + std::to_string(id) + "\",\"data\":" + data +
              "}");
    }
    // An answer without reply text (the request failed).
    void noReply() { replies->push("", 404); }

    // The request paths sent since the last call.
    std::vector<std::string> sent() {
        EXPECT_TRUE(flush());
        std::vector<std::string> paths;
        for (const std::string& url : replies->seen()) paths.push_back(url.substr(std::string(kBaseUrl).size()));
        replies->clear();
        return paths;
    }

    // The hero list data of these "info" texts, skills 1 and 2 for each.
    static std::string heroList(const std::vector<std::string>& infos) {
        std::string data = "{";
        for (size_t k = 0; k < infos.size(); ++k)
            data += (k ? "," : "") + std::string("\"") + std::to_string(k + 1) + "\":{\"info\":\"" + infos[k] +
                    "\",\"skill\":\"1,2\"}";
        return data + "}";
    }
    // n heroes with ids 501, 502, ... of kind 7469 on.
    static std::string heroes(int n) {
        std::vector<std::string> infos;
        for (int k = 0; k < n; ++k)
            infos.push_back(std::to_string(501 + k) + "," + std::to_string(7469 + k % 10) +
                            ",10,猛将,100,200,3000,50,60,5,6,7,8,9,400");
        return heroList(infos);
    }

    // The plain message box is up with this text.
    static bool messageShown(const std::string& text) {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        return box->getParent() && box->getLabel() && box->getLabel()->getString() == text;
    }

    std::shared_ptr<testsupport::RecordingTransport::State> replies;
};

}  // namespace heroestest
