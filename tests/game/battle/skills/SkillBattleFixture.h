#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/hero/HeroTD.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/skills/Skill.h"
#include "tests/game/battle/BattleFixture.h"

namespace battletest {

// The fixture battle, loaded and not started, with one skill of the test's
// record on its layer and the skill sheets of tests/fixtures/battle/sheets.
// The leader (atk 30, one strike a second) stands still, so that only the
// skill touches the enemies the test places; lane 2 (the middle lane of
// road 1) runs along y 420 and lane 5 (road 2) down x 420 from y 640, right
// along y 240 to x 800 and up to y 320.
class SkillBattleTest : public BattleFixture {
protected:
    static constexpr int kHeroDamage = 30;

    void SetUp() override {
        BattleFixture::SetUp();
        HeroTD::resetMoveOrders();
        gk_data::_class_hero& leader = DataModel::getModel()->stageRecord.hero.front();
        leader.ATKRange = 100.0;
        leader.ATKSPD = 1.0;
        leader.MoveSPD = 128.0;
        leader.atk = kHeroDamage;
        leader.texture = "hero";
    }
    void TearDown() override {
        held.clear();
        HeroTD::resetMoveOrders();
        BattleFixture::TearDown();
    }

    static gk_data::_class_Skill record(long long id, long long atk, long long delay, long long range,
                                        long long ratio = 100) {
        gk_data::_class_Skill skill;
        skill.ID = id;
        skill.ATK = atk;
        skill.CD = 30;
        skill.delay = delay;
        skill.range = range;
        skill.ratio = ratio;
        return skill;
    }

    // The battle with this one skill, parked; null when it did not load.
    Skill* openWithSkill(const gk_data::_class_Skill& skillRecord) {
        DataModel::getModel()->stageRecord.Skill = {skillRecord};
        layer = openLoadedBattle();
        if (!layer || DataModel::getModel()->skills.empty()) return nullptr;
        hero = layer->getHero();
        if (hero) hero->Activation(false);
        skill = DataModel::getModel()->skills.front();
        return skill;
    }

    // Lane `lane` made a straight one of 20 points 40 pixels apart along y
    // (enemies made afterwards walk it).
    static void straightLane(int lane, float y) {
        std::vector<engine::Point>& points = DataModel::getModel()->lanes[lane];
        points.clear();
        for (int i = 0; i < 20; ++i) points.emplace_back(40.0f * i, y);
    }

    // An enemy of `id` on `lane`, standing at `at`.
    Enemy* standing(long long id, const engine::Point& at, int lane = 2) {
        Enemy* enemy = Enemy::EnemyWithEnemyType(id, lane);
        if (!enemy) return nullptr;
        enemy->setPosition(at);
        layer->addChild(enemy, 2);
        enemies().push_back(enemy);
        held.emplace_back(enemy);
        return enemy;
    }
    // An enemy of `id` on `lane`, at point `waypoint` and starting its walk from there.
    Enemy* walkingFrom(long long id, int lane, int waypoint) {
        Enemy* enemy = Enemy::EnemyWithEnemyType(id, lane);
        if (!enemy) return nullptr;
        enemy->setCurWaypoint(waypoint);
        enemy->setPosition(enemy->getPath()[static_cast<size_t>(waypoint)]);
        enemy->FollowPathMove();
        layer->addChild(enemy, 2);
        enemies().push_back(enemy);
        held.emplace_back(enemy);
        return enemy;
    }

    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

    // A cast as the HUD makes it once the cooldown allows.
    void cast(const engine::Point& at) {
        skill->setIsCD(false);
        skill->fireSkillTo(at);
    }

    // The battle goes as a new scene replaces it.
    void leaveBattle() {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frame();
        layer = nullptr;
        hero = nullptr;
        skill = nullptr;
    }

    static bool walking(const Enemy* enemy) {
        return enemy->getActionByTag(Enemy::kWalkActionTag) || enemy->getActionByTag(Enemy::kFirstLegActionTag);
    }

    GameLayer* layer = nullptr;
    HeroTD* hero = nullptr;
    Skill* skill = nullptr;
    std::vector<engine::RefPtr<Enemy>> held;
};

}  // namespace battletest
