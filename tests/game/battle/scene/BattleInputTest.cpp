/*
 * Sends touches to a loaded battle and checks who takes them: the hero, an enemy, the skill icons,
 * a build site, a tower or the zoom. SetUp() opens the battle and keeps it in layer, and the
 * helpers turn single touch events into drags and pinches. Results are read from game state, such
 * as the hero's state, the count of road signs, the visible ring, the money and the layer's scale.
 * Zooming takes time, so tests run 70 frames after a pinch or drag before they read the scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Touch.h"
#include "engine/nodes/Sprite.h"
#include "game/battle/hero/HeroTD.h"
#include "tests/game/battle/BattleFixture.h"

namespace battletest {
namespace {

// Touches on the fixture battle (map_1_1: road everywhere, three build sites),
// before the start button unless a test starts the waves.
class BattleInputTest : public BattleFixture {
protected:
    // A fatal failure in here makes gtest skip the test body, so the tests use layer and its hero
    // without checking them again.
    void SetUp() override {
        BattleFixture::SetUp();
        addInputFrames();
        layer = openLoadedBattle();
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getHero(), nullptr);
        HeroTD::resetMoveOrders();
    }

    // Signs are recognised by their z-order alone, so another direct child at kRoadSignZ would be
    // counted too. Most callers compare with an earlier count instead of expecting a fixed number.
    int roadSigns() const {
        int count = 0;
        for (engine::Node* child : layer->getChildren())
            if (child->getZOrder() == GameLayer::kRoadSignZ) ++count;
        return count;
    }

    // Two fingers that begin `from` apart and end `to` apart about the window's
    // middle, in one event each, as a device reports a pinch.
    void pinch(float from, float to) {
        const auto at = [](float x) { return engine::Point(x, 320.0f); };
        const auto finger = [&at](int id, float x) {
            // The RefPtr takes its reference before release() gives up the one from new, so the
            // touch stays alive and the returned handle owns it.
            engine::Touch* made = new engine::Touch(id, at(x), at(x));
            engine::RefPtr<engine::Touch> held(made);
            made->release();
            return held;
        };
        // Each finger stands half the distance from x 480: pinch(100, 200) starts at 430 and 530
        // and ends at 380 and 580.
        engine::RefPtr<engine::Touch> a = finger(1, 480.0f - from / 2);
        engine::RefPtr<engine::Touch> b = finger(2, 480.0f + from / 2);
        layer->ccTouchesBegan({a.get(), b.get()});
        // Both touches get their new place before the single move event, so the layer never sees
        // one finger moved and the other not.
        a->moveTo(at(480.0f - to / 2), at(480.0f - to / 2));
        b->moveTo(at(480.0f + to / 2), at(480.0f + to / 2));
        layer->ccTouchesMoved({a.get(), b.get()});
        // The lifts are two events, so for a moment one finger is still down; that must not count
        // as a drag or a tap.
        layer->ccTouchesEnded({a.get()});
        layer->ccTouchesEnded({b.get()});
    }

    // A one-finger drag by `delta` from `from`, lifted at its end.
    void drag(const engine::Point& from, const engine::Point& delta) {
        // A delta of zero still sends a move event, at the spot where the finger went down.
        touchDown(0, from);
        touchMove(0, from + delta);
        touchUp(0, from + delta);
    }

    // Set by SetUp() for each test. It is a plain pointer that holds no reference, so it is good
    // only while the battle exists.
    GameLayer* layer = nullptr;
};

TEST_F(BattleInputTest, AShortTapWalksTheHeroAndAnyTapLeavesARoadSign) {
    struct Case {
        float distance;
        bool walks;
    };
    // The limit for a tap is 30 and lies outside it: 29.9 still walks the hero, exactly 30 does
    // not. The road sign appears in both cases.
    for (const Case& c : {Case{0.0f, true}, Case{29.0f, true}, Case{29.9f, true}, Case{30.0f, false}}) {
        SCOPED_TRACE(c.distance);
        HeroTD::resetMoveOrders();
        HeroTD* hero = layer->getHero();
        // Back to idle, so that a walking state can only come from this pass and not from the one
        // before.
        hero->setHeroState(kHeroIdle);
        const int signs = roadSigns();
        drag(engine::Point(560.0f, 250.0f), engine::Point(0.0f, -c.distance));
        EXPECT_EQ(hero->getHeroState() == kHeroWalking, c.walks);
        EXPECT_EQ(roadSigns(), signs + 1);
    }
    // The sign plays its animation once and goes.
    frames(120);
    EXPECT_EQ(roadSigns(), 0);
}

TEST_F(BattleInputTest, ATapOnAnEnemyLocksItWalksThereAndShowsNoSign) {
    layer->startGameButton(nullptr);
    // Waits up to 600 frames for the first enemy to get past x 100, so that there is a target to
    // tap.
    ASSERT_GT(framesUntil([] { return !enemies().empty() && enemies().front()->getPositionX() > 100.0f; }, 600), 0);
    Enemy* enemy = enemies().front();
    const int signs = roadSigns();
    tap(enemy->getPosition());
    EXPECT_TRUE(enemy->getStateLocking());
    EXPECT_EQ(layer->getHero()->getHeroState(), kHeroFighting);
    EXPECT_EQ(roadSigns(), signs);
}

TEST_F(BattleInputTest, ATouchOnAReadySkillAndTheTapThatAimsItBelongToTheHud) {
    GameHUD* battleHud = DataModel::getModel()->getHUD();
    ASSERT_NE(battleHud, nullptr);
    const engine::Point icon(916, 320);
    // A precondition: if the skill were not ready at this point, the tap would be an ordinary one
    // on the road.
    ASSERT_TRUE(battleHud->isTouchToSkill(icon));
    const int signs = roadSigns();
    tap(icon);
    EXPECT_EQ(battleHud->getSelectedSkillTag(), GameHUD::kFirstIconTag);
    // The lift only confirms the choice; the next tap on the road casts it.
    HeroTD::resetMoveOrders();
    // Idle before the aiming tap, so the check below shows that this tap gave the hero no order to
    // walk.
    layer->getHero()->setHeroState(kHeroIdle);
    tap(engine::Point(300, 300));
    EXPECT_EQ(layer->getSkillsUsed(), 1);
    EXPECT_EQ(battleHud->getSelectedSkillTag(), 0);
    EXPECT_NE(layer->getHero()->getHeroState(), kHeroWalking);
    EXPECT_EQ(roadSigns(), signs);
}

TEST_F(BattleInputTest, PanningStaysWithinTheZoomedBattlefield) {
    // At normal size the layer never moves.
    touchDown(0, engine::Point(480, 320));
    touchMove(0, engine::Point(500, 330));
    EXPECT_EQ(layer->getPosition(), engine::Point(0, 0));
    touchUp(0, engine::Point(500, 330));

    pinch(100.0f, 200.0f);
    frames(70);
    ASSERT_FLOAT_EQ(layer->getScale(), GameLayer::kZoomedScale);
    // 1.3 on the 960 x 640 frame: x within -144 and 144, y within -96 and 96.
    struct Case {
        engine::Point delta;
        bool moves;
    };
    // The limits are half of what the zoom adds: 960 * 0.3 / 2 = 144 and 640 * 0.3 / 2 = 96. The
    // last case is within the limit in x but not in y, and is refused as a whole.
    const Case cases[] = {{{143.5f, 0}, true}, {{144.5f, 0}, false}, {{-143.5f, 0}, true}, {{-144.5f, 0}, false},
                          {{0, 95.5f}, true},  {{0, 96.5f}, false},  {{0, -95.5f}, true},  {{0, -96.5f}, false},
                          {{100, 90}, true},   {{100, 97}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delta.x) + "," + std::to_string(c.delta.y));
        // Starting from the origin makes the wanted layer position equal to the delta, which is
        // also what boundLayerPos() is asked about.
        layer->setPosition(engine::Point(0, 0));
        touchDown(0, engine::Point(480, 320));
        touchMove(0, engine::Point(480, 320) + c.delta);
        // A move beyond the limit is dropped, not cut down to the edge, so the layer stays where
        // it was.
        EXPECT_EQ(layer->getPosition(), c.moves ? c.delta : engine::Point(0, 0));
        EXPECT_EQ(layer->boundLayerPos(c.delta), c.moves);
        touchUp(0, engine::Point(480, 320) + c.delta);
        // The drag ends the zoom: back to (0, 0) at once.
        EXPECT_EQ(layer->getPosition(), engine::Point(0, 0));
        frames(70);
        EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
        // The lift has ended the zoom, so the next case needs a new one; this also runs after the
        // last case.
        pinch(100.0f, 200.0f);
        frames(70);
    }
}

TEST_F(BattleInputTest, SpreadingZoomsInAndADragZoomsOut) {
    struct Step {
        const char* what;
        float from, to;  // a pinch, or a one-finger drag when both are 0
        float scale;
    };
    // The steps build on each other: each starts at the scale the one before left. Spreading from
    // 50 to 51 already gives the full 1.3, so the direction decides and not the amount, and an
    // unchanged distance leaves the scale alone.
    const Step steps[] = {
        {"spread", 100, 220, 1.3f}, {"tap after the spread", -1, -1, 1.3f},
        {"drag", 0, 0, 1.0f},       {"tap after the drag", -1, -1, 1.0f},
        {"spread", 50, 51, 1.3f},   {"pinch", 200, 100, 1.0f},
        {"spread", 150, 300, 1.3f}, {"fingers kept apart", 300, 300, 1.3f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A negative distance marks a plain tap, which must leave the scale as it is.
        if (step.from < 0) {
            tap(engine::Point(700, 100));
        } else if (step.from == 0) {
            drag(engine::Point(700, 100), engine::Point(40, 0));
        } else {
            pinch(step.from, step.to);
        }
        frames(70);
        EXPECT_FLOAT_EQ(layer->getScale(), step.scale);
        EXPECT_EQ(layer->getPosition(), engine::Point(0, 0));
    }
}

TEST_F(BattleInputTest, ATapOnASiteOpensTheBuildRingOverItAtEveryZoom) {
    for (float zoom : {1.0f, GameLayer::kZoomedScale}) {
        SCOPED_TRACE(zoom);
        // Site 1 gets a tower in each pass, so the second pass needs an emptied battlefield; the
        // money is set after the reset for the price check.
        layer->resetGame();
        setMoney(layer, 1000);
        if (zoom > 1.0f) {
            pinch(100.0f, 200.0f);
            frames(70);
        }
        ASSERT_FLOAT_EQ(layer->getScale(), zoom);
        const engine::Point site = siteCentre(layer, 1);
        // Taps are given in window coordinates and sites in layer coordinates. The two differ once
        // the layer is zoomed, so the point must be converted.
        const engine::Point onScreen = layer->convertToWorldSpace(site);
        tap(onScreen);
        TowerMenu* ring = TowerMenu::sharedService();
        ASSERT_TRUE(ring->isVisible());
        // The ring is placed in layer coordinates, so this holds at both zooms without a
        // conversion.
        EXPECT_EQ(ring->getPosition(), site);
        // Lets the ring finish opening before one of its buttons is tapped.
        frames(20);
        // The ring's poison button, where the player sees it.
        const engine::Point button = layer->convertToWorldSpace(site + TowerMenu::buttonOffset(kTowerPoison));
        tap(button);
        Tower* tower = layer->towerOnSite(1);
        ASSERT_NE(tower, nullptr);
        EXPECT_EQ(tower->getTowerType(), kTowerPoison);
        EXPECT_EQ(tower->getPosition(), site);
        EXPECT_EQ(layer->getBattleData().money, 1000 - 140);
    }
}

TEST_F(BattleInputTest, TowersOpenTheUpgradeRingAndOtherTapsCloseTheRings) {
    setMoney(layer, 1000);
    // Built directly and not through the ring, so both rings are still untouched when the first
    // tap comes.
    layer->addTower(siteCentre(layer, 0), kTowerArrow);
    Tower* tower = layer->towerOnSite(0);
    ASSERT_NE(tower, nullptr);
    TowerMenuEdit* upgradeRing = TowerMenuEdit::sharedService();
    TowerMenu* buildRing = TowerMenu::sharedService();

    tap(tower->getPosition() + engine::Point(20, 20));  // off the site, on the tower
    EXPECT_TRUE(upgradeRing->isVisible());
    EXPECT_TRUE(layer->isUpgradeRingOpen());
    EXPECT_EQ(upgradeRing->getTower(), tower);
    EXPECT_FALSE(buildRing->isVisible());

    tap(engine::Point(560, 600));  // no site, no tower
    EXPECT_FALSE(upgradeRing->isVisible());
    EXPECT_FALSE(layer->isUpgradeRingOpen());

    tap(siteCentre(layer, 2));
    EXPECT_TRUE(buildRing->isVisible());
    tap(engine::Point(560, 600));
    EXPECT_FALSE(buildRing->isVisible());
}

TEST_F(BattleInputTest, AnOccupiedSiteOpensNoBuildRingAndTakesNoSecondTower) {
    setMoney(layer, 1000);
    // A giant hammer: its body has no picture here, so a tap on the site misses the tower.
    layer->addTower(siteCentre(layer, 0), kTowerGiantHammer);
    Tower* tower = layer->towerOnSite(0);
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(layer->getBattleData().money, 1000 - 220);
    // Three units off the centre still counts as the site. With a tower standing there, neither
    // ring may open.
    tap(siteCentre(layer, 0) + engine::Point(3, 3));
    EXPECT_FALSE(TowerMenu::sharedService()->isVisible());
    EXPECT_FALSE(layer->isUpgradeRingOpen());
    // The refused second tower must leave no trace: the same tower stands on the site, one tower
    // is listed and counted, and the money stays at 780.
    layer->addTower(siteCentre(layer, 0), kTowerArrow);
    EXPECT_EQ(layer->towerOnSite(0), tower);
    EXPECT_EQ(DataModel::getModel()->towers.size(), 1u);
    EXPECT_EQ(layer->getBattleData().money, 1000 - 220);
    EXPECT_EQ(layer->getTowersBuilt(), 1);
    // Off every site nothing is built or charged.
    layer->addTower(engine::Point(560, 600), kTowerArrow);
    EXPECT_EQ(DataModel::getModel()->towers.size(), 1u);
    EXPECT_EQ(layer->getBattleData().money, 1000 - 220);
}

}  // namespace
}  // namespace battletest
