#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransport.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "tests/game/core/stores/StoresFixture.h"
#include "tests/support/OfflineTransport.h"

namespace guidestest {

// No server here: requests fail at once.
using testsupport::OfflineTransport;

// A screen layer that records the touches it gets, from the dispatcher or
// handed on by the guide.
class RecordingLayer : public engine::Layer {
public:
    static RecordingLayer* create() {
        RecordingLayer* layer = new RecordingLayer();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override { record("began", touches); }
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override { record("moved", touches); }
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override { record("ended", touches); }

    // "began 120,130" for each touch of each call.
    std::vector<std::string> events;

private:
    void record(const char* phase, const std::vector<engine::Touch*>& touches) {
        for (engine::Touch* touch : touches) {
            const engine::Point at = touch->getLocation();
            events.push_back(std::string(phase) + " " + std::to_string(int(at.x + 0.5f)) + "," +
                             std::to_string(int(at.y + 0.5f)));
        }
    }
};

// The stack's stores layer (asset and writable folders, placeholders, no
// network) with a running 960x640 scene and fresh tutorial and guide
// singletons.
class GuidesTest : public StoresTest {
protected:
    void SetUp() override {
        StoresTest::SetUp();
        HttpPost::setBaseUrl("http://game.test");
        CConnectServer::sharedConnectServer()->resetLoginState();
        runScene();
    }

    void TearDown() override {
        DDGameTutorial::destroyInstance();
        DDGameGuide::destroyInstance();
        testsupport::resetEngine();
        HttpPost::setBaseUrl(nullptr);
        HttpPost::getInstance()->resetSession();
        CConnectServer::sharedConnectServer()->resetLoginState();
        StoresTest::TearDown();
    }

    // The account typed at the login, as the login screen leaves it.
    static void typeAccount(const std::string& account) {
        CConnectServer::sharedConnectServer()->LogIn(account.c_str(), "pw");
    }

    static std::string fixture(const std::string& name) {
        return readFile(std::string(AT_FIXTURES_DIR) + "/guides/" + name);
    }

    // First column of every row of a query on a database file.
    static std::vector<std::string> column(const std::string& path, const std::string& sql) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            ADD_FAILURE() << "cannot open " << path;
            return out;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                out.push_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        } else {
            ADD_FAILURE() << sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }
};

}  // namespace guidestest
