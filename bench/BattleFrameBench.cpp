// One battle frame (Director::mainLoop of 1/60 s: every selector, action and
// the scene's sort) with N enemies walking twelve long lanes across the
// field, 30 towers of the four kinds and all levels firing, and their
// projectiles, clouds, burning ground and craters, after a warm-up that fills
// the air. Enemies have health enough that only the one-hit blow of level-4
// arrows kills (a handful), so the counts hold.
// The share of the 16.7-ms frame of 60 frames a second is the time per
// iteration over 16 667 us.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/hud/CDDWarnOrPrompt.h"
#include "game/battle/towers/Projectile.h"
#include "game/battle/towers/Tower.h"
#include "game/core/app/DataModel.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLanes = 12;
constexpr int kLegs = 400;  // back and forth across the field: 400 x 15 s of walking
constexpr int kTowers = 30;
constexpr int kWarmUpFrames = 300;

// The battle layer's per-frame depth pass over the living enemies.
class BattleLayer : public engine::Layer {
public:
    static BattleLayer* create() {
        BattleLayer* layer = new BattleLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void depth(float) {
        for (Enemy* enemy : DataModel::getModel()->enemies) {
            if (enemy->getEnemyState() != kEnemyDead && enemy->getParent())
                enemy->getParent()->reorderChild(enemy, static_cast<int>(640.0f - enemy->getPositionY()));
        }
    }
};

void resetEngine() {
    engine::MainThreadQueue::getInstance()->drain();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::AutoreleasePool::getInstance()->drain();
    engine::Clock::setMode(engine::Clock::Mode::Virtual);
    engine::Clock::reset();
    director->setFrameSize(engine::Size(960.0f, 640.0f));
    director->setDesignResolutionSize(960.0f, 640.0f, engine::ResolutionPolicy::ExactFit);
    director->setContentScaleFactor(1.0f);
}

void setUpTables() {
    DataModel* model = DataModel::getModel();
    model->reset();
    enemy_data::_class_enemy walker;
    walker.id = 1;
    walker.hp = 2000000000;
    walker.moveSpeed = 1.0;
    walker.price = 5;
    walker.texture = "soldier";
    model->enemyTable.enemy = {walker};
    for (int lane = 1; lane <= kLanes; ++lane) {
        std::vector<engine::Point>& points = model->lanes[lane];
        const float y = 40.0f + 50.0f * static_cast<float>(lane - 1);
        for (int leg = 0; leg < kLegs; ++leg) points.emplace_back(leg % 2 == 0 ? 0.0f : 960.0f, y);
        // The castle: a point no other point shares.
        points.emplace_back(480.0f, y + 1.0f);
    }
    model->waypointSpacing = 960.0;
    for (int level = 1; level <= 5; ++level) {
        TowerLevelRecord record;
        record.id = level;
        record.atk = 10.0 * level;
        record.atkSpeed = 1.0;
        record.range = 2.5;
        record.price = 100;
        record.splashDis = 60;
        record.retard = 0.4;
        record.retardTime = 2.0;
        model->towerTables.ArrowTower.push_back({record});
        model->towerTables.PoisonTower.push_back({record});
        model->towerTables.TrebuchetTower.push_back({record});
        model->towerTables.GiantHammerTower.push_back({record});
    }
}

void setUpBattle(int enemyCount) {
    resetEngine();
    engine::Log::setSink([](const std::string&) {});
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(std::string(AT_FIXTURES_DIR) + "/battle/sheets/");
    files->setSearchPaths({});
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    for (const char* sheet : {"TDChangYong.plist", "prompts.plist", "Arrow.plist", "Poision.plist", "smog.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    engine::Random::seed(1);
    setUpTables();

    engine::Scene* scene = engine::Scene::create();
    BattleLayer* layer = BattleLayer::create();
    scene->addChild(layer);
    layer->addChild(CDDWarnOrPrompt::sharedWarnOrPromt());
    engine::Director::getInstance()->runWithScene(scene);
    layer->schedule(schedule_selector(BattleLayer::depth), static_cast<float>(kFrame));

    DataModel* model = DataModel::getModel();
    for (int i = 0; i < enemyCount; ++i) {
        const int lane = i % kLanes + 1;
        Enemy* enemy = Enemy::EnemyWithEnemyType(1, lane);
        // Spread along the first legs, some of them walking back.
        const int leg = (i / kLanes) % 2;
        const float x = 960.0f * static_cast<float>((i * 7919) % 1000) / 1000.0f;
        enemy->setCurWaypoint(leg);
        enemy->setPosition(engine::Point(x, model->lanes[lane][0].y));
        enemy->FollowPathMove();
        layer->addChild(enemy, 2);
        enemy->setScale(1.3f);
        model->enemies.push_back(enemy);
    }
    // Six columns and five rows of towers over the lanes, every kind and level.
    const _TowerType kinds[] = {kTowerArrow, kTowerPoison, kTowerTrebuchet, kTowerGiantHammer};
    for (int i = 0; i < kTowers; ++i) {
        Tower* tower = Tower::TowerWithTowerType(kinds[i % 4]);
        const engine::Point at(80.0f + 160.0f * static_cast<float>(i % 6), 65.0f + 120.0f * static_cast<float>(i / 6));
        tower->setPosition(at);
        tower->addExtraData();
        layer->addChild(tower, static_cast<int>(640.0f - at.y));
        model->towers.push_back(tower);
        const int level = (i / 4) % 5 + 1;
        if (level >= 2) tower->upgrade(kTowerLevel2);
        if (level >= 3) tower->upgrade(kTowerLevel3);
        if (level >= 4) tower->upgrade(static_cast<_TowerLevel>(level));
    }
    for (int i = 0; i < kWarmUpFrames; ++i) engine::Director::getInstance()->mainLoop(kFrame);
}

void tearDownBattle() {
    resetEngine();
    DataModel::getModel()->reset();
    CDDWarnOrPrompt::removePrompt();
    cAnimationStall::Release();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AutoreleasePool::getInstance()->drain();
    engine::Log::setSink(nullptr);
}

void BM_BattleFrame(benchmark::State& state) {
    setUpBattle(static_cast<int>(state.range(0)));
    size_t projectiles = 0;
    size_t frames = 0;
    for (auto _ : state) {
        engine::Director::getInstance()->mainLoop(kFrame);
        projectiles += DataModel::getModel()->projectiles.size();
        ++frames;
    }
    state.counters["enemies"] = static_cast<double>(DataModel::getModel()->enemies.size());
    state.counters["projectiles"] = frames ? static_cast<double>(projectiles) / static_cast<double>(frames) : 0.0;
    tearDownBattle();
}

double minimum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_BattleFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", minimum);

}  // namespace

BENCHMARK_MAIN();
