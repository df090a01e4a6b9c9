#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "game/castle/heroes/Hero_AcceleratePopUpMenu.h"
#include "game/castle/heroes/Hero_ExpUpItem.h"
#include "game/castle/heroes/Hero_ExpUpView.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "tests/support/ServerTest.h"

namespace heroexptest {

// The timed-experience tab as player 10001, answered from a script of
// replies (RecordingTransport) in the order of its requests.
class HeroExpUpTest : public testsupport::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        net = useRecordingTransport();
        setGlobalText(g_szUserID, "10001");
        g_iPlayerLevel = 5;
        runScene();
    }

    void TearDown() override {
        Hero_AcceleratePopUpMenu::getInstance()->removeCover();
        myPopUpMenu::getInstance()->removeCover();
        RubbishBin::getInstance()->clearBin();
        ServerTest::TearDown();
    }

    // A training reply with these "data" members.
    static std::string reply(const std::string& data, const std::string& code = "200", const std::string& id = "57") {
        return "td^{\"code\":\"" + code + "\",\"id\":\"" + id + "\",\"data\":{" + data + "}}^";
    }
    // Slot 1 idle, slot 2 training for an hour, slot 3 locked; two speed-ups,
    // a quarter of the pool.
    static std::string firstData() {
        return "\"1\":[2,1000,500,0],\"2\":[4,2000,1200,3600],\"3\":[8,5,3000,-1],\"4\":2,\"5\":[300,1200]";
    }

    // The view on a scene of its own, its info request answered with data.
    Hero_ExpUpView* open(const std::string& data = firstData()) {
        net->push(reply(data));
        Hero_ExpUpView* view = Hero_ExpUpView::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(view);
        engine::Director::getInstance()->replaceScene(scene);
        frame();
        frame();
        EXPECT_TRUE(flush());
        return view;
    }

    // The URLs sent since the last call.
    std::vector<std::string> sent() {
        std::vector<std::string> urls = net->seen();
        net->clear();
        for (std::string& url : urls) url = url.substr(std::string(kBaseUrl).size());
        return urls;
    }

    static Hero_AcceleratePopUpMenu* speedUp() { return Hero_AcceleratePopUpMenu::getInstance(); }
    static bool speedUpShown() { return speedUp()->getParent() != nullptr; }
    static bool messageShown(const std::string& text) {
        myPopUpMenu* box = myPopUpMenu::getInstance();
        return box->getParent() && box->getLabel() && box->getLabel()->getString() == text;
    }

    std::shared_ptr<testsupport::RecordingTransport::State> net;
};

}  // namespace heroexptest
