/*
 * Gives server client tests screens that store what they receive and a fixture that replaces the
 * network. The recording screens derive from real ones and override the reply hook, so a test
 * compares texts instead of looking at drawn output. The fixture installs a recording transport
 * and an empty running scene before the test body. Afterwards the requests are read back from the
 * transport state and the warning dialogs from the children of the scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpTransport.h"
#include "engine/scene/Scene.h"
#include "game/battle/campaign/CHeroSetingScene.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/campaign/SysMenu.h"
#include "game/battle/result/COverScene.h"
#include "game/battle/scene/GameLayer.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/core/title/GameHomeLayer.h"
#include "platform/ProtectedStorage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MemoryProtectedStorage.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ServerTest.h"

namespace servertest {

using testsupport::RecordingTransport;

// Frames until `done` holds or the real-time limit passes.
template <class Done>
bool runFramesUntil(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    return testsupport::runUntil(done, limit);
}

// Screens that record the replies routed to them.
struct RecordingTitle : GameHomeLayer {
    std::vector<std::string> texts;
    std::function<void()> onReply;
    void showRecv(const char* text) override {
        // A null reply is stored as "", because building a std::string from null is undefined. The
        // entry still counts, so texts.size() is the number of replies.
        texts.push_back(text ? text : "");
        // Called after the text is stored, so the callback can already read texts.back().
        if (onReply) onReply();
    }
};
struct RecordingCityMap : SysMenu {
    std::vector<std::string> texts;
    void showRecv(const char* text) override { texts.push_back(text ? text : ""); }
};
struct RecordingStageMenu : StageMenu {
    std::vector<std::string> texts;
    void showRecv(const char* text) override { texts.push_back(text ? text : ""); }
};
struct RecordingBattle : GameLayer {
    std::vector<std::string> texts;
    std::function<void()> onReply;
    void showRecv(const char* text) override {
        texts.push_back(text ? text : "");
        if (onReply) onReply();
    }
};
struct RecordingLineup : CHeroSetingScene {
    std::vector<std::string> texts;
    void showRecv(const char* text) override { texts.push_back(text ? text : ""); }
};
struct RecordingResult : COverScene {
    std::vector<std::string> texts;
    // The hook is spelled showRevc here, unlike in the other screens. With override, a spelling
    // that matches no virtual method fails to compile.
    void showRevc(const char* text) override { texts.push_back(text ? text : ""); }
};

// The stack's server layer with a scripted HTTP client and an empty running
// scene for dialogs.
class ServerClientTest : public testsupport::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        transport = useRecordingTransport();
        scene = runEmptyScene();
    }

    std::vector<std::string> sentPaths() {
        std::vector<std::string> paths;
        // Cuts by length without comparing the prefix: a 31 character URL with a 20 character base
        // leaves the last 11. A URL shorter than the base makes substr throw.
        for (const std::string& url : transport->seen()) paths.push_back(url.substr(std::string(kBaseUrl).size()));
        return paths;
    }

    // Dialogs the server client put on the running scene.
    size_t warningDialogs() const {
        size_t count = 0;
        // Looks at direct children only, and tells a dialog from other nodes by its tag.
        for (engine::Node* child : scene->getChildren()) count += child->getTag() == 550 ? 1 : 0;
        return count;
    }

    std::shared_ptr<RecordingTransport::State> transport;
    engine::Scene* scene = nullptr;
};

}  // namespace servertest
