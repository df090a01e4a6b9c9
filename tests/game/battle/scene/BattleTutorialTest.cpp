#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "game/battle/hero/HeroTD.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/widgets/GUIButton.h"
#include "tests/game/battle/BattleFixture.h"

namespace battletest {
namespace {

// The tutorials of the first battles on map_3_1 (eight build sites on grass,
// road elsewhere), played by touches as a new player would.
class BattleTutorialTest : public BattleFixture {
protected:
    // A tap step, its ring hint and the build that ends it.
    struct Step {
        int step;  // while the site is pointed at
        int site;
        _TowerType kind;
        int tapMask, ringMask;
        int ringStep;  // once the ring hint shows
        int nextStep, nextMask;
        float tapLabelDy;   // above the arrow, over the site
        float ringLabelDx;  // beside the ring's button
    };

    void SetUp() override {
        BattleFixture::SetUp();
        addInputFrames();
        *BaseAttributes::sharedBaseAttributes()->getLevelRecord() = LevelRecord{3, 1, 1, 1};
    }

    GameLayer* open(int playerLevel) {
        g_iPlayerLevel = playerLevel;
        GameLayer* layer = openLoadedBattle();
        EXPECT_TRUE(!layer || layer->getBuildSites().size() == 8u);
        return layer;
    }

    static bool hudHas(int tag) { return DataModel::getModel()->getHUD()->getChildByTag(tag) != nullptr; }

    static engine::Rect hole(const engine::Point& at, float size = GameLayer::kHoleSize) {
        return engine::Rect(at.x - size / 2, at.y - size / 2, size, size);
    }

    // Plays one tap step and its build, checking each hint on the way.
    void play(GameLayer* layer, const Step& s) {
        SCOPED_TRACE("step " + std::to_string(s.step));
        const engine::Point site = siteCentre(layer, s.site);
        ASSERT_EQ(layer->getTutorialStep(), s.step);
        EXPECT_TRUE(layer->isTapLocked());
        EXPECT_EQ(layer->getTapRect(), hole(site));
        EXPECT_TRUE(hudHas(s.tapMask));
        ASSERT_NE(layer->getTutorialArrow(), nullptr);
        EXPECT_TRUE(layer->getTutorialArrow()->isVisible());
        EXPECT_EQ(layer->getTutorialArrow()->getPosition(), site + engine::Point(0, 32));
        const float arrowHeight = layer->getTutorialArrow()->getContentSize().height;
        EXPECT_EQ(layer->getTutorialLabel()->getPosition(), site + engine::Point(5, arrowHeight + s.tapLabelDy));
        EXPECT_TRUE(layer->getTutorialLabel()->isVisible());

        // A touch that begins outside the hole is ignored, its end included.
        tap(siteCentre(layer, s.site == 3 ? 0 : 3));
        EXPECT_FALSE(TowerMenu::sharedService()->isVisible());
        EXPECT_EQ(layer->getTutorialStep(), s.step);
        EXPECT_TRUE(layer->isTapLocked());

        tap(site);
        EXPECT_FALSE(hudHas(s.tapMask));
        EXPECT_TRUE(hudHas(s.ringMask));
        EXPECT_EQ(layer->getTutorialStep(), s.ringStep);
        ASSERT_TRUE(TowerMenu::sharedService()->isVisible());
        const engine::Point button = site + TowerMenu::buttonOffset(s.kind);
        EXPECT_EQ(layer->getTapRect(), hole(button));
        EXPECT_TRUE(layer->isTapLocked());
        EXPECT_FALSE(layer->getTutorialArrow()->isVisible());
        EXPECT_EQ(layer->getTutorialLabel()->getPosition(), button + engine::Point(s.ringLabelDx, 0));
        EXPECT_TRUE(layer->getTutorialLabel()->isVisible());

        frames(20);  // the ring has grown
        tap(button);
        Tower* tower = layer->towerOnSite(s.site);
        ASSERT_NE(tower, nullptr);
        EXPECT_EQ(tower->getTowerType(), s.kind);
        EXPECT_FALSE(hudHas(s.ringMask));
        // The first build leaves its hint text up; the walking hint brings its own.
        EXPECT_EQ(layer->getTutorialLabel()->isVisible(), s.ringStep == 3 || s.nextStep == 30);
        // The build the hole waited for lets the player touch again (the walking
        // hint follows at once, with its own hole).
        EXPECT_EQ(layer->isTapLocked(), s.nextStep == 30);
        frames(7);  // the next hint comes 0.1 s later
        EXPECT_EQ(layer->getTutorialStep(), s.nextStep);
        EXPECT_TRUE(!s.nextMask || hudHas(s.nextMask)) << s.nextMask;
    }
};

TEST_F(BattleTutorialTest, TheFirstBattleLeadsFromSiteToSiteToTheWalkAndTheStartButton) {
    GameLayer* layer = open(1);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isBuildGuide());
    EXPECT_EQ(DDGameTutorial::getIntance()->m_mapTutorial[DDGameTutorial::kFirstBuilding], DDGameTutorial::kFlagDone);
    EXPECT_EQ(layer->getTutorialLabel()->getString(), "点击这里建造一个防御塔");
    // The newbie slides first: skipped.
    tap(engine::Point(376, 90));

