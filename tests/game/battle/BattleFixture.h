#pragma once

#include <gtest/gtest.h>
#include <json/json.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/hud/CDDWarnOrPrompt.h"
#include "game/battle/hud/GameHUD.h"
#include "game/battle/map/GameMap.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/battle/towers/Tower.h"
#include "game/battle/towers/TowerMenu.h"
#include "game/battle/towers/TowerMenuEdit.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "platform/ProtectedStorage.h"
#include "tests/server/ScopedTestGameServer.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/MemoryProtectedStorage.h"

namespace battletest {

using testserver::ScopedTestGameServer;

// A battle of level 1 (city 1, stage 1) opened through the real client
// against the loopback server's "battle.json", on the map and sheets of
// tests/fixtures/battle (pictures not there become placeholders), with the
// loading hints and enemy scales in a writable folder of its own. Frames run
// on the virtual clock; before each frame the fixture waits until the
// client's requests have been answered, so a request sent in one frame is
// handled in the next and every count of frames is the same from run to run.
class BattleFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kSeed = 20261226;
    static constexpr double kFrame = 1.0 / 60.0;

    BattleFixture() : server(ScopedTestGameServer::fixture("battle.json")) {}

    void SetUp() override {
        char pattern[] = "/tmp/battle_test_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        m_writable = std::string(made) + "/";
        makeDb(m_writable + "Data_Hints.db",
               "create table Hints_Loading(HintsID integer, Hint text);"
               "with recursive n(v) as (select 1 union all select v + 1 from n where v < 28) "
               "insert into Hints_Loading select v, '提示 ' || v from n;");
        makeDb(m_writable + "Scale_List.db",
               "create table EnemyScale(Scale real); insert into EnemyScale values(1.5);");

        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_savedRoot = files->getResourceRoot();
        m_savedPaths = files->getSearchPaths();
        files->setResourceRoot(std::string(AT_FIXTURES_DIR) + "/battle/");
        files->setSearchPaths({"maps/", "sheets/"});
        files->setWritablePath(m_writable);

        testsupport::resetEngine();
        clearBattleSingletons();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);

        resetPlayerState();
        DataModel::getModel()->reset();
        CConnectServer::sharedConnectServer()->resetLoginState();
        HttpPost::getInstance()->resetSession();
        platform::ProtectedStorage::set(&storage);
        engine::HttpClient::destroyInstance();
        engine::HttpClient::getInstance()->setTimeoutForConnectMillis(5000);
        engine::HttpClient::getInstance()->setTimeoutForReadMillis(5000);
        HttpPost::setBaseUrl(server.baseUrl().c_str());

        setGlobalText(g_szUserID, "10001");
        g_iPlayerLevel = 10;  // past the tutorials
        LevelRecord* level = BaseAttributes::sharedBaseAttributes()->getLevelRecord();
        *level = LevelRecord{1, 1, 1, 1};
        gk_data& stage = DataModel::getModel()->stageRecord;
        stage = gk_data();
        gk_data::_class_hero leader;
        leader.ID = 7469;
        leader.Type = 1;
        gk_data::_class_hero second;
        second.ID = 7470;
        second.atk = 100;
        second.EVA = 9000;
        second.Hit = 8999;
        second.HP = 31360;
        second.DEF = 31360;
        stage.hero = {leader, second};
        gk_data::_class_Skill skill;
        skill.ID = 1;
        stage.Skill = {skill};

