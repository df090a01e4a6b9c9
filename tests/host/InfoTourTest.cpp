// The help and encyclopedia screens in the host, opened from the castle hub:
// topics, a tab switch and a page turn, and back to the castle.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "host/DemoAssets.h"
#include "host/HostRunner.h"
#include "host/HostScript.h"
#include "tests/server/ScopedTestGameServer.h"

namespace {

using testserver::ScopedTestGameServer;

const char* const kHelp =
    "CREATE TABLE Help_List (name TEXT);"
    "INSERT INTO Help_List VALUES ('基础');"
    "INSERT INTO Help_List VALUES ('塔防');"
    "CREATE TABLE Help_0 (title TEXT, body TEXT);"
    "INSERT INTO Help_0 VALUES ('开始', '主公，先去战役。');"
    "CREATE TABLE Help_1 (title TEXT, body TEXT);"
    "INSERT INTO Help_1 VALUES ('建塔', '在空地上建造箭塔。');";

const char* const kIllustrations =
    "CREATE TABLE Enemy (ID INTEGER, name TEXT, icon TEXT, picture TEXT, ability TEXT, speed TEXT, hp TEXT, "
    "info TEXT);"
    "INSERT INTO Enemy VALUES (1, '轻甲兵', 'ETJ_1.png', 'EIO_1.png', '无', '中', '低', '身披轻甲的步兵。');"
    "INSERT INTO Enemy VALUES (2, '弓手', 'ETJ_2.png', 'EIO_2.png', '远射', '快', '低', '远处放箭的士兵。');"
    "INSERT INTO Enemy VALUES (3, '刀盾兵', 'ETJ_3.png', 'EIO_3.png', '格挡', '慢', '高', '举盾前进。');"
    "CREATE TABLE Skill (ID INTEGER, name TEXT, icon TEXT, picture TEXT, info TEXT);"
    "INSERT INTO Skill VALUES (1, '瞒天过海', 'KTJ_1.png', 'KIO_1.png', '第一计。');";

class InfoTourTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/info_tour_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        m_root = made;
        std::string error;
        ASSERT_TRUE(DemoAssets::write(m_root + "/assets", error)) << error;
        writeDatabase(m_root + "/assets/Data_Help.db", kHelp);
        writeDatabase(m_root + "/assets/Data_Illustraction.db", kIllustrations);
        writeSheet("ETJ", {"ETJ_1.png", "ETJ_2.png", "ETJ_3.png"});
        writeSheet("EIO", {"EIO_1.png", "EIO_2.png", "EIO_3.png"});
        writeSheet("KTJ", {"KTJ_1.png"});
        writeSheet("KIO", {"KIO_1.png"});
        std::filesystem::create_directories(m_root + "/writable");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_savedRoot = files->getResourceRoot();
        m_savedSearchPaths = files->getSearchPaths();
        files->setSearchPaths({});

        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        resetPlayerState();
        DDPlayMusic::destroyInstance();
        DDGameTutorial::destroyInstance();
        DDGameGuide::destroyInstance();
        engine::HttpClient::destroyInstance();
        HttpPost::getInstance()->resetSession();
        HttpPost::setBaseUrl(server.baseUrl().c_str());
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        engine::MainThreadQueue::getInstance()->drain();
        DDGameGuide::destroyInstance();
        DDGameTutorial::destroyInstance();
        DDPlayMusic::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(engine::Clock::Mode::Virtual);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
        RubbishBin::getInstance()->clearBin();
        HttpPost::setBaseUrl(nullptr);
        resetPlayerState();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(m_savedRoot);
        files->setSearchPaths(m_savedSearchPaths);
        files->setWritablePath("");
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    static void writeDatabase(const std::string& path, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << path;
    }

