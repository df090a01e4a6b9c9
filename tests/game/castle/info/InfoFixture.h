#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/stores/ReadIniDb.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "tests/support/StoresTest.h"

namespace infotest {

// The stack's stores layer (asset and writable folders, placeholder
// pictures, no network) with a running 960x640 scene, and fresh sound,
// tutorial, login and texture-release singletons.
class InfoTest : public testsupport::StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        CConnectServer::sharedConnectServer()->resetLoginState();
        DDPlayMusic::destroyInstance();
        DDGameTutorial::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        RubbishBin::getInstance()->clearBin();
        runScene();
    }

    void TearDown() override {
        testsupport::resetEngine();
        DDGameTutorial::destroyInstance();
        DDPlayMusic::destroyInstance();
        ReadIniDb::closeSql();
        RubbishBin::getInstance()->clearBin();
        engine::AudioEngine::getInstance()->reset();
        CConnectServer::sharedConnectServer()->resetLoginState();
        StoresTest::TearDown();
    }

    static void began(const engine::Point& at) { touchDown(0, at); }
    static void moved(const engine::Point& at) { touchMove(0, at); }
    static void ended(const engine::Point& at) { touchUp(0, at); }
    // Down at `from`, one move per step, up where the last step ends.
    static void drag(engine::Point from, const std::vector<engine::Point>& steps) {
        began(from);
        for (const engine::Point& step : steps) {
            from = from + step;
            moved(from);
        }
        ended(from);
    }

    // The layer the running scene holds, or null.
    static engine::Node* screen() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running && !running->getChildren().empty() ? running->getChildren().front() : nullptr;
    }

    static std::vector<std::string> playedEffects() {
        std::vector<std::string> files;
        for (const auto& call : engine::AudioEngine::getInstance()->getCallLog())
            if (call.kind == engine::AudioEngine::CallKind::PlayEffect) files.push_back(call.file);
        return files;
    }

    // A sprite sheet "<base>.plist" of square frames with these names (its
    // texture is a placeholder).
    void writeSheet(const std::string& base, const std::vector<std::string>& frames, int size = 80) {
        const std::string edge = std::to_string(size);
        std::string plist =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
        for (const std::string& name : frames) {
            plist += "<key>" + name + "</key><dict><key>frame</key><string>{{0,0},{" + edge + "," + edge +
                     "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                     "<key>sourceSize</key><string>{" +
                     edge + "," + edge + "}</string></dict>\n";
        }
        plist +=
            "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
            "<key>textureFileName</key><string>" +
            base + ".png</string></dict>\n</dict>\n</plist>\n";
        writeAsset(base + ".plist", plist);
    }

    // SQL text literal, or NULL for a null pointer.
    static std::string literal(const char* text) {
        if (!text) return "NULL";
        std::string quoted = "'";
        for (const char* c = text; *c; ++c) quoted += *c == '\'' ? std::string("''") : std::string(1, *c);
        return quoted + "'";
    }
};

}  // namespace infotest
