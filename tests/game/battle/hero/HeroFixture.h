#pragma once

#include <string>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/battle/hero/HeroTD.h"
#include "game/battle/map/GameMap.h"
#include "game/battle/stage/BaseAttributes.h"
#include "tests/game/battle/towers/BattleUnitsFixture.h"

namespace herotest {

using engine::Point;

// The battle units' layer with a hero: the map "hero_map.tmx" (30 x 20 tiles
// of 16 pixels, 32 on the layer; grass with a road along row 10 and up
// column 15 from row 10 to row 2) and the hero sheet "hero" of the fixtures.
class HeroTest : public unitstest::BattleUnitsTest {
protected:
    void SetUp() override {
        BattleUnitsTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(std::string(AT_FIXTURES_DIR) + "/battle/");
        files->setSearchPaths({"maps/", "sheets/"});
        *BaseAttributes::sharedBaseAttributes()->getLevelRecord() = LevelRecord{1, 1, 1, 1};
        HeroTD::resetMoveOrders();
        loadMap("hero_map.tmx");
    }

    void TearDown() override {
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
        if (GameMap::_gameMap && GameMap::_gameMap->getParent()) GameMap::_gameMap->removeFromParentAndCleanup(true);
        GameMap::onDelete();
        HeroTD::resetMoveOrders();
        *BaseAttributes::sharedBaseAttributes()->getLevelRecord() = LevelRecord{};
        heroes.clear();
        BattleUnitsTest::TearDown();
    }

    static void loadMap(const char* file) {
        GameMap::onDelete();
        ASSERT_NE(GameMap::gameMapWithTMXFile(file), nullptr) << file;
    }

    // Centre of a tile of the hero map on the layer.
    static Point tileCentre(int column, int row) { return Point(32.0f * column + 16.0f, 32.0f * (19 - row) + 16.0f); }

    static gk_data::_class_hero record() {
        gk_data::_class_hero leader;
        leader.ID = 7469;
        leader.Type = 1;
        leader.ATKRange = 100.0;
        leader.ATKSPD = 1.2;
        leader.MoveSPD = 128.0;
        leader.atk = 30;
        leader.texture = "hero";
        return leader;
    }

    // A hero from the record on the layer at `at`, activated as the battle does.
    HeroTD* placeHero(const gk_data::_class_hero& from, const Point& at, bool activate = true) {
        HeroTD* hero = HeroTD::HeroWithHeroType(from);
        if (!hero) return nullptr;
        hero->setPosition(at);
        layer->addChild(hero, static_cast<int>(640.0f - at.y + 1.0f));
        DataModel::getModel()->heroTD = hero;
        if (activate) hero->Activation(true);
        heroes.emplace_back(hero);
        return hero;
    }
    HeroTD* placeHero(const Point& at, bool activate = true) { return placeHero(record(), at, activate); }

    std::vector<engine::RefPtr<HeroTD>> heroes;
};

}  // namespace herotest