    const Step steps[] = {
        {1, 2, kTowerArrow, 551, 555, 3, 4, 557, 60, -140},
        {4, 4, kTowerArrow, 557, 558, 5, 11, 561, 20, -140},
        {11, 0, kTowerPoison, 561, 562, 12, 21, 571, 20, 140},
        {21, 1, kTowerPoison, 571, 572, 22, 30, 552, 20, 140},
    };
    for (const Step& step : steps) {
        play(layer, step);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(layer->getTowersBuilt(), 4);

    // The walking hint over skill point 2; the walk brings the start button's hint.
    const engine::Point walkTo = DataModel::getModel()->skillPoints.at(2);
    EXPECT_EQ(layer->getTapRect(), hole(walkTo));
    EXPECT_EQ(layer->getTutorialLabel()->getString(), "点击路面可移动你的武将");
    // The arrow of the earlier hints comes back over each of the last two.
    engine::Sprite* arrow = layer->getTutorialArrow();
    const float arrowHeight = arrow->getContentSize().height;
    EXPECT_TRUE(arrow->isVisible());
    // It bobs from half a hole above the point, 10 up.
    EXPECT_EQ(arrow->getPositionX(), walkTo.x);
    EXPECT_GE(arrow->getPositionY(), walkTo.y + 32);
    EXPECT_LE(arrow->getPositionY(), walkTo.y + 42);
    EXPECT_GT(arrow->numberOfRunningActions(), 0u);
    EXPECT_EQ(layer->getTutorialLabel()->getPosition(), walkTo + engine::Point(5, arrowHeight + 60));
    HeroTD::resetMoveOrders();
    tap(walkTo);
    EXPECT_EQ(layer->getHero()->getHeroState(), kHeroWalking);
    EXPECT_FALSE(hudHas(GameLayer::kWalkHintMaskTag));
    EXPECT_TRUE(hudHas(553));
    const engine::Point start = layer->getStartButton()->getPosition();
    EXPECT_EQ(layer->getTapRect(), hole(start, GameLayer::kHoleSize * 0.8f));
    EXPECT_EQ(layer->getTutorialLabel()->getString(), "点击这里开始游戏");
    EXPECT_EQ(layer->getTutorialArrow(), arrow);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_EQ(arrow->getPosition(), start + engine::Point(0, 32));
    EXPECT_EQ(layer->getTutorialLabel()->getPosition(), start + engine::Point(15, arrowHeight + 30));

    tap(start);
    EXPECT_TRUE(layer->isStarted());
    EXPECT_FALSE(hudHas(553));
    EXPECT_FALSE(layer->isTapLocked());
    EXPECT_FALSE(layer->isBuildGuide());
}

TEST_F(BattleTutorialTest, AMapWithoutTheSiteOfTheFirstHintLocksNothing) {
    // map_2_1 has no build sites.
    *BaseAttributes::sharedBaseAttributes()->getLevelRecord() = LevelRecord{2, 1, 1, 1};
    g_iPlayerLevel = 1;
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->getBuildSites().empty());
    EXPECT_EQ(layer->getTutorialStep(), -1);
    EXPECT_FALSE(layer->isTapLocked());
    EXPECT_FALSE(hudHas(551));
}

TEST_F(BattleTutorialTest, TheSecondBattleEndsWithGuideEntry35) {
    GameLayer* layer = open(10);
    ASSERT_NE(layer, nullptr);
    setMoney(layer, 2000);
    layer->newGameHelp(5);
    const Step steps[] = {
        {51, 1, kTowerGiantHammer, 601, 602, 52, 61, 611, 20, -140},
        {61, 0, kTowerTrebuchet, 611, 612, 62, 63, 621, 20, -140},
        {63, 2, kTowerTrebuchet, 621, 622, 64, 65, 631, 20, 140},
        {65, 7, kTowerArrow, 631, 632, 66, 67, 0, 20, -140},
    };
    for (const Step& step : steps) {
        play(layer, step);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(DDGameGuide::getIntance()->getEntryNumber(), 35);
    // A touch anywhere is taken again.
    tap(siteCentre(layer, 5));
    EXPECT_TRUE(TowerMenu::sharedService()->isVisible());
}

TEST_F(BattleTutorialTest, TheFourthBattleWaitsForOneUpgradeOfTheNewTower) {
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "upgraded twice before the check" : "upgraded once");
        fiveLevelTowerTables();
        GameLayer* layer = open(10);
        ASSERT_NE(layer, nullptr);
        setMoney(layer, 2000);
        layer->newGameHelp(10);
        play(layer, {71, 0, kTowerArrow, 701, 702, 72, 73, 703, 20, -100});
        if (HasFatalFailure()) return;
        EXPECT_EQ(layer->getTutorialLabel()->getString(), "点击选择防御塔");

        const engine::Point site = siteCentre(layer, 0);
        tap(site);
        EXPECT_FALSE(hudHas(703));
        EXPECT_TRUE(layer->isUpgradeRingOpen());
        EXPECT_EQ(layer->getTutorialStep(), 74);
        EXPECT_TRUE(hudHas(GameLayer::kUpgradeHintMaskTag));
        const engine::Point button = site + engine::Point(0, 60);
        EXPECT_EQ(layer->getTapRect(), hole(button));
        EXPECT_EQ(layer->getTutorialLabel()->getString(), "主公，您可以升级这个箭塔到二级，让它拥有更大的攻击能力。");
        EXPECT_EQ(layer->getTutorialLabel()->getPosition(), button + engine::Point(-140, 0));
        frames(20);
        tap(button);
        Tower* tower = layer->towerOnSite(0);
        ASSERT_NE(tower, nullptr);
        EXPECT_EQ(tower->getTowerLevel(), kTowerLevel2);
        EXPECT_FALSE(layer->isTapLocked());
        if (twice) {
            TowerMenuEdit* ring = TowerMenuEdit::sharedService();
            ring->MenuEditToTower(tower);
            ring->upgradeTower(ring->getButton(TowerMenuEdit::kUpgradeTag));
            EXPECT_EQ(layer->getUpgrades(), 2);
        }
        frames(20);
        EXPECT_EQ(layer->getTutorialStep(), twice ? 74 : 75);
        EXPECT_EQ(hudHas(GameLayer::kUpgradeHintMaskTag), twice);
        EXPECT_EQ(DDGameGuide::getIntance()->getEntryNumber() == 41, !twice);
        TearDown();
        SetUp();
        server->clearRequests();
    }
}

}  // namespace
}  // namespace battletest
