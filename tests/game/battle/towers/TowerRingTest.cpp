/*
 * Checks the ring that builds towers and the ring that upgrades and sells them: which buttons
 * show, lock or carry a cover, what prices they print, and what a press does to the money, the
 * site and the counters. A test sets level caps and money, opens a ring on a site or a tower,
 * reads its buttons and then calls the press handlers directly instead of sending touches. Both
 * rings are shared objects that keep their state between uses. The case loops therefore reset the
 * game first and open the ring after the tower and money are in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/support/LogCapture.h"

namespace battletest {
namespace {

// The build and upgrade rings over the fixture battle with five-level tower
// tables: arrow prices 100, 120, 150, 200, 220, upgrades 150, 180, 210.
class TowerRingTest : public BattleFixture {
protected:
    // The frames and the five-level tables go in before the battle opens, so the layer, its towers
    // and the rings find them from the start.
    void SetUp() override {
        BattleFixture::SetUp();
        addInputFrames();
        fiveLevelTowerTables();
        layer = openLoadedBattle();
        ASSERT_NE(layer, nullptr);
        ASSERT_GE(layer->getBuildSites().size(), 3u);
    }

    // A tower of `kind` built on site 0 and raised to `level`.
    Tower* towerAt(_TowerType kind, int level) {
        // Plenty of money, so that building cannot fail for lack of it; tests set the amount they
        // need afterwards.
        setMoney(layer, 10000);
        layer->addTower(siteCentre(layer, 0), kind);
        Tower* tower = layer->towerOnSite(0);
        if (!tower) return nullptr;
        bool raised = true;
        // Raising calls the tower directly and goes past the ring, so it is not counted by the
        // layer: a case that starts at level 3 still expects one upgrade after one press. As in
        // the game, level 5 follows level 3 without passing 4.
        if (level >= 2) raised = raised && tower->upgrade(kTowerLevel2);
        if (level >= 3) raised = raised && tower->upgrade(kTowerLevel3);
        if (level >= 4) raised = raised && tower->upgrade(static_cast<_TowerLevel>(level));
        // A non-fatal check, because the fatal assertions of the test library cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(raised) << level;
        return tower;
    }

    // The cap is the highest level a kind may reach, held in one setup field per kind. Cap 3 locks
    // both branches, 4 opens the first alone, and 5 or more opens both; 0 locks a kind in the
    // build ring if it can be locked.
    static void setCap(_TowerType kind, long long cap) {
        game_data& setup = DataModel::getModel()->battleSetup;
        switch (kind) {
        case kTowerArrow: setup.ATM = cap; break;
        case kTowerPoison: setup.PTM = cap; break;
        case kTowerTrebuchet: setup.TTM = cap; break;
        case kTowerGiantHammer: setup.HTM = cap; break;
        }
    }

    GameLayer* layer = nullptr;
};

TEST_F(TowerRingTest, UpgradeRingButtonsByLevelAndCap) {
    struct Case {
        _TowerType kind;
        int level;
        long long cap;
        bool upgradeShown, branchesShown;
        const char* upgrade;
        const char* branch4;
        const char* branch5;
        bool upgradeOn, branch4On, branch5On;
    };
    const Case cases[] = {
        {kTowerArrow, 1, 3, true, false, "Update_UI", "ArrowUI_4", "ArrowUI_4", true, true, true},
        {kTowerArrow, 2, 3, true, false, "Update_UI", "ArrowUI_4", "ArrowUI_4", true, true, true},
        {kTowerArrow, 2, 2, true, false, "unlock_n", "ArrowUI_4", "ArrowUI_4", false, true, true},
        {kTowerArrow, 3, 3, false, true, "unlock_n", "unlock_n", "unlock_n", false, false, false},
        {kTowerArrow, 3, 4, false, true, "Update_UI", "ArrowUI_4", "unlock_n", true, true, false},
        {kTowerArrow, 3, 5, false, true, "Update_UI", "ArrowUI_4", "ArrowUI_5", true, true, true},
        {kTowerArrow, 3, 9, false, true, "Update_UI", "ArrowUI_4", "ArrowUI_5", true, true, true},
        {kTowerPoison, 3, 5, false, true, "Update_UI", "PoisonUI_4", "PoisonUI_5", true, true, true},
        {kTowerGiantHammer, 3, 4, false, true, "Update_UI", "HammerUI_4", "unlock_n", true, true, false},
        {kTowerArrow, 4, 5, false, false, "Update_UI", "ArrowUI_4", "ArrowUI_4", true, true, true},
        {kTowerArrow, 5, 5, false, false, "unlock_n", "ArrowUI_4", "ArrowUI_4", false, true, true},
    };
    // Up to level 2 the plain upgrade button shows; at level 3 the two branch buttons replace it,
    // and from level 4 none of the three is shown. Pictures and enabled states are compared for
    // hidden buttons too, so the table also fixes what those hold.
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " level " + std::to_string(c.level) + " cap " +
                     std::to_string(c.cap));
        // Empties site 0 for the next tower, which towerAt builds there in every case.
        layer->resetGame();
        setCap(c.kind, c.cap);
        Tower* tower = towerAt(c.kind, c.level);
        ASSERT_NE(tower, nullptr);
        TowerMenuEdit* ring = TowerMenuEdit::sharedService();
        ring->MenuEditToTower(tower);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_EQ(ring->getButtonMenu(TowerMenuEdit::kUpgradeTag)->isVisible(), c.upgradeShown);
        EXPECT_EQ(ring->getButtonMenu(TowerMenuEdit::kBranch4Tag)->isVisible(), c.branchesShown);
        EXPECT_EQ(ring->getButtonMenu(TowerMenuEdit::kBranch5Tag)->isVisible(), c.branchesShown);
        EXPECT_TRUE(ring->getButtonMenu(TowerMenuEdit::kSellTag)->isVisible());
        EXPECT_EQ(ring->getPictureName(TowerMenuEdit::kUpgradeTag), c.upgrade);
        EXPECT_EQ(ring->getPictureName(TowerMenuEdit::kBranch4Tag), c.branch4);
        EXPECT_EQ(ring->getPictureName(TowerMenuEdit::kBranch5Tag), c.branch5);
        const bool on[] = {c.upgradeOn, c.branch4On, c.branch5On};
        const int tags[] = {TowerMenuEdit::kUpgradeTag, TowerMenuEdit::kBranch4Tag, TowerMenuEdit::kBranch5Tag};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ring->getButton(tags[i])->isEnabled(), on[i]) << tags[i];
            // Every upgrade label shows the next price, and only on a button that can be pressed.
            EXPECT_EQ(ring->getPriceLabel(tags[i])->getString(), std::to_string(tower->getUpgradePrice()));
            EXPECT_EQ(ring->getPriceLabel(tags[i])->isVisible(), on[i]) << tags[i];
        }
        // The refund is 60 percent of the price in the current level's record, cut to a whole
        // number: a level-1 arrow tower at 100 gives 60. What earlier levels cost does not count.
        EXPECT_EQ(ring->getPriceLabel(TowerMenuEdit::kSellTag)->getString(),
                  std::to_string(static_cast<int>(tower->getPrice() * 0.6)));
    }
}

TEST_F(TowerRingTest, UpgradeCoversShowWhenTheMoneyIsOneBelowTheUpgradePrice) {
    // Set once before the loop, so the cap has to outlast the resets inside it, or the level-3
    // branch buttons would be locked.
    setCap(kTowerArrow, 5);
    for (int level : {1, 3}) {
        for (int below : {0, 1}) {
            SCOPED_TRACE("level " + std::to_string(level) + " below " + std::to_string(below));
            layer->resetGame();
            Tower* tower = towerAt(kTowerArrow, level);
            ASSERT_NE(tower, nullptr);
            setMoney(layer, tower->getUpgradePrice() - below);
            TowerMenuEdit* ring = TowerMenuEdit::sharedService();
            ring->MenuEditToTower(tower);
            // Money equal to the price shows no cover, one less does. The cover appears on the
            // button in use at that level: the plain upgrade below level 3, both branches at level
            // 3.
            EXPECT_EQ(ring->getCover(TowerMenuEdit::kUpgradeTag)->isVisible(), level < 3 && below == 1);
            EXPECT_EQ(ring->getCover(TowerMenuEdit::kBranch4Tag)->isVisible(), level == 3 && below == 1);
            EXPECT_EQ(ring->getCover(TowerMenuEdit::kBranch5Tag)->isVisible(), level == 3 && below == 1);
            // The covers only explain: the buttons stay pressable.
            const int tag = level < 3 ? TowerMenuEdit::kUpgradeTag : TowerMenuEdit::kBranch4Tag;
            EXPECT_TRUE(ring->getButton(tag)->isEnabled());
            // Money that changes while the ring is open redraws it.
            setMoney(layer, tower->getUpgradePrice() - 1 + below);
            EXPECT_EQ(ring->getCover(tag)->isVisible(), below == 0);
        }
    }
}

TEST_F(TowerRingTest, UpgradesBranchesAndSalesPayAndCount) {
    setCap(kTowerArrow, 5);
    struct Case {
        int level;
        int tag;
        int below;  // money below the upgrade price
        int levelAfter;
        int upgrades, branches;
    };
    const Case cases[] = {
        {1, TowerMenuEdit::kUpgradeTag, 0, 2, 1, 0}, {1, TowerMenuEdit::kUpgradeTag, 1, 1, 0, 0},
        {2, TowerMenuEdit::kUpgradeTag, 0, 3, 1, 0}, {3, TowerMenuEdit::kBranch4Tag, 0, 4, 1, 1},
        {3, TowerMenuEdit::kBranch5Tag, 0, 5, 1, 1}, {3, TowerMenuEdit::kBranch5Tag, 1, 3, 0, 0},
        {4, TowerMenuEdit::kUpgradeTag, 0, 4, 0, 0},
    };
    // A branch counts both as an upgrade and as a branch. At level 4 the plain upgrade has nowhere
    // to go, so even with enough money the level, the money and the counters stay as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " tag " + std::to_string(c.tag) + " below " +
                     std::to_string(c.below));
        layer->resetGame();
        Tower* tower = towerAt(kTowerArrow, c.level);
        ASSERT_NE(tower, nullptr);
        // Read before the press, because a successful upgrade moves the tower to a record with
        // another upgrade price.
        const int cost = tower->getUpgradePrice();
        setMoney(layer, cost - c.below);
        TowerMenuEdit* ring = TowerMenuEdit::sharedService();
        ring->MenuEditToTower(tower);
        // The handler learns which upgrade is meant from the button it is given, so the tag of the
        // case picks the path.
        ring->upgradeTower(ring->getButton(c.tag));
        EXPECT_EQ(static_cast<int>(tower->getTowerLevel()), c.levelAfter);
        EXPECT_EQ(layer->getBattleData().money, c.upgrades ? 0 : cost - c.below);
        EXPECT_EQ(layer->getUpgrades(), c.upgrades);
        EXPECT_EQ(layer->getBranches(), c.branches);
        // The ring closes after a press whether or not the upgrade was bought.
        EXPECT_FALSE(ring->isVisible());
    }

    // A level-3 arrow tower (record price 150) refunds 90; its site is empty again.
    layer->resetGame();
    Tower* tower = towerAt(kTowerArrow, 3);
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(tower->getPrice(), 150);
    setMoney(layer, 7);
    TowerMenuEdit* ring = TowerMenuEdit::sharedService();
    ring->MenuEditToTower(tower);
    EXPECT_EQ(ring->getPriceLabel(TowerMenuEdit::kSellTag)->getString(), "90");
    ring->sellTower();
    // The refund is added to what the player has: 7 + 90 = 97.
    EXPECT_EQ(layer->getBattleData().money, 97);
    EXPECT_EQ(layer->towerOnSite(0), nullptr);
    EXPECT_TRUE(DataModel::getModel()->towers.empty());
    EXPECT_EQ(layer->getBuildSites()[0]->getDisplayFrameName(), "Building1.png");
    // The sale removes the tower, so the ring must drop its pointer to it along with closing.
    EXPECT_EQ(ring->getTower(), nullptr);
    EXPECT_FALSE(ring->isVisible());
}

TEST_F(TowerRingTest, AnUpgradeWithoutTheNextRecordChargesNothing) {
    // Arrows capped at 5, but the server sent no level-2 record.
    setCap(kTowerArrow, 5);
    Tower* tower = towerAt(kTowerArrow, 1);
    ASSERT_NE(tower, nullptr);
    // Shortened only after the tower is built, so it still gets its level-1 record and just the
    // step to level 2 lacks one.
    DataModel::getModel()->towerTables.ArrowTower.resize(1);
    setMoney(layer, 1000);
    TowerMenuEdit* ring = TowerMenuEdit::sharedService();
    ring->MenuEditToTower(tower);
    ring->upgradeTower(ring->getButton(TowerMenuEdit::kUpgradeTag));
    EXPECT_EQ(tower->getTowerLevel(), kTowerLevel1);
    // Cap and money both allow the upgrade, so the missing record alone stops it. The price may be
    // taken only when the tower has really been raised.
    EXPECT_EQ(layer->getBattleData().money, 1000);
    EXPECT_EQ(layer->getUpgrades(), 0);
}

TEST_F(TowerRingTest, TheRangeCircleHasTheTowersRangeAsItsRadius) {
    Tower* tower = towerAt(kTowerArrow, 1);
    ASSERT_NE(tower, nullptr);
    tower->setRange(160);
    TowerMenuEdit* ring = TowerMenuEdit::sharedService();
    ring->MenuEditToTower(tower);
    // The ring scales up while it opens, so the radius is right only once that has finished.
    frames(30);  // grown to full size
    const engine::Sprite* circle = ring->getRangeCircle();
    // The circle sits inside the ring, so both scales multiply. Half of the scaled width is the
    // radius, which must equal the range of 160.
    EXPECT_FLOAT_EQ(circle->getContentSize().width * circle->getScale() * ring->getScale() / 2.0f, 160.0f);
    EXPECT_EQ(ring->getPosition(), tower->getPosition());
}

TEST_F(TowerRingTest, ARangePictureWithoutWidthGivesNoCircleAndDividesNothing) {
    Tower* tower = towerAt(kTowerArrow, 1);
    ASSERT_NE(tower, nullptr);
    // The shared ring has to go first, so that the next sharedService call builds a new one after
    // the picture has left the cache.
    TowerMenuEdit::onDelete();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("GongJiRange.png");
    TowerMenuEdit* ring = TowerMenuEdit::sharedService();
    // The unit scale is worked out from the picture's width. With no width it must be 0, and the
    // circle then has scale 0 instead of an infinite one.
    EXPECT_EQ(ring->getUnitScale(), 0.0);
    ring->MenuEditToTower(tower);
    EXPECT_EQ(ring->getRangeCircle()->getScale(), 0.0f);
    EXPECT_TRUE(ring->isVisible());
}

TEST_F(TowerRingTest, BuildRingLocksCoversAndPricesByKind) {
    struct Case {
        const char* what;
        long long cap;  // of the kind
        int below;      // money below its level-1 price
        bool locked, covered, built;
    };
    const Case cases[] = {
        {"money equal to the price", 1, 0, false, false, true},
        {"money one below", 1, 1, false, true, false},
        {"capped at 0", 0, -1000, true, true, false},
    };
    const _TowerType kinds[] = {kTowerArrow, kTowerPoison, kTowerTrebuchet, kTowerGiantHammer};
    // In the same order as kinds, since index k picks from both arrays.
    const int prices[] = {100, 140, 180, 220};
    for (const Case& c : cases) {
        for (size_t k = 0; k < 4; ++k) {
            const _TowerType kind = kinds[k];
            SCOPED_TRACE(std::string(c.what) + ", kind " + std::to_string(kind));
            layer->resetGame();
            // Gives all kinds the same open cap first, so that the kind under test is the one
            // exception.
            for (_TowerType other : kinds) setCap(other, 3);
            setCap(kind, c.cap);
            // Arrows and poison never lock.
            const bool lockable = kind == kTowerTrebuchet || kind == kTowerGiantHammer;
            const bool locked = c.locked && lockable;
            // In the capped row, below is -1000, so an arrow tower is tried with 1100. Money
            // cannot be what stops a purchase there, which leaves the lock as the only reason.
            setMoney(layer, prices[k] - c.below);
            TowerMenu* ring = TowerMenu::sharedService();
            ring->show(siteCentre(layer, 0));
            EXPECT_EQ(ring->getPriceLabel(kind)->getString(), std::to_string(prices[k]));
            EXPECT_EQ(ring->getLock(kind)->isVisible(), locked);
            EXPECT_EQ(ring->getButton(kind)->isEnabled(), !locked);
            // Too little money covers any kind. In the capped row the cover comes from the lock,
            // so arrows and poison stay uncovered.
            EXPECT_EQ(ring->getCover(kind)->isVisible(), c.covered && (lockable || !c.locked));
            // The handlers are called even when the button is disabled or covered, so they must
            // refuse the purchase themselves.
            switch (kind) {
            case kTowerArrow: ring->buildArrowTower(nullptr); break;
            case kTowerPoison: ring->buildPoisonTower(nullptr); break;
            case kTowerTrebuchet: ring->buildTrebuchetTower(nullptr); break;
            case kTowerGiantHammer: ring->buildGiantHammerTower(nullptr); break;
            }
            // Arrow and poison towers are built even at cap 0, because that cap does not lock
            // them.
            const bool built = c.built || (c.locked && !lockable);
            Tower* tower = layer->towerOnSite(0);
            EXPECT_EQ(tower != nullptr, built);
            // Nothing was built, as the case expects, so there is no tower for the remaining
            // checks.
            if (!tower) continue;
            EXPECT_EQ(tower->getTowerType(), kind);
            // Works out as minus below: 0 left when the money matched the price, and 1000 for
            // arrows and poison in the capped row.
            EXPECT_EQ(layer->getBattleData().money, prices[k] - c.below - prices[k]);
            EXPECT_EQ(layer->getBuildSites()[0]->getDisplayFrameName(), "Building2.png");
            EXPECT_EQ(tower->getPosition(), siteCentre(layer, 0));
            EXPECT_FALSE(ring->isVisible());
        }
    }
}

TEST_F(TowerRingTest, AKindWithoutALevelOneRecordIsNotOffered) {
    // The tables hold arrows but no trebuchets.
    DataModel::getModel()->towerTables.TrebuchetTower.clear();
    // More than enough for a trebuchet, so the cover and the disabled button can only come from
    // the missing record.
    setMoney(layer, 10000);
    TowerMenu* ring = TowerMenu::sharedService();
    ring->show(siteCentre(layer, 0));
    EXPECT_FALSE(ring->getButton(kTowerTrebuchet)->isEnabled());
    EXPECT_TRUE(ring->getCover(kTowerTrebuchet)->isVisible());
    EXPECT_TRUE(ring->getButton(kTowerArrow)->isEnabled());
    // A direct call must also refuse: no tower appears and no money is taken.
    ring->buildTrebuchetTower(nullptr);
    EXPECT_EQ(layer->towerOnSite(0), nullptr);
    EXPECT_EQ(layer->getBattleData().money, 10000);
}

TEST_F(TowerRingTest, RingsHeldElsewhereOutliveTheBattlesReleaseAndTheUpgradeRingDropsAResetTower) {
    Tower* tower = towerAt(kTowerArrow, 1);
    ASSERT_NE(tower, nullptr);
    TowerMenuEdit* ring = TowerMenuEdit::sharedService();
    ring->MenuEditToTower(tower);
    ASSERT_EQ(ring->getTower(), tower);
    // A reset takes the tower away: the ring lets go and its buttons do nothing.
    layer->resetGame();
    // The reset destroys the battle's towers, and a pointer kept by the ring would outlive the one
    // it was opened on.
    EXPECT_EQ(ring->getTower(), nullptr);
    setMoney(layer, 5000);
    // With no tower held, both handlers have to return without a charge or a refund.
    ring->upgradeTower(ring->getButton(TowerMenuEdit::kUpgradeTag));
    ring->sellTower();
    EXPECT_EQ(layer->getBattleData().money, 5000);

    testsupport::LogCapture logs;
    // These second references keep both rings alive through onDelete, which gives up the shared
    // one.
    engine::RefPtr<TowerMenu> build(TowerMenu::sharedService());
    engine::RefPtr<TowerMenuEdit> upgrade(ring);
    TowerMenu::onDelete();
    TowerMenuEdit::onDelete();
    EXPECT_FALSE(logs.contains("delete TowerMenu"));
    // Letting go of the shared ring also takes it off its parent, even while someone else still
    // holds it.
    EXPECT_EQ(build->getParent(), nullptr);
    // Unlike sharedService, current does not create a ring, so it can show that none is
    // registered.
    EXPECT_EQ(TowerMenu::current(), nullptr);
    // The last references go here, and only now may the log report the rings as deleted.
    build.reset();
    upgrade.reset();
    EXPECT_TRUE(logs.contains("delete TowerMenu"));
    EXPECT_TRUE(logs.contains("delete TowerMenuEdit"));
}

TEST_F(TowerRingTest, OnAWindow320PixelsHighButtonsAreHalvedAndTheirPricesKeepTheirSize) {
    setMoney(layer, 1000);
    layer->addTower(siteCentre(layer, 1), kTowerArrow);
    ASSERT_NE(layer->towerOnSite(1), nullptr);
    // Taken before the window changes, as the normal size that the second tower is compared with.
    const float normalScale = layer->towerOnSite(1)->getScale();

    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(480, 320));
    director->setContentScaleFactor(0.5f);
    ASSERT_EQ(director->getWinSizeInPixels().height, 320.0f);
    // The existing rings were built for the larger window. Dropping them makes the sharedService
    // calls below build new ones at the small size.
    TowerMenu::onDelete();
    TowerMenuEdit::onDelete();
    layer->addTower(siteCentre(layer, 0), kTowerArrow);
    Tower* tower = layer->towerOnSite(0);
    ASSERT_NE(tower, nullptr);
    EXPECT_FLOAT_EQ(tower->getScale(), normalScale * 0.5f);

    TowerMenu* build = TowerMenu::sharedService();
    TowerMenuEdit* upgrade = TowerMenuEdit::sharedService();
    // The two lists are filled in step, so index i gives a button and the price label that belongs
    // to it.
    std::vector<engine::LabelTTF*> labels;
    std::vector<engine::MenuItemSprite*> buttons;
    for (_TowerType kind : {kTowerArrow, kTowerPoison, kTowerTrebuchet, kTowerGiantHammer}) {
        buttons.push_back(build->getButton(kind));
        labels.push_back(build->getPriceLabel(kind));
    }
    // Offsets stay in the design frame.
    EXPECT_EQ(build->getButton(kTowerGiantHammer)->getPosition(), engine::Point(60, -60));
    for (int tag : {TowerMenuEdit::kUpgradeTag, TowerMenuEdit::kSellTag, TowerMenuEdit::kBranch4Tag,
                    TowerMenuEdit::kBranch5Tag}) {
        buttons.push_back(upgrade->getButton(tag));
        labels.push_back(upgrade->getPriceLabel(tag));
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(buttons[i], nullptr);
        EXPECT_FLOAT_EQ(buttons[i]->getScale(), 0.5f);
        // The label is inside its button, so 0.5 x 2.0 = 1 keeps the price at its normal size
        // while the button shrinks to half.
        EXPECT_FLOAT_EQ(labels[i]->getScale(), 2.0f);
        EXPECT_EQ(labels[i]->getPosition(), engine::Point(64, 20));
    }
    EXPECT_FLOAT_EQ(upgrade->getRangeCircle()->getScale(), 0.5f);
}

}  // namespace
}  // namespace battletest
