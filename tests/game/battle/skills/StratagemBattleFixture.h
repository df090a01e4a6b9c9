#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/scene/GameLayer.h"
#include "game/battle/skills/Skill.h"
#include "game/battle/stage/BaseAttributes.h"
#include "game/core/app/DataModel.h"
#include "tests/game/battle/BattleFixture.h"

namespace skillstest {

using engine::Point;

// The fixture battle, loaded and waiting for its start button (no spawning),
// with the frames of the stratagem skills' sheets (16 x 16 each) and helpers
// to put enemies on it and to see what the skills did. The map's lane 1 runs
// along y 440 from x 0 to 800 (2 and 3 along y 420 and 400), the castle is at
// (880, 320), the hero stands at (400, 440), path starts (0, 220) and
// (200, 320), skill target points (300, 340) and (600, 140). Enemy 1 has 60
// health and walks 64 pixels a second, enemy 2 has 40, the boss 1000 900.
class StratagemBattleTest : public battletest::BattleFixture {
protected:
    static constexpr long long kSoldier = 1;
    static constexpr long long kRider = 2;
    static constexpr long long kBoss = 1000;
    static constexpr int kCastleHealth = 5;

    void SetUp() override {
        BattleFixture::SetUp();
        if (HasFatalFailure()) return;
        addSkillFrames();
        battle = openLoadedBattle();
        ASSERT_NE(battle, nullptr);
    }

    void TearDown() override {
        enemiesHeld.clear();
        battle = nullptr;
        BattleFixture::TearDown();
    }

    // Frames of the skills' sheets; "%03d" names count with three digits.
    static void addSkillFrames() {
        addFrames("DiaoHuLiShan_s_%03d.png", 1, 1);
        addFrames("DiaoHuLiShan_r_%03d.png", 1, 20);
        addFrames("QinZeiQinWang_s_%03d.png", 1, 1);
        addFrames("QinZeiQinWang_r_%03d.png", 1, 26);
        addFrames("diLei_%d.png", 1, 10, "diLei.png");
        addFrames("water%d.png", 1, 33);
        addFrames("GuanMenZhuoZei_s_%d.png", 1, 5);
        addFrames("GuanMenZhuoZei_e_%d.png", 1, 5);
        addFrames("ShangWuChouTi_r_%d.png", 1, 4);
        addFrames("ShuShangKaiHua_r_%d.png", 1, 15);
        addFrames("FanKeWeiZhu_r_%03d.png", 1, 17);
        addFrames("KongChengJi_r_%03d.png", 1, 15);
        addFrames("FanJianJi_r_%d.png", 1, 4);
    }

    static void addFrames(const char* pattern, int first, int last, const char* picture = "skills_b.png") {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture);
        ASSERT_NE(texture, nullptr) << picture;
        for (int n = first; n <= last; ++n) {
            char name[96];
            std::snprintf(name, sizeof name, pattern, n);
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(texture, engine::Rect(0.0f, 0.0f, 16.0f, 16.0f)), name);
        }
    }

    static gk_data::_class_Skill record(long long id, long long atk, long long range, long long delay,
                                        long long ratio = 0, long long addHp = 0) {
        gk_data::_class_Skill skill;
        skill.ID = id;
        skill.ATK = atk;
        skill.CD = 30;
        skill.range = range;
        skill.delay = delay;
        skill.ratio = ratio;
        skill.addHP = addHp;
        return skill;
    }

    // A skill of the record on the battle, as the battle adds its skills, made
    // with `lv` as the stage's level number.
    Skill* addSkill(const gk_data::_class_Skill& from, int lv = 1) {
        LevelRecord* level = BaseAttributes::sharedBaseAttributes()->getLevelRecord();
        const int saved = level->lv;
        level->lv = lv;
        Skill* skill = Skill::SkillWithSkillType(from);
        level->lv = saved;
        if (!skill) return nullptr;
        battle->addChild(skill, 1, GameLayer::kSkillTag);
        DataModel::getModel()->skills.push_back(skill);
        return skill;
    }

    // An enemy standing at `at` (not walking), or walking its lane from the start.
    Enemy* standing(long long id, const Point& at, int lane = 1) {
        Enemy* enemy = Enemy::EnemyWithEnemyType(id, lane);
        if (!enemy) return nullptr;
        enemy->setPosition(at);
        put(enemy);
        return enemy;
    }
    Enemy* walking(long long id, int lane) {
        Enemy* enemy = Enemy::EnemyWithEnemyType(id, lane);
        if (!enemy) return nullptr;
        enemy->setPosition(enemy->getStPoint());
        enemy->FollowPathMove();
        put(enemy);
        return enemy;
    }
    void put(Enemy* enemy) {
        battle->addChild(enemy, 2);
        DataModel::getModel()->enemies.push_back(enemy);
        enemiesHeld.emplace_back(enemy);
    }

    // Seconds of battle, frame by frame.
    void runFor(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }

    // Children of the battle layer with tags base .. base + 99.
    int markers(int baseTag) const {
        int count = 0;
        for (engine::Node* child : battle->getChildren())
            if (child->getTag() >= baseTag && child->getTag() < baseTag + 100) ++count;
        return count;
    }
    // Sprites of the picture on the battle layer.
    int pictures(const char* file) const {
        int count = 0;
        for (engine::Node* child : battle->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getTexture() && sprite->getTexture()->getKey() == file) ++count;
        }
        return count;
    }
    static bool walks(const Enemy* enemy) {
        return enemy->getActionByTag(Enemy::kWalkActionTag) || enemy->getActionByTag(Enemy::kFirstLegActionTag);
    }

    GameLayer* battle = nullptr;
    std::vector<engine::RefPtr<Enemy>> enemiesHeld;
};

}  // namespace skillstest
