#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/stores/ReadIniDb.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/dialogs/myPopUpMenu.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "tests/support/ServerTest.h"

namespace castletest {

// The castle side on the server stack, with its own assets: settings with
// both sound switches on, a guide script with a plain dialog for every entry
// the castle shows, and the delivered tutorial database with the flags a test
// gives; fresh sound, tutorial and guide singletons. No network unless a test
// brings a loopback server: replies reach the castle's handler directly
// (deliver).
class CastleTest : public testsupport::ServerTest {
protected:
    static constexpr const char* kUser = "10001";

    void SetUp() override {
        ServerTest::SetUp();
        makeAssetDb("SetingSound.db",
                    "create table t_sound(EffectMusic integer, BgMusic integer);insert into t_sound values(1, 1);"
                    "create table t_login(account text, pwd text);");
        writeGuideScript({1, 11, 17, 19, 27, 28, 38, 44});
        setTutorialFlags({});
        DDPlayMusic::destroyInstance();
        DDGameGuide::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        RubbishBin::getInstance()->clearBin();
    }

    void TearDown() override {
        myPopUpMenu::getInstance()->removeCover();
        DDGameGuide::destroyInstance();
        DDGameTutorial::destroyInstance();
        testsupport::resetEngine();
        RubbishBin::getInstance()->clearBin();
        ReadIniDb::closeSql();
        DDPlayMusic::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        ServerTest::TearDown();
    }

    // The delivered "gameProgress.db": every step done (2) except those given.
    // The tutorial reads it again on its next use.
    void setTutorialFlags(const std::map<int, int>& flags) {
        std::string values;
        for (int k = 1; k <= DDGameTutorial::kStepCount; ++k) {
            const auto found = flags.find(k);
            values += (k > 1 ? "," : "") + std::to_string(found == flags.end() ? 2 : found->second);
        }
        std::string columns;
        for (int k = 1; k <= DDGameTutorial::kStepCount; ++k)
            columns += std::string(k > 1 ? "," : "") + DDGameTutorial::stepColumn(k) + " integer";
        std::filesystem::remove(m_assets + DDGameTutorial::kDeliveredDb);
        for (const auto& entry : std::filesystem::directory_iterator(m_writable))
            if (entry.path().extension() == ".db" && entry.path().filename() != "SetingSound.db")
                std::filesystem::remove(entry.path());
        makeAssetDb(DDGameTutorial::kDeliveredDb,
                    "create table progress(" + columns + ");insert into progress values(" + values +
                        ");create table newEnemy(ID integer, isNew integer, name text, description text,"
                        " detail1 text, detail2 text);");
        DDGameTutorial::destroyInstance();
    }

    // A guide script with a plain dialog (no hint) for each entry.
    void writeGuideScript(const std::vector<int>& entries) {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (int n : entries) {
            text += "<key>G" + std::to_string(n) + "</key><dict><key>num_type</key><string>-1</string>" +
                    "<key>str_info</key><string>entry " + std::to_string(n) +
                    "</string><key>iconName</key><string>Icon_ZhuGong_Men.png</string></dict>\n";
        }
        text += "</dict>\n</plist>\n";
        writeAsset(DDGameGuide::kScript, text);
    }

    // A running castle with a user number: its first 0.1 s tick has sent the
    // info request (which fails offline), so it is ready.
    CMyCastle* openCastle() {
        setGlobalText(g_szUserID, kUser);
        engine::Director::getInstance()->runWithScene(CMyCastle::scene());
        frame();
        CMyCastle* castle = runningCastle();
        EXPECT_NE(castle, nullptr);
        run(0.15);
        if (castle) {
            EXPECT_TRUE(castle->isReady());
        }
        return castle;
    }

    static CMyCastle* runningCastle() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* castle = dynamic_cast<CMyCastle*>(child)) return castle;
        return nullptr;
    }

    // The class of the running scene's first layer.
    static std::string runningScreen() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return "";
        return scene->getChildren().front()->getClassName();
    }

    // The info reply's "data" members, written into a whole envelope.
    static std::string infoReply(const std::string& data, const std::string& code = "200",
                                 const std::string& id = "6") {
        return "{\"code\":\"" + code + "\",\"id\":\"" + id + "\",\"data\":{" + data + "}}";
    }
    // Level, points and rewards that leave every button and prompt alone.
    static std::string levelData(int level) {
        return "\"level\":" + std::to_string(level) +
               ",\"blood\":10,\"blood_max\":10,\"blood_restore\":0,\"reward\":{\"checkin\":0,\"state\":0,"
               "\"firstpay\":1},\"username\":\"主公\",\"sex\":1";
    }

    // A reply as the HTTP client hands it over, tagged like its request.
    static void deliver(CMyCastle* castle, const std::string& tag, const std::string& envelope) {
        auto* request = new engine::HttpRequest();
        request->setTag(tag);
        auto* response = new engine::HttpResponse(request);
        response->setSucceed(true);
        response->setResponseCode(200);
        response->setResponseData("td^" + envelope + "^");
        castle->onRequestCompleted(nullptr, response);
        response->release();
        request->release();
    }

    // Times the button sound was played since the last clear.
    static int buttonSounds() {
        int count = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->getCallLog())
            count += call.kind == engine::AudioEngine::CallKind::PlayEffect && call.file == "MEU10004.mp3";
        return count;
    }
    static void clearSounds() { engine::AudioEngine::getInstance()->clearCallLog(); }

    // Texts of the warning dialogs on a node.
    static std::vector<std::string> toastsOn(engine::Node* node) {
        std::vector<std::string> texts;
        for (engine::Node* child : node->getChildren())
            if (auto* warning = dynamic_cast<DDWarningMenu*>(child))
                texts.push_back(warning->getLabel() ? warning->getLabel()->getString() : "");
        return texts;
    }
};

}  // namespace castletest
