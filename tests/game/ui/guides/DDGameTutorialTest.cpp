/*
 * Checks the tutorial singleton against real SQLite files and a running scene. A test writes a
 * delivered database into the asset folder, types an account, then asks for the instance, which
 * works on a copy named after that account in the writable folder. That order matters, because the
 * instance keeps the flags it read when it was made; destroyInstance followed by getIntance plays
 * a new run of the game. The later tests put the layer on screen and drive it with taps and
 * elapsed time, then read back tips, card and slides.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Layer.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/stores/TdFileUtil.h"
#include "game/ui/guides/CShowEnemyView.h"
#include "game/ui/guides/CShowTutorialView.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/widgets/GUIButton.h"
#include "tests/game/ui/guides/GuidesFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Point;
using guidestest::GuidesTest;

// The position is the step number minus one: step 4 stores to fiirstBuilding and step 7 to win.
// The spellings are the names of the database columns, so correcting one here would break the
// match with the tutorial's own queries.
const char* const kColumns[24] = {
    "firstTD",     "firstPK",     "gameExplain", "fiirstBuilding", "firstSkill",   "firstHeroSeting",
    "win",         "fail",        "towWin",      "clickJiangling", "heroUpgrade",  "selectItem",
    "itemUpgrade", "towTD",       "gemMune",     "HeroPK",         "HeroTraining", "HeroPowerUp",
    "LevelReward", "LoginReward", "ThirdTD",     "ThirdWin",       "FourthTD",     "FourthWin",
};

// Builds SQL for a progress table with the first `columns` names of kColumns, so the count must
// stay within 0 to 24. With withRow, one row of ones follows: progressTable(3, true) creates
// firstTD, firstPK and gameExplain and inserts (1, 1, 1).
std::string progressTable(int columns, bool withRow) {
    std::string names, values;
    for (int i = 0; i < columns; ++i) {
        names += std::string(i ? ", " : "") + kColumns[i] + " integer";
        values += i ? ", 1" : "1";
    }
    std::string sql = "create table progress(" + names + ");";
    if (withRow) sql += "insert into progress values(" + values + ");";
    return sql;
}

// Every enemy starts with isNew 1. IDs 1 to 5 carry full card texts, while 1000 and 1001 sit on
// either side of the highest ID that gets a tip.
const char* const kEnemies =
    "create table newEnemy(ID integer, isNew integer, name text, info text, speed text, armour text);"
    "insert into newEnemy values(1, 1, '步兵', '手持长矛的步兵', '速度: 慢', '护甲: 低');"
    "insert into newEnemy values(2, 1, '骑兵', '来去如风', '速度: 快', '护甲: 中');"
    "insert into newEnemy values(3, 1, '弓兵', '远处放箭', '速度: 中', '护甲: 低');"
    "insert into newEnemy values(4, 1, '刀盾兵', '举盾前进', '速度: 慢', '护甲: 高');"
    "insert into newEnemy values(5, 1, '战车', '冲撞城门', '速度: 中', '护甲: 高');"
    "insert into newEnemy values(1000, 1, '象兵', '', '', '');"
    "insert into newEnemy values(1001, 1, '吕布', '', '', '');";

class DDGameTutorialTest : public GuidesTest {
protected:
    // Has to run before the first getIntance of a test, since the account's copy is made from this
    // file.
    void deliver(const std::string& sql) { makeAssetDb(DDGameTutorial::kDeliveredDb, sql); }
    void deliverFull() { deliver(progressTable(24, true) + kEnemies); }

    // Goes through accountDbName, as a typed account need not be usable as a file name.
    std::string dbOf(const std::string& account) const { return m_writable + TdFileUtil::accountDbName(account); }
    // Gives an empty list when the enemy has no row, which tells "no row" apart from a stored
    // value.
    std::vector<std::string> isNew(const std::string& account, int id) const {
        return column(dbOf(account), "select isNew from newEnemy where ID = " + std::to_string(id));
    }
    // The tutorial layer on the battle's screen.
    DDGameTutorial* onScreen() {
        // The parent check lets a test call this repeatedly for one instance; after
        // destroyInstance the new instance has no parent and is added again.
        DDGameTutorial* tutorial = DDGameTutorial::getIntance();
        if (tutorial && !tutorial->getParent()) m_scene->addChild(tutorial, 50003);
        return tutorial;
    }
};

TEST_F(DDGameTutorialTest, FlagsAreReadFromAndStoredInTheAccountsOwnCopy) {
    // The PP build logs in through its channel and keeps no typed account.
    if (g_bPPVersion) GTEST_SKIP() << "no typed account in the PP build";
    deliverFull();
    typeAccount("lord");
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    ASSERT_NE(tutorial, nullptr);
    std::map<int, int> pending;
    for (int k = 1; k <= 24; ++k) pending[k] = 1;
    // Compares the whole map, so a missing step or an extra key fails as well as a wrong value.
    EXPECT_EQ(tutorial->m_mapTutorial, pending);
    EXPECT_TRUE(exists(m_writable + "lord.db"));

    // Every step writes its own column and no other.
    for (int k = 1; k <= 24; ++k) {
        tutorial->updateTutorialDB(k);
        for (int c = 0; c < 24; ++c) {
            const std::vector<std::string> v =
                column(dbOf("lord"), std::string("select ") + kColumns[c] + " from progress");
            ASSERT_EQ(v.size(), 1u);
            // The steps run in order without a reset, so the twos pile up from the left: after
            // step 4 the columns with c 0 to 3 read 2 and the other twenty still read 1.
            EXPECT_EQ(v[0], c < k ? "2" : "1") << "after step " << k << ", column " << kColumns[c];
        }
    }
    // Nothing for numbers outside the steps, and the delivered file is never written.
    tutorial->updateTutorialDB(0);
    tutorial->updateTutorialDB(25);
    EXPECT_EQ(column(m_assets + DDGameTutorial::kDeliveredDb, "select firstTD from progress"),
              std::vector<std::string>{"1"});

    // A new process reads them back; another account starts from the delivered flags.
    DDGameTutorial::destroyInstance();
    // Step 4 is fiirstBuilding, stored as 2 in the loop above. The old instance had to go first,
    // because a living one would answer from its own map.
    EXPECT_EQ(DDGameTutorial::getIntance()->m_mapTutorial.at(4), 2);
    DDGameTutorial::destroyInstance();
    typeAccount("other");
    EXPECT_EQ(DDGameTutorial::getIntance()->m_mapTutorial, pending);
    // The second login worked on other.db, so the first account's progress must still be there.
    EXPECT_EQ(column(dbOf("lord"), "select fiirstBuilding from progress"), std::vector<std::string>{"2"});

    // The instance keeps what it read first; a store after a new login goes to the new account.
    typeAccount("third");
    // No destroyInstance here on purpose: the map still holds the flags of "other", whereas the
    // store looks up the account at the time of the call. Step 7 therefore lands in the third
    // account's win column, and the map entry stays 1.
    DDGameTutorial::getIntance()->updateTutorialDB(7);
    EXPECT_EQ(DDGameTutorial::getIntance()->m_mapTutorial.at(7), 1);
    EXPECT_EQ(column(dbOf("third"), "select win from progress"), std::vector<std::string>{"2"});
    EXPECT_EQ(column(dbOf("other"), "select win from progress"), std::vector<std::string>{"1"});
}

TEST_F(DDGameTutorialTest, AnAccountThatIsNoPlainFileNameGetsAnEncodedDatabaseName) {
    // The PP build logs in through its channel and keeps no typed account.
    if (g_bPPVersion) GTEST_SKIP() << "no typed account in the PP build";
    deliverFull();
    typeAccount("../lord");
    DDGameTutorial::getIntance()->updateTutorialDB(1);
    const std::string name = TdFileUtil::accountDbName("../lord");
    // Comparing the complete set of files also catches a stray second file. Used unencoded,
    // "../lord" would lead one folder up, which is the path the next check looks at.
    EXPECT_EQ(writableFiles(), (std::set<std::string>{name}));
    EXPECT_FALSE(exists(m_root + "/lord.db"));
    EXPECT_EQ(column(m_writable + name, "select firstTD from progress"), std::vector<std::string>{"2"});
}

TEST_F(DDGameTutorialTest, MissingDataLeavesStepsOut) {
    // The PP build logs in through its channel and keeps no typed account.
    if (g_bPPVersion) GTEST_SKIP() << "no typed account in the PP build";
    struct Case {
        const char* what;
        std::string sql;  // empty: nothing delivered
        std::vector<int> steps;
    };
    // A step is expected in the map just when its column exists and has a row to read. Three
    // columns give steps 1, 2 and 3; a missing row, table or file gives an empty map, and still a
    // usable instance.
    const std::vector<Case> cases = {
        {"no row", progressTable(24, false), {}},
        {"three columns", progressTable(3, true), {1, 2, 3}},
        {"no progress table", kEnemies, {}},
        {"no database", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files go, because a lord.db left by the previous case would be read again instead
        // of a fresh copy. Removing a file that does not exist is no error.
        std::filesystem::remove(m_assets + DDGameTutorial::kDeliveredDb);
        std::filesystem::remove(m_writable + "lord.db");
        if (!c.sql.empty()) deliver(c.sql);
        typeAccount("lord");
        // Must exist before getIntance, since the failed copy is logged while the instance is
        // being made.
        testsupport::LogCapture log;
        DDGameTutorial* tutorial = DDGameTutorial::getIntance();
        ASSERT_NE(tutorial, nullptr);
        std::vector<int> steps;
        for (const auto& flag : tutorial->m_mapTutorial) {
            steps.push_back(flag.first);
            EXPECT_EQ(flag.second, 1);
        }
        // The map iterates in key order, so the collected steps are ascending and can be compared
        // with the list directly.
        EXPECT_EQ(steps, c.steps);
        if (c.sql.empty()) {
            EXPECT_TRUE(log.contains("err get data from file: gameProgress.db")) << "copy failure logged";
        }
        DDGameTutorial::destroyInstance();
    }
}

TEST_F(DDGameTutorialTest, ANewEnemyGetsOneTipPerAccountAndNoneAboveId1000) {
    // The PP build logs in through its channel and keeps no typed account.
    if (g_bPPVersion) GTEST_SKIP() << "no typed account in the PP build";
    deliverFull();
    typeAccount("lord");
    DDGameTutorial* tutorial = onScreen();
    // Loads the isNew flags that decide about tips, so it comes before showNewEnemyInfoView.
    tutorial->getEnemyData();
    EXPECT_EQ(tutorial->enemyFlags(),
              (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {1000, 1}, {1001, 1}}));

    struct Case {
        int id;
        size_t tipsAfter;
        const char* stored;  // isNew in the database afterwards
    };
    // The counts are running totals over one instance. Enemy 1 brings the total to 1 and its
    // repeat adds nothing, 1001 is refused and keeps its stored 1, 1000 makes 2, and the unknown 7
    // makes 3. Reordering the rows changes the expected numbers.
    const Case cases[] = {
        {1, 1, "2"},     {1, 1, "2"},  // once
        {1001, 1, "1"},                // never above 1000
        {1000, 2, "2"},                // 1000 still gets one
        {7, 3, nullptr},               // unknown to the database: a tip, no row to store
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        tutorial->showNewEnemyInfoView(c.id);
        EXPECT_EQ(tutorial->getTipButtons().size(), c.tipsAfter);
        if (c.stored)
            EXPECT_EQ(isNew("lord", c.id), std::vector<std::string>{c.stored});
        else
            EXPECT_TRUE(isNew("lord", c.id).empty());
    }
    // Tips are kept in order of arrival, so the front one belongs to enemy 1. Both the button and
    // the node holding it carry the enemy's ID as tag, and Z order 3 puts the tip above the card
    // (2) and the slides (1).
    GUIButton* first = tutorial->getTipButtons().front().get();
    EXPECT_EQ(first->getTag(), 1);
    ASSERT_NE(first->getParent(), nullptr);
    EXPECT_EQ(first->getParent()->getTag(), 1);
    EXPECT_EQ(first->getParent()->getZOrder(), 3);
    EXPECT_TRUE(first->isBigger());

    // Next run of the game: the same account gets no tip for enemy 1, another account does.
    DDGameTutorial::destroyInstance();
    tutorial = onScreen();
    tutorial->getEnemyData();
    tutorial->showNewEnemyInfoView(1);
    // The 2 stored in lord.db by the earlier instance is what suppresses the tip here.
    EXPECT_TRUE(tutorial->getTipButtons().empty());
    DDGameTutorial::destroyInstance();
    typeAccount("other");
    tutorial = onScreen();
    tutorial->getEnemyData();
    tutorial->showNewEnemyInfoView(1);
    EXPECT_EQ(tutorial->getTipButtons().size(), 1u);
    EXPECT_EQ(isNew("other", 1), std::vector<std::string>{"2"});
}

TEST_F(DDGameTutorialTest, FiveNewEnemiesShowThreeTipsAndPressingOneBringsTheFourth) {
    deliverFull();
    // Supplies the sprite frames for the enemy pictures; the card's frame name is checked further
    // down.
    writeAsset("EIO.plist", fixture("EIO.plist"));
    typeAccount("lord");
    DDGameTutorial* tutorial = onScreen();
    tutorial->getEnemyData();
    for (int id = 1; id <= 5; ++id) tutorial->showNewEnemyInfoView(id);
    run(1.1);

    // Describes each tip as "tag shown x,y". Adding 0.5 before the cut to int rounds to the
    // nearest point, so 475.99 reads as 476.
    auto layout = [&] {
        std::vector<std::string> rows;
        for (const auto& button : tutorial->getTipButtons()) {
            const Point at = button->getPosition();
            rows.push_back(std::to_string(button->getTag()) + (button->isVisible() ? " shown " : " hidden ") +
                           std::to_string(int(at.x + 0.5f)) + "," + std::to_string(int(at.y + 0.5f)));
        }
        return rows;
    };
    // Slots lie 44 points apart from 520 downwards: 520, 476, 432, 388, 344. Hidden tips already
    // have their place in the row, but just the first three slots are visible.
    EXPECT_EQ(layout(), (std::vector<std::string>{"1 shown 40,520", "2 shown 40,476", "3 shown 40,432",
                                                  "4 hidden 40,388", "5 hidden 40,344"}));

    tapAt(Point(40, 520));
    // Pressing removes the tip's whole node, found by the enemy's ID as its tag.
    EXPECT_EQ(tutorial->getChildByTag(1), nullptr);
    CShowEnemyView* card = tutorial->getEnemyView();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->getZOrder(), 2);
    EXPECT_EQ(card->getPosition(), Point(480, 320));
    // The frame name is EIO_2 followed by the ID in four digits, so enemy 1 gives EIO_20001.png.
    EXPECT_EQ(card->getPicture()->getDisplayFrameName(), "EIO_20001.png");
    EXPECT_EQ(card->getLabel(0)->getString(), "步兵");
    EXPECT_EQ(card->getLabel(1)->getString(), "手持长矛的步兵");
    EXPECT_EQ(card->getLabel(2)->getString(), "速度: 慢");
    EXPECT_EQ(card->getLabel(3)->getString(), "护甲: 低");
    // Read straight after the tap, before time passes: the card starts from nothing and grows to
    // full size.
    EXPECT_EQ(card->getScale(), 0.0f);

    run(1.1);
    // Each remaining tip has moved up one slot of 44 points. Enemy 4 went from 388 to 432, the
    // third slot, and so became visible.
    EXPECT_EQ(layout(),
              (std::vector<std::string>{"2 shown 40,520", "3 shown 40,476", "4 shown 40,432", "5 hidden 40,388"}));
    EXPECT_FLOAT_EQ(card->getScale(), 1.0f);
    // One full turn while growing, so the card ends upright.
    EXPECT_FLOAT_EQ(card->getRotation(), 360.0f);

    // OK hides the card; the next tip fills it again.
    tapAt(Point(480 + 186, 320 - 164));
    EXPECT_FALSE(card->isVisible());
    // The same point now hits enemy 2, whose tip moved into the first slot.
    tapAt(Point(40, 520));
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->getLabel(0)->getString(), "骑兵");
}

TEST_F(DDGameTutorialTest, CardOfAnEnemyWithoutRowOrPictureIsEmpty) {
    deliverFull();
    typeAccount("lord");
    DDGameTutorial* tutorial = onScreen();
    CShowEnemyView* card = tutorial->getEnemyView();
    // Filling the card with a known enemy first makes the empty labels below prove that old texts
    // are cleared, not merely that they were never set.
    card->showEnemyInfo(1);
    EXPECT_EQ(card->getLabel(0)->getString(), "步兵");
    testsupport::LogCapture log;
    card->showEnemyInfo(42);
    for (int i = 0; i < CShowEnemyView::kLabelCount; ++i) EXPECT_EQ(card->getLabel(i)->getString(), "");
    EXPECT_FALSE(card->getPicture()->isVisible());
    EXPECT_TRUE(log.contains("no enemy picture: EIO_20042.png"));
}

TEST_F(DDGameTutorialTest, NewbieSlidesTurnAndCloseAndSwallowTouchesBelow) {
    deliverFull();
    typeAccount("lord");
    // Lies under the tutorial layer and notes whatever touches get through to it.
    guidestest::RecordingLayer* screen = guidestest::RecordingLayer::create();
    m_scene->addChild(screen);
    DDGameTutorial* tutorial = onScreen();

    // Both rounds share one tutorial instance and one recording layer, so this also shows that the
    // slides can be opened again after closing.
    for (const char* close : {"skip", "ok"}) {
        SCOPED_TRACE(close);
        tutorial->showNewbieTutorialView();
        CShowTutorialView* view = nullptr;
        for (engine::Node* child : tutorial->getChildren())
            if (auto* v = dynamic_cast<CShowTutorialView*>(child)) view = v;
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getZOrder(), 1);
        EXPECT_EQ(view->getPage(), 1);
        EXPECT_EQ(view->getPageCount(), 3);
        EXPECT_EQ(view->getSlide()->describeExtra(), "texture=shuoMing_1.png");
        EXPECT_EQ(view->getSlide()->getPosition(), Point(480, 320));
        EXPECT_FALSE(view->getOkItem()->isVisible());

        // A point away from the buttons, so the view itself has to hold the touch back.
        tapAt(Point(800, 600));
        EXPECT_TRUE(screen->events.empty()) << "swallowed";

        if (std::string(close) == "skip") {
            tapAt(Point(376, 90));
        } else {
            // The next button sits at this point; two taps lead from page 1 to page 3, where OK
            // takes the place of next and skip.
            tapAt(Point(582, 90));
            EXPECT_EQ(view->getSlide()->describeExtra(), "texture=shuoMing_2.png");
            EXPECT_TRUE(view->getNextItem()->isVisible());
            tapAt(Point(582, 90));
            EXPECT_EQ(view->getPage(), 3);
            EXPECT_EQ(view->getSlide()->describeExtra(), "texture=shuoMing_3.png");
            EXPECT_TRUE(view->getOkItem()->isVisible());
            EXPECT_FALSE(view->getNextItem()->isVisible());
            EXPECT_FALSE(view->getSkipItem()->isVisible());
            tapAt(Point(480, 76));
        }
        frame();
        for (engine::Node* child : tutorial->getChildren())
            EXPECT_EQ(dynamic_cast<CShowTutorialView*>(child), nullptr) << "closed";
        tapAt(Point(800, 600));
        // One tap that gets through is recorded twice, as "began" and "ended".
        EXPECT_EQ(screen->events.size(), 2u);
        screen->events.clear();
    }
}

TEST_F(DDGameTutorialTest, ASmallWindowDrawsTipsCardAndSlidesAtHalfScale) {
    deliverFull();
    typeAccount("lord");
    engine::Director* director = engine::Director::getInstance();
    // The reset drops the scene made by the fixture, so m_scene must be replaced before onScreen
    // uses it. The frame size is set before the tutorial is built, because the scales are checked
    // without any time passing.
    director->reset();
    director->setFrameSize(engine::Size(480, 320));
    m_scene = engine::Scene::create();
    director->runWithScene(m_scene);
    DDGameTutorial* tutorial = onScreen();
    tutorial->getEnemyData();
    tutorial->showNewEnemyInfoView(1);
    EXPECT_FLOAT_EQ(tutorial->getTipButtons().front()->getScale(), 0.5f);
    CShowEnemyView* card = tutorial->getEnemyView();
    EXPECT_FLOAT_EQ(card->getBackground()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(card->getPicture()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(card->getOkItem()->getScale(), 0.5f);
    // The labels keep scale 1 while the background, picture and button around them are halved. The
    // card's own scale is left out, as the opening animation changes it.
    EXPECT_FLOAT_EQ(card->getLabel(0)->getScale(), 1.0f);
    tutorial->showNewbieTutorialView();
    CShowTutorialView* view = nullptr;
    for (engine::Node* child : tutorial->getChildren())
        if (auto* v = dynamic_cast<CShowTutorialView*>(child)) view = v;
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->getSlide()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(view->getNextItem()->getScale(), 0.5f);
}

}  // namespace
