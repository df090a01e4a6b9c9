#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Touch.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TMXLayer.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/battle/hud/GameHUD.h"
#include "game/battle/skills/Skill.h"
#include "game/ui/layout/ScreenLayout.h"
#include "tests/game/battle/BattleFixture.h"

namespace battletest {

// The fixture battle of level 1 with three skills on the HUD: skill 2
// (cooldown 20 s, range 3 tiles), skill 8 (3 s, 2 tiles, fires anywhere) and
// skill 16 (5 s, a whole-map skill). The aim pictures are frames 256 pixels
// wide; touches reach the HUD as the battle layer hands them over.
class HudFixture : public BattleFixture {
protected:
    static constexpr float kAimPixels = 256.0f;

    void SetUp() override {
        BattleFixture::SetUp();
        DataModel::getModel()->stageRecord.Skill = {skillRecord(2, 20, 3), skillRecord(8, 3, 2), skillRecord(16, 5, 1)};
    }

    void TearDown() override {
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
        engine::Director::getInstance()->resume();
        BattleFixture::TearDown();
    }

    static gk_data::_class_Skill skillRecord(long long id, long long cd, long long range) {
        gk_data::_class_Skill record;
        record.ID = id;
        record.CD = cd;
        record.range = range;
        record.delay = 1;
        return record;
    }

    static void addAimFrames() {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("hud_aim_frames.png");
        for (const char* name : {"GongJiRange.png", "MiaoZhunKuang_On.png", "MiaoZhunKuang_Off.png"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(texture, engine::Rect(0.0f, 0.0f, kAimPixels, kAimPixels)), name);
        }
    }

    // Leaves a battle that runs for a plain scene, as the way to the stage menu does.
    void leaveBattle() {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frame();
    }

    // The loaded battle (not started) with its HUD; a battle still open is left first.
    GameLayer* openHudBattle() {
        if (DataModel::getModel()->getBattle()) leaveBattle();
        addAimFrames();
        GameLayer* layer = openLoadedBattle();
        EXPECT_NE(hud(), nullptr);
        return layer;
    }

    static GameHUD* hud() { return DataModel::getModel()->getHUD(); }

    static engine::Point iconPoint(int button) {
        const float y[] = {320.0f, 200.0f, 80.0f};
        return ScreenLayout::designPoint(916.0f, y[button - 1]);
    }

    // A screen point on a road tile of the map and one on a tile made grass
    // (the battle layer stands at the origin at scale 1).
    static engine::Point roadPoint() { return engine::Point(300.0f, 300.0f); }
    static engine::Point grassPoint() {
        const engine::Point point(500.0f, 420.0f);
        GameMap* map = GameMap::_gameMap;
        EXPECT_NE(map, nullptr);
        if (map) map->getBackgroundLayer()->setTileGID(2, map->tileCoordForPosition(point * 0.5f));
        return point;
    }

    static std::vector<engine::Touch*> touchAt(const engine::Point& point) {
        auto* touch =
            new engine::Touch(0, engine::Director::getInstance()->convertToUI(point), point);  // NOLINT: autoreleased
        touch->autorelease();
        return {touch};
    }
    // As the battle layer hands them to the HUD.
    static void began(const engine::Point& point) { hud()->ccTouchesBegan(touchAt(point)); }
    static void moved(const engine::Point& point) { hud()->ccTouchesMoved(touchAt(point)); }
    static void ended(const engine::Point& point) { hud()->ccTouchesEnded(touchAt(point)); }
    static void press(engine::Node* item) {
        ASSERT_NE(item, nullptr);
        engine::Director::getInstance()->injectTapAt(item->getPosition());
    }
    // Touch the icon of the button and lift: the skill is selected and armed.
    static void arm(int button) {
        began(iconPoint(button));
        ended(iconPoint(button));
    }

    void seconds(double game) { frames(static_cast<int>(game * 60.0 + 0.5)); }
};

}  // namespace battletest