    // A sheet of 80-point frames; its texture is a placeholder.
    void writeSheet(const std::string& base, const std::vector<std::string>& frames) {
        std::string plist =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            "<key>frames</key>\n<dict>\n";
        for (const std::string& name : frames)
            plist += "<key>" + name +
                     "</key><dict><key>frame</key><string>{{0,0},{80,80}}</string><key>offset</key>"
                     "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key>"
                     "<string>{80,80}</string></dict>\n";
        plist +=
            "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer></dict>\n</dict>\n"
            "</plist>\n";
        std::ofstream(m_root + "/assets/" + base + ".plist") << plist;
    }

    // The castle of the demo's level-5 lord, then the script; the runner's output.
    std::string play(const std::string& text) {
        HostOptions options;
        options.fast = true;
        options.resourceRoot = m_root + "/assets";
        options.writablePath = m_root + "/writable";
        std::ostringstream out;
        HostRunner runner(out);
        runner.setUp(options);
        setGlobalText(g_szUserID, "20005");
        engine::Director::getInstance()->runWithScene(CMyCastle::scene());
        HostScript script;
        std::string error;
        EXPECT_TRUE(script.parse(text, error)) << error;
        runner.run(script);
        return out.str();
    }

    static std::vector<std::string> scenes(const std::string& out) {
        std::vector<std::string> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("scene:", 0) == 0) found.push_back(line.substr(7));
        return found;
    }
    // The text between two marks of the output.
    static std::string between(const std::string& out, const std::string& from, const std::string& to) {
        const size_t start = out.find(from);
        if (start == std::string::npos) return std::string();
        const size_t end = out.find(to, start + from.size());
        return out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    ScopedTestGameServer server{ScopedTestGameServer::fixture("demo.json")};
    std::string m_root;

private:
    std::string m_savedRoot;
    std::vector<std::string> m_savedSearchPaths;
};

TEST_F(InfoTourTest, HelpAndTheEncyclopediaFromTheCastle) {
    const std::string out = play(
        "wait 1.5\n"
        "tap 804 600\n"  // help
        "wait 0.2\n"
        "tap 50 434\n"  // topic 1
        "dump\n"
        "tap 60 42\n"  // back
        "wait 1.5\n"
        "tap 704 600\n"  // encyclopedia
        "wait 1.0\n"
        "tap 303 510\n"               // the third enemy
        "drag 300 300 200 300 0.1\n"  // to page 1
        "wait 0.3\n"
        "dump\n"
        "tap 202 606\n"  // skills tab
        "wait 1.0\n"
        "dump\n"
        "tap 60 42\n"
        "wait 1.0\n"
        "quit\n");
    EXPECT_EQ(scenes(out), (std::vector<std::string>{"CMyCastle", "CHelpMenu", "CMyCastle", "CIllustrations_Enemy",
                                                     "CIllustrations_Skill", "CMyCastle"}))
        << out;
    const std::string help = between(out, "scene: CHelpMenu", "scene: CMyCastle");
    EXPECT_NE(help.find("text=\"在空地上建造箭塔。\""), std::string::npos) << help;
    EXPECT_EQ(help.find("text=\"主公，先去战役。\""), std::string::npos) << help;
    const std::string enemies = between(out, "scene: CIllustrations_Enemy", "scene: CIllustrations_Skill");
    // The demo player has not met enemies 1 and 2.
    EXPECT_NE(enemies.find("texture=WeiZhiTuJian.png"), std::string::npos) << enemies;
    EXPECT_NE(enemies.find("text=\"举盾前进。\""), std::string::npos) << enemies;
    EXPECT_NE(enemies.find("frame=EIO_3.png"), std::string::npos) << enemies;
    EXPECT_NE(enemies.find("pos=(262,126) visible=1 texture=FanYe.png"), std::string::npos) << enemies;
    EXPECT_NE(enemies.find("pos=(-161,510) visible=1 frame=ETJ_3.png"), std::string::npos) << enemies;
    const std::string skills = between(out, "scene: CIllustrations_Skill", "scene: CMyCastle");
    EXPECT_NE(skills.find("text=\"第一计。\""), std::string::npos) << skills;
    EXPECT_NE(skills.find("frame=KIO_1.png"), std::string::npos) << skills;
}

}  // namespace