        engine::Random::seed(kSeed);
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        testsupport::resetEngine();
        clearBattleSingletons();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
        platform::ProtectedStorage::set(nullptr);
        HttpPost::setBaseUrl(nullptr);
        HttpPost::getInstance()->resetSession();
        DataModel::getModel()->reset();
        CConnectServer::sharedConnectServer()->resetLoginState();
        resetPlayerState();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(m_savedRoot);
        files->setSearchPaths(m_savedPaths);
        files->setWritablePath("");
        std::error_code ignored;
        std::filesystem::remove_all(m_writable, ignored);
    }

    static void clearBattleSingletons() {
        GameLayer::resetSpawner();
        if (GameMap::_gameMap && GameMap::_gameMap->getParent()) GameMap::_gameMap->removeFromParentAndCleanup(true);
        GameMap::onDelete();
        CDDWarnOrPrompt::removePrompt();
        GameHUD::closedHUD();
        TowerMenu::onDelete();
        TowerMenuEdit::onDelete();
        cAnimationStall::Release();
        DDGameTutorial::destroyInstance();
        DDGameGuide::destroyInstance();
        DDPlayMusic::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        RubbishBin::getInstance()->clearBin();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::AnimationCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->cancelAsyncLoads();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->clearMissingLog();
        engine::AutoreleasePool::getInstance()->drain();
    }

    static void makeDb(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    // --- opening and running

    // The battle scene as the stage menu opens it.
    GameLayer* openBattle() {
        engine::Director::getInstance()->runWithScene(GameLayer::scene());
        GameLayer* layer = DataModel::getModel()->getBattle();
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    // One frame, once the requests sent so far have been answered.
    void frame() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (engine::HttpClient::getInstance()->transfersInFlight() > 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        engine::Director::getInstance()->mainLoop(kFrame);
        ++m_frames;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Frames until `done` holds (checked after each); the frames run, or -1
    // when it does not hold within `most`.
    int framesUntil(const std::function<bool()>& done, int most) {
        for (int i = 1; i <= most; ++i) {
            frame();
            if (done()) return i;
        }
        return -1;
    }

    // Opened, answered and loaded: the battle waits for its start button.
    GameLayer* openLoadedBattle() {
        GameLayer* layer = openBattle();
        if (!layer) return nullptr;
        const int took = framesUntil([layer] { return layer->getPhase() == GameLayer::Phase::Ready; }, 600);
        EXPECT_GT(took, 0) << "the battle did not load";
        return took > 0 ? layer : nullptr;
    }

    // A rule of the scenario's form, tried before the others.
    void ruleFirst(const std::string& json) {
        Json::Value value;
        Json::CharReaderBuilder builder;
        std::string error;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        ASSERT_TRUE(reader->parse(json.data(), json.data() + json.size(), &value, &error)) << error;
        testserver::Scenario::Rule rule;
        ASSERT_TRUE(testserver::Scenario::ruleFromJson(value, rule, &error)) << error;
        server->addRuleFirst(std::move(rule));
    }
    // The set-up reply (100) with these waves, castle health and money; `extra`
    // adds members to its data (such as the tower level caps, "ATM": 3).
    void setUpWaves(const std::string& wavesJson, int health = 100, int money = 600, const std::string& extra = "") {
        ruleFirst(R"({"match": "excel/enemy", "reply": {"code": "200", "id": "100", "data": {)" +
                  (extra.empty() ? std::string() : extra + ", ") + R"("Hp": )" + std::to_string(health) +
                  R"(, "money": )" + std::to_string(money) + R"(, "wave": )" + wavesJson + "}}}");
    }

    // A tower of `kind` at `at` on the battle layer, as the build ring's
    // buttons have the battle build one on a site: the kind's bonuses, the
    // tower list, the price paid.
    static Tower* placeTower(GameLayer* layer, _TowerType kind, const engine::Point& at) {
        Tower* tower = Tower::TowerWithTowerType(kind);
        if (!tower) return nullptr;
        tower->setPosition(at);
        layer->addChild(tower, static_cast<int>(640.0f - at.y));
        const GameLayer::TowerBonus& bonus = layer->getTowerBonuses()[static_cast<size_t>(kind - kTowerArrow)];
        tower->setBonuses(bonus.damage, bonus.attackSpeed, bonus.range);
        tower->addExtraData();
        DataModel::getModel()->towers.push_back(tower);
        layer->updateGameMoney(tower->getPrice(), 1, 0);
        return tower;
    }

    // --- the battle input

    // Touches at design points through the director, as the platform sends them.
    static void touchDown(int id, const engine::Point& at) {
        const engine::Point p = engine::Director::getInstance()->convertToWindowPixels(at);
        engine::Director::getInstance()->injectTouchBegin(id, p.x, p.y);
    }
    static void touchMove(int id, const engine::Point& at) {
        const engine::Point p = engine::Director::getInstance()->convertToWindowPixels(at);
        engine::Director::getInstance()->injectTouchMove(id, p.x, p.y);
    }
    static void touchUp(int id, const engine::Point& at) {
        const engine::Point p = engine::Director::getInstance()->convertToWindowPixels(at);
        engine::Director::getInstance()->injectTouchEnd(id, p.x, p.y);
    }
    static void tap(const engine::Point& at) {
        touchDown(0, at);
        touchUp(0, at);
    }

    // Tower tables of five levels of every kind in place of the scenario's
    // level-1 tables (level 1 as there). Arrow prices 100, 120, 150, 200, 220
    // and upgrade prices 150, 180, 210; the others in steps of 20.
    void fiveLevelTowerTables() {
        const auto levels = [](int id, int price, const char* extra) {
            std::string out = "[";
            const int prices[] = {price, price + 20, price + 50, price + 100, price + 120};
            const int upgrades[] = {price + 50, price + 80, price + 110, 0, 0};
            for (int level = 0; level < 5; ++level) {
                out += std::string(level ? ", " : "") + R"({"id": )" + std::to_string(id + level) + R"(, "price": )" +
                       std::to_string(prices[level]) + R"(, "upgradePrice": )" + std::to_string(upgrades[level]) +
                       extra + "}";
            }
            return out + "]";
        };
        ruleFirst(R"({"match": "tower/tower", "reply": {"code": "200", "id": "24", "data": {"ArrowTower": )" +
                  levels(1, 100, R"(, "atk": 12.0, "atkSpeed": 1.2, "range": 2.5)") + R"(, "PoisonTower": )" +
                  levels(11, 140, R"(, "atk": 6.0, "atkSpeed": 1.0, "range": 2.0, "retard": 5.0, "retardTime": 2.0)") +
                  R"(, "TrebuchetTower": )" +
                  levels(31, 180, R"(, "atk": 30.0, "atkSpeed": 0.5, "range": 3.0, "splashDis": 64)") +
                  R"(, "GiantHammerTower": )" +
                  levels(21, 220, R"(, "atk": 40.0, "atkSpeed": 0.8, "range": 1.5, "retard": 0.3, "retardTime": 1.0)") +
                  "}}}");
    }

    // Frames the fixture sheets lack: arrow and poison tower bodies of 64 x 64
    // (so a tap finds them), the occupied site and a range circle 32 wide.
    static void addInputFrames() {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("frames.png");
        ASSERT_NE(texture, nullptr);
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        for (int level = 1; level <= 5; ++level) {
            for (const char* stem : {"ArrowTower_", "poisonTower_"})
                frames->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 64, 64)),
                                       stem + std::to_string(level) + ".png");
        }
        frames->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 16, 16)), "Building2.png");
        frames->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 32, 32)), "GongJiRange.png");
    }

    // The battle's money set to `money`.
    static void setMoney(GameLayer* layer, int money) {
        layer->updateGameMoney(money - layer->getBattleData().money, 0, 0);
    }

    // The centre of build site i on the battle layer.
    static engine::Point siteCentre(GameLayer* layer, int index) {
        engine::Rect box;
        EXPECT_TRUE(layer->siteBox(index, box)) << index;
        return engine::Point(box.getMidX(), box.getMidY());
    }

    // Request targets the game sent, in order.
    std::vector<std::string> sentTargets() {
        std::vector<std::string> targets;
        for (const auto& request : server.server().requests()) targets.push_back(request.target);
        return targets;
    }

    static std::vector<Enemy*>& enemies() { return DataModel::getModel()->enemies; }

    // What happens in a battle, frame by frame, seen from outside: enemies
    // appearing and going, castle health, the end. Enemies seen are held so
    // that no new one takes an old one's address.
    struct Timeline {
        struct Event {
            uint64_t frame;
            std::string what;
            bool operator==(const Event& other) const { return frame == other.frame && what == other.what; }
        };
        std::vector<Event> events;
        std::vector<engine::RefPtr<Enemy>> seen;
        std::set<Enemy*> live;
        int health = -1;
        int result = 0;

        void observe(uint64_t frame, GameLayer* layer) {
            std::set<Enemy*> now(enemies().begin(), enemies().end());
            for (Enemy* enemy : enemies()) {
                if (live.count(enemy)) continue;
                seen.emplace_back(enemy);
                events.push_back({frame, "spawn " + std::to_string(enemy->getEnemyID()) + " lane " +
                                             std::to_string(enemy->getWaypointID())});
            }
            // In the order they appeared, not by address, so one frame's
            // departures read the same in every run.
            for (const engine::RefPtr<Enemy>& held : seen) {
                Enemy* enemy = held.get();
                if (!live.count(enemy) || now.count(enemy)) continue;
                events.push_back({frame, "gone " + std::to_string(enemy->getEnemyID()) + " at " +
                                             std::to_string(static_cast<int>(enemy->getPositionX())) + "," +
                                             std::to_string(static_cast<int>(enemy->getPositionY()))});
                if (enemy->getCurHp() <= 0) events.push_back({frame, "kill " + std::to_string(enemy->getEnemyID())});
            }
            live = now;
            if (layer->getBattleData().health != health) {
                health = layer->getBattleData().health;
                events.push_back({frame, "health " + std::to_string(health)});
            }
            if (layer->getResultState() != result) {
                result = layer->getResultState();
                events.push_back({frame, "result " + std::to_string(result)});
            }
        }
    };

    uint64_t m_frames = 0;
    ScopedTestGameServer server;
    testsupport::MemoryProtectedStorage storage;
    std::string m_writable;
    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
};

}  // namespace battletest
