/*
 * Lets a test place enemies, towers and projectiles by hand and step the engine by frames, with no
 * waves or battle layer around them. SetUp redirects the asset paths, fills the shared DataModel
 * with known tables and lanes and seeds the random generator, and TearDown clears that shared
 * state and puts the paths back. The placing helpers add a unit both to the layer and to a raw
 * pointer list in DataModel, and the order of that list can decide which enemy is struck. They
 * need the layer that SetUp creates.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/AnimationCache.h"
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
#include "game/core/audio/DDPlayMusic.h"
#include "tests/support/EngineTestFixture.h"

namespace unitstest {

using engine::Point;

// Enemies, towers and projectiles on a bare layer: straight lanes of 20
// points 64 pixels apart (lane n at y = 100 n), an enemy table of the kinds
// the tests need, tower tables of five levels per kind, and the fixture
// sheets of tests/fixtures/battle/sheets (16 x 16 frames).
class BattleUnitsTest : public testsupport::EngineTestFixture {
protected:
    // Tests that bound the number of random outcomes depend on this seed, so another value can
    // change their counts.
    static constexpr uint32_t kSeed = 4242;
    // Starting health of all records but the boss, which has 900. Tests expect kHp minus the
    // damage dealt.
    static constexpr int kHp = 200;

    // Enemy ids of the table.
    enum : long long {
        kPlain = 1,
        kCut = 2,      // cutDamage 0.5
        kDodger = 3,   // dodge 1
        kFlyer = 5,    // air
        kImmune = 6,   // poison immune (by its id)
        kResists = 7,  // dizzy 1
        kStealth = 9,
        kSplits = 13,  // into two of id 1
        kHealer = 17,
        kSummoner = 22,  // four of id 1, CD 5
        kStill = 30,     // does not walk
        kBoss = 1000,
        kSpeedAura = 1004,       // radius 2 tiles
        kProtectionAura = 1008,  // cutDamage 0.6, radius 2 tiles
        kNoHeal = 1016,
    };

    void SetUp() override {
        EngineTestFixture::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_savedRoot = files->getResourceRoot();
        m_savedPaths = files->getSearchPaths();
        // The root must change before the sheets are loaded below, because they are named relative
        // to it. The empty search path list keeps other directories out of the lookup.
        files->setResourceRoot(std::string(AT_FIXTURES_DIR) + "/battle/sheets/");
        files->setSearchPaths({});
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        for (const char* sheet : {"TDChangYong.plist", "prompts.plist", "Arrow.plist"})
            frames->addSpriteFramesWithFile(sheet);

        DataModel* model = DataModel::getModel();
        model->reset();
        model->enemyTable.enemy = enemyTable();
        // Point i of lane n is (64 i, 100 n), so point 10 of lane 1 is (640, 100), the spot where
        // many tests stand their target. Points are appended, so this relies on the reset above
        // leaving the lanes empty.
        for (int lane = 1; lane <= 12; ++lane) {
            std::vector<Point>& points = model->lanes[lane];
            for (int i = 0; i < 20; ++i) points.emplace_back(64.0f * i, 100.0f * lane);
        }
        // Must equal the 64-pixel step of the lanes, or lead distances turned into path points
        // would not match them.
        model->waypointSpacing = 64.0;
        model->towerTables = towerTables();

        layer = engine::Layer::create();
        runEmptyScene()->addChild(layer);
        layer->addChild(CDDWarnOrPrompt::sharedWarnOrPromt());
        // Seeded last, so that random draws made during the setup cannot shift the sequence a test
        // sees.
        engine::Random::seed(kSeed);
    }

    // The base teardown runs while the model is still filled; the model, singletons and caches are
    // cleared after it. The asset paths go back last, once nothing here loads or releases pictures
    // any more.
    void TearDown() override {
        DataModel* model = DataModel::getModel();
        EngineTestFixture::TearDown();
        model->reset();
        CDDWarnOrPrompt::removePrompt();
        cAnimationStall::Release();
        DDPlayMusic::destroyInstance();
        engine::AudioEngine::getInstance()->reset();
        engine::AnimationCache::getInstance()->removeAll();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        // The policy belongs to the shared cache, so Strict has to return here or later tests
        // would accept missing pictures.
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
        engine::AutoreleasePool::getInstance()->drain();
        engine::FileUtils::getInstance()->setResourceRoot(m_savedRoot);
        engine::FileUtils::getInstance()->setSearchPaths(m_savedPaths);
    }

    // Records start out alike and then get the few fields that make them special. The price is 10
    // plus the id, so a plain enemy is worth 11 and the boss 1010.
    static std::vector<enemy_data::_class_enemy> enemyTable() {
        std::vector<enemy_data::_class_enemy> table;
        // The returned reference points into the vector, and the next push_back may move its
        // elements. Finish filling in one record before calling add again.
        auto add = [&table](long long id, double speed) -> enemy_data::_class_enemy& {
            enemy_data::_class_enemy record;
            record.id = id;
            record.hp = kHp;
            record.moveSpeed = speed;
            record.price = 10 + id;
            record.damage = 1;
            record.texture = "soldier";
            table.push_back(record);
            return table.back();
        };
        add(kPlain, 1.0);
        enemy_data::_class_enemy& cut = add(kCut, 1.0);
        cut.skill = 1;
        cut.skillBase.cutDamage = 0.5;
        enemy_data::_class_enemy& dodger = add(kDodger, 1.0);
        dodger.skill = 1;
        dodger.skillBase.dodge = 1;
        add(kFlyer, 1.0).air = 1;
        // This record and the stealth one differ from the plain record just in id and price, so
        // special behaviour cannot come from the skill fields.
        add(kImmune, 1.0);
        enemy_data::_class_enemy& resists = add(kResists, 1.0);
        resists.skill = 1;
        resists.skillBase.dizzy = 1.0;
        add(kStealth, 1.0);
        enemy_data::_class_enemy& splits = add(kSplits, 1.0);
        splits.skill = 1;
        splits.skillBase.produceCount = 2;
        splits.skillBase.eType = kPlain;
        enemy_data::_class_enemy& healer = add(kHealer, 1.0);
        healer.skill = 1;
        healer.skillBase.addHp = 10;
        healer.skillBase.CD = 3;
        enemy_data::_class_enemy& summoner = add(kSummoner, 1.0);
        summoner.skill = 1;
        summoner.skillBase.produceCount = 4;
        summoner.skillBase.eType = kPlain;
        summoner.skillBase.CD = 5;
        add(kStill, 0.0);
        add(kBoss, 1.0).hp = 900;
        enemy_data::_class_enemy& speedAura = add(kSpeedAura, 1.0);
        speedAura.skill = 1;
        speedAura.skillBase.radius = 2;
        // Speed 0 keeps the aura where the test puts it, so the distance to its neighbours does
        // not change by its own walking.
        enemy_data::_class_enemy& protection = add(kProtectionAura, 0.0);
        protection.skill = 1;
        protection.skillBase.radius = 2;
        protection.skillBase.cutDamage = 0.6;
        enemy_data::_class_enemy& noHeal = add(kNoHeal, 1.0);
        noHeal.skill = 1;
        noHeal.skillBase.addHp = 50;
        noHeal.skillBase.radius = 3;
        return table;
    }

    // Level n of every kind: atk 10 n, atkSpeed 1, range 2 tiles, price 100 n,
    // splashDis 40 + 10 n, retard 0.5, retardTime 2.
    static tower_data towerTables() {
        // Level n sits at index n - 1, so PoisonTower[4] is level 5. The upgrade price equals the
        // price of the next level: level 2 costs 200 and asks 300 for level 3. Level 5 has an
        // upgrade price of 600 although no sixth record exists.
        tower_data tables;
        for (int level = 1; level <= 5; ++level) {
            TowerLevelRecord record;
            record.id = level;
            record.atk = 10.0 * level;
            record.atkSpeed = 1.0;
            record.range = 2.0;
            record.price = 100 * level;
            record.upgradePrice = 100 * (level + 1);
            record.splashDis = 40 + 10 * level;
            record.retard = 0.5;
            record.retardTime = 2.0;
            tables.ArrowTower.push_back({record});
            tables.PoisonTower.push_back({record});
            tables.TrebuchetTower.push_back({record});
            tables.GiantHammerTower.push_back({record});
        }
        return tables;
    }

    // An enemy of `id` on the layer and in the list, standing at `at`, not walking.
    Enemy* standing(long long id, const Point& at, int lane = 1) {
        Enemy* enemy = Enemy::EnemyWithEnemyType(id, lane);
        // Null is passed on before the layer or a list is touched, so a failed creation leaves no
        // trace and the test can assert on it.
        if (!enemy) return nullptr;
        enemy->setPosition(at);
        layer->addChild(enemy, 2);
        DataModel::getModel()->enemies.push_back(enemy);
        // The extra reference lets a test read health and state after the enemy has left the
        // layer.
        held.emplace_back(enemy);
        return enemy;
    }
    // An enemy of `id` walking lane `lane` from its start.
    Enemy* walking(long long id, int lane = 1) {
        Enemy* enemy = Enemy::EnemyWithEnemyType(id, lane);
        if (!enemy) return nullptr;
        // The position comes first, so that the walk sets off from the start of the lane.
        enemy->setPosition(enemy->getStPoint());
        enemy->FollowPathMove();
        layer->addChild(enemy, 2);
        DataModel::getModel()->enemies.push_back(enemy);
        held.emplace_back(enemy);
        return enemy;
    }
    // A tower of the kind at `at` as the battle layer builds one, with these bonuses.
    Tower* tower(_TowerType kind, const Point& at, float damage = 0.0f, float speed = 0.0f, float range = 0.0f) {
        Tower* built = Tower::TowerWithTowerType(kind);
        if (!built) return nullptr;
        built->setPosition(at);
        built->setBonuses(damage, speed, range);
        built->addExtraData();
        // Towers lower on the screen are drawn in front: y = 100 gives order 540, y = 300 gives
        // 340.
        layer->addChild(built, static_cast<int>(640.0f - at.y));
        DataModel::getModel()->towers.push_back(built);
        return built;
    }

    // Pictures of the frame that the prompt layer put on the layer.
    int prompts(const char* frame) const {
        int count = 0;
        // Looks at direct children alone; nodes that are not sprites fail the cast and are passed
        // over.
        for (engine::Node* child : layer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getDisplayFrameName() == frame) ++count;
        }
        return count;
    }

    // Both accessors return the live lists, not copies, so a test can reorder or clear them to
    // decide what the units find.
    static std::vector<Enemy*>& enemies() { return DataModel::getModel()->enemies; }
    static std::vector<Projectile*>& projectiles() { return DataModel::getModel()->projectiles; }

    engine::Layer* layer = nullptr;
    std::vector<engine::RefPtr<Enemy>> held;
    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
};

}  // namespace unitstest
