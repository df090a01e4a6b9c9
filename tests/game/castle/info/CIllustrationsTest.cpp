/*
 * Tests the four illustration screens, which share a base class and differ in their table, sheets
 * and tab. deliver writes the database and the icon and picture sheets, open creates a screen and
 * runs the half second after which its entries load, and the tests then tap, swipe or switch
 * screens. The data has to be in place before that load. For enemies, flags from a second database
 * decide who counts as met, unless the tutorial singleton already holds flags. Entries count from
 * 0 and the delivered IDs from 1, so entry 5 shows frame 6.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/castle/info/CIllustrations.h"
#include "game/castle/info/CIllustrations_Enemy.h"
#include "game/castle/info/CIllustrations_Hero.h"
#include "game/castle/info/CIllustrations_Skill.h"
#include "game/castle/info/CIllustrations_Towner.h"
#include "tests/game/castle/info/InfoFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Point;
using engine::Sprite;

// Icon and picture sheets of each table.
struct Sheets {
    const char* table;
    const char* icons;
    const char* pictures;
};
// Both rows and deliver take the sheet names from here, which keeps the frame names in the
// database and in the sheets the same.
const Sheets kSheets[] = {
    {"Enemy", "ETJ", "EIO"}, {"Hero", "HTJ", "HIO"}, {"Skill", "KTJ", "KIO"}, {"Towner", "TTJ", "TIO"}};

class CIllustrationsTest : public infotest::InfoTest {
protected:
    // Rows 1..n of a table, IDs 1..n, frames "<sheet>_<id>.png", texts named
    // after the table and the ID.
    static std::string rows(const std::string& table, int n) {
        // Only Enemy has the ability, speed and hp columns, so the table and its rows switch
        // together. Its row 1 is 1, 'Enemy1', 'ETJ_1.png', 'EIO_1.png', '能力1', '速度1', 'HP1',
        // '说明1'; the other tables go straight from the picture to the info text.
        const bool enemy = table == "Enemy";
        std::string sql = "create table " + table +
                          (enemy ? "(ID integer, name text, icon text, picture text, ability text, speed text, "
                                   "hp text, info text);"
                                 : "(ID integer, name text, icon text, picture text, info text);");
        // The table has to be one of kSheets, since each row takes its frame names from the entry
        // found here. With n = 0 only the empty table is created.
        const Sheets* sheets = nullptr;
        for (const Sheets& s : kSheets)
            if (table == s.table) sheets = &s;
        for (int id = 1; id <= n; ++id) {
            const std::string i = std::to_string(id);
            sql += "insert into " + table + " values(" + i + ", '" + table + i + "', '" + sheets->icons + "_" + i +
                   ".png', '" + sheets->pictures + "_" + i + ".png', " +
                   (enemy ? "'能力" + i + "', '速度" + i + "', 'HP" + i + "', " : std::string()) + "'说明" + i + "');";
        }
        return sql;
    }

    // Data_Illustraction.db with n rows in each table, and the four pairs of
    // sheets with frames for IDs 1..n.
    void deliver(int n, const std::string& more = std::string()) {
        std::string sql;
        for (const Sheets& s : kSheets) {
            sql += rows(s.table, n);
            std::vector<std::string> icons, pictures;
            for (int id = 1; id <= n; ++id) {
                icons.push_back(std::string(s.icons) + "_" + std::to_string(id) + ".png");
                pictures.push_back(std::string(s.pictures) + "_" + std::to_string(id) + ".png");
            }
            writeSheet(s.icons, icons);
            writeSheet(s.pictures, pictures, 200);
        }
        // One transaction: a file sync per row is slow.
        makeAssetDb(CIllustrations::kDatabase, "begin;" + sql + more + "commit;");
    }

    // The player's progress database with these (ID, isNew) rows.
    void deliverFlags(const std::vector<std::pair<int, int>>& flags) {
        std::string sql =
            "create table newEnemy(ID integer, isNew integer, name text, info text, speed text, armour text);";
        // In isNew, 1 is an enemy not yet met and 2 one already introduced. An enemy without a row
        // here counts as met.
        for (const auto& flag : flags)
            sql += "insert into newEnemy values(" + std::to_string(flag.first) + ", " + std::to_string(flag.second) +
                   ", '', '', '', '');";
        makeAssetDb(DDGameTutorial::kDeliveredDb, sql);
    }

    template <class Screen>
    Screen* open(bool load = true) {
        Screen* screen = Screen::create();
        // EXPECT and an early return, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        m_scene->addChild(screen);
        // The entries appear half a second after the screen is created. With load false the caller
        // sees the waiting state and runs the time itself.
        if (load) run(0.5);
        return screen;
    }

    static Point iconAt(const CIllustrations* screen, int i) {
        // at throws on an index outside the list. An entry without an icon gives a point that the
        // layout does not use, so a comparison fails instead of reading through null.
        const Sprite* icon = screen->getEntries().at(static_cast<size_t>(i)).m_pIcon;
        return icon ? icon->getPosition() : Point(-9999, -9999);
    }
    static std::string shows(const Sprite* sprite) { return sprite ? sprite->describeExtra() : "none"; }

    // Children of the screen that show this picture.
    static std::vector<Point> picturesOf(const engine::Node* screen, const std::string& file) {
        // The whole description is compared, so frames of a sheet never match, and the positions
        // come back in child order.
        std::vector<Point> at;
        for (const engine::Node* child : screen->getChildren())
            if (child->describeExtra() == "texture=" + file) at.push_back(child->getPosition());
        return at;
    }
    // Positions of the menu items of the screen.
    static std::vector<Point> buttons(const engine::Node* screen) {
        std::vector<Point> at;
        for (const engine::Node* child : screen->getChildren()) {
            if (child->getClassName() != "Menu") continue;
            EXPECT_EQ(child->getZOrder(), 20);
            // The items are collected in child order, so comparing the result fixes the order of
            // the buttons as well as their places.
            for (const engine::Node* item : child->getChildren()) at.push_back(item->getPosition());
        }
        return at;
    }
    static bool registered(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(CIllustrationsTest, IconsSitOnAFourByFourGridAndPagesLie464Apart) {
    const struct {
        int row;
        Point home;
    } cases[] = {
        {0, Point(93, 510)},    {1, Point(198, 510)},   {3, Point(408, 510)},  {4, Point(93, 405)},
        {10, Point(303, 300)},  {15, Point(408, 195)},  {16, Point(557, 510)}, {31, Point(872, 195)},
        {32, Point(1021, 510)}, {47, Point(1336, 195)},
    };
    for (const auto& c : cases) EXPECT_EQ(CIllustrations::iconHome(c.row), c.home) << "row " << c.row;
}

TEST_F(CIllustrationsTest, TheEnemyScreenLoadsHalfASecondLaterAndShowsTheFirstEntry) {
    // 17 is one entry more than a page holds, the smallest number that puts an icon on page 1.
    deliver(17);
    CIllustrations_Enemy* screen = open<CIllustrations_Enemy>(false);
    ASSERT_NE(screen->getLoadingLabel(), nullptr);
    EXPECT_EQ(screen->getLoadingLabel()->getString(), "Loading...");
    EXPECT_EQ(screen->getLoadingLabel()->getPosition(), Point(480, 360));
    EXPECT_EQ(screen->getLoadingLabel()->getZOrder(), 50);
    // 0.45 s is just short of the delay and 0.55 s just past it, so the two runs enclose the load.
    run(0.45);
    EXPECT_TRUE(screen->getEntries().empty());
    run(0.1);
    EXPECT_EQ(screen->getLoadingLabel(), nullptr);
    // The loading label was the child at z-order 50. A null getter alone would not show that it
    // also left the screen.
    for (const engine::Node* child : screen->getChildren()) EXPECT_NE(child->getZOrder(), 50);

    ASSERT_EQ(screen->getEntries().size(), 17u);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(screen->getEntries()[i].m_iID, i + 1);
        EXPECT_TRUE(screen->getEntries()[i].m_bSeen);
        EXPECT_EQ(iconAt(screen, i), CIllustrations::iconHome(i));
        EXPECT_EQ(shows(screen->getEntries()[i].m_pIcon), "frame=ETJ_" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(screen->getEntries()[i].m_pIcon->getZOrder(), 2);
    }
    // The 17th enemy is on page 1.
    EXPECT_EQ(iconAt(screen, 16), Point(557, 510));

    EXPECT_EQ(screen->getChosen(), 0);
    EXPECT_EQ(screen->getHighlight()->getPosition(), Point(93, 510));
    EXPECT_EQ(shows(screen->getPicture()), "frame=EIO_1.png");
    EXPECT_EQ(screen->getPicture()->getPosition(), Point(617, 462));
    EXPECT_EQ(screen->getNameLabel()->getString(), "Enemy1");
    EXPECT_EQ(screen->getSpeedLabel()->getString(), "速度1");
    EXPECT_EQ(screen->getHPLabel()->getString(), "HP1");
    EXPECT_EQ(screen->getAbilityLabel()->getString(), "能力1");
    EXPECT_EQ(screen->getDescriptionLabel()->getString(), "说明1");
    EXPECT_EQ(screen->getLastQuery(), "SELECT Enemy.* FROM Enemy Where ID=?");

    EXPECT_EQ(screen->getNameLabel()->getPosition(), Point(750, 520));
    EXPECT_EQ(screen->getSpeedLabel()->getPosition(), Point(836, 482));
    EXPECT_EQ(screen->getHPLabel()->getPosition(), Point(836, 442));
    EXPECT_EQ(screen->getAbilityLabel()->getPosition(), Point(836, 374));
    EXPECT_EQ(screen->getDescriptionLabel()->getPosition(), Point(726, 216));
    EXPECT_EQ(screen->getDescriptionLabel()->getDimensions(), engine::Size(340, 120));
    std::vector<std::string> captions;
    // The captions are found by their x of 740. The order of the result is the order in which they
    // were added.
    for (const engine::Node* child : screen->getChildren())
        if (const auto* label = dynamic_cast<const engine::LabelTTF*>(child))
            if (!label->getString().empty() && label->getPositionX() == 740) captions.push_back(label->getString());
    EXPECT_EQ(captions, (std::vector<std::string>{"行动速度", "生命值", "能力"}));

    EXPECT_EQ(screen->getPageFrame(0)->getPosition(), Point(250, 352));
    // The second frame lies one page width to the right: 250 + 464 = 714.
    EXPECT_EQ(screen->getPageFrame(1)->getPosition(), Point(714, 352));
    EXPECT_EQ(picturesOf(screen, "FanYe_Di.png"), (std::vector<Point>{Point(233, 126), Point(262, 126)}));
    EXPECT_EQ(screen->getIndicator()->getPosition(), Point(233, 126));
    EXPECT_EQ(picturesOf(screen, "DiRen_button_click.png"), std::vector<Point>{Point(70, 601)});

    const std::vector<std::string>& sheets = RubbishBin::getInstance()->getPlistNames();
    // The sheets are compared as a whole and in order, icons before pictures. The textures below
    // are only looked up by name, so others may be registered too.
    EXPECT_EQ(sheets, (std::vector<std::string>{"ETJ", "EIO"}));
    const std::vector<std::string>& textures = RubbishBin::getInstance()->getTextureNames();
    for (const char* file : {"TuJian_bj.jpg", "TuJian_DaDong.png", "DiRen_button_click.png", "Kuang_click.png",
                             "FanYe.png", "JiNeng_button.png", "FanHui.png", "FanYeKuang.png", "FanYe_Di.png"})
        EXPECT_TRUE(registered(textures, file)) << file;

    // Built again, the grid replaces the old one.
    const size_t children = screen->getChildrenCount();
    // The number of children has to stay the same, because icons, dots or a picture left from the
    // first build would raise it.
    screen->initializeIllustractions();
    EXPECT_EQ(screen->getEntries().size(), 17u);
    EXPECT_EQ(screen->getChildrenCount(), children);
    EXPECT_EQ(picturesOf(screen, "FanYe_Di.png").size(), 2u);
    EXPECT_EQ(screen->getChosen(), 0);
}

TEST_F(CIllustrationsTest, EachScreenReadsItsOwnTableAndShowsTheOtherTabs) {
    const struct {
        // A lambda without captures converts to this plain function pointer. Its return type has
        // to be written out, since each create returns a pointer to the derived class and the
        // pointer types would not match.
        CIllustrations* (*make)();
        const char* name;
        const char* tab;
        Point tabAt;
        std::vector<Point> buttons;
        std::vector<Point> dots;
        const char* picture;
        const char* sheet;
    } screens[] = {
        {[]() -> CIllustrations* { return CIllustrations_Enemy::create(); },
         "Enemy",
         "DiRen_button_click.png",
         Point(70, 601),
         {Point(202, 606), Point(334, 606), Point(466, 606), Point(60, 42)},
         {Point(233, 126), Point(262, 126)},
         "frame=EIO_1.png",
         "ETJ"},
        {[]() -> CIllustrations* { return CIllustrations_Hero::create(); },
         "Hero",
         "JiangLing_button_click.png",
         Point(466, 601),
         {Point(70, 606), Point(202, 606), Point(334, 606), Point(60, 42)},
         {Point(247, 126)},
         "frame=HIO_1.png",
         "HTJ"},
        {[]() -> CIllustrations* { return CIllustrations_Skill::create(); },
         "Skill",
         "JiNeng_button_click.png",
         Point(202, 601),
         {Point(70, 606), Point(334, 606), Point(466, 606), Point(60, 42)},
         {Point(233, 126), Point(262, 126)},
         "frame=KIO_1.png",
         "KTJ"},
        {[]() -> CIllustrations* { return CIllustrations_Towner::create(); },
         "Towner",
         "TaWei_button_click.png",
         Point(334, 601),
         {Point(70, 606), Point(202, 606), Point(466, 606), Point(60, 42)},
         {Point(233, 126), Point(262, 126)},
         "frame=TIO_1.png",
         "TTJ"},
    };
    // Five entries fit on one page, and three of the screens still show two dots, so the dots do
    // not follow the number of rows.
    deliver(5);
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        // Emptied for each screen, so that a name found afterwards was registered by this one and
        // not by the screen before.
        RubbishBin::getInstance()->clearBin();
        CIllustrations* screen = s.make();
        ASSERT_NE(screen, nullptr);
        m_scene->addChild(screen);
        run(0.5);
        EXPECT_EQ(screen->getClassName(), std::string("CIllustrations_") + s.name);
        EXPECT_EQ(screen->getFamily().table, std::string(s.name));
        ASSERT_EQ(screen->getEntries().size(), 5u);
        EXPECT_EQ(shows(screen->getEntries()[4].m_pIcon), std::string("frame=") + s.sheet + "_5.png");
        EXPECT_EQ(screen->getNameLabel()->getString(), std::string(s.name) + "1");
        EXPECT_EQ(screen->getDescriptionLabel()->getString(), "说明1");
        EXPECT_EQ(shows(screen->getPicture()), s.picture);
        const bool enemies = std::string(s.name) == "Enemy";
        // The other tables have no such columns, and their screens create no labels for them: the
        // getters return null, not an empty label.
        EXPECT_EQ(screen->getSpeedLabel() != nullptr, enemies);
        EXPECT_EQ(screen->getAbilityLabel() != nullptr, enemies);
        EXPECT_EQ(screen->getLastQuery(), "SELECT " + std::string(s.name) + ".* FROM " + s.name + " Where ID=?");
        EXPECT_EQ(picturesOf(screen, s.tab), std::vector<Point>{s.tabAt});
        // The tabs lie 132 apart at x 70, 202, 334 and 466. The screen's own tab is a picture at y
        // 601, the other three are buttons at y 606, and the back button comes last.
        EXPECT_EQ(buttons(screen), s.buttons);
        EXPECT_EQ(picturesOf(screen, "FanYe_Di.png"), s.dots);
        EXPECT_EQ(screen->getIndicator()->getPosition(), s.dots.front());
        EXPECT_TRUE(registered(RubbishBin::getInstance()->getPlistNames(), s.sheet));
        // Taken out before the next pass, so that the scene holds one of these screens at a time.
        screen->removeFromParentAndCleanup(true);
    }
}

TEST_F(CIllustrationsTest, ASwipeTurnsThePageBeyond20PointsAndSnapsBackOtherwise) {
    deliver(20);
    CIllustrations_Enemy* screen = open<CIllustrations_Enemy>();

    // 15 to the left: everything follows the finger, then goes home.
    began(Point(300, 300));
    // One step of more than 10 is enough to start a swipe. Icons, page frames and highlight shift
    // by the same -15: 93 to 78 and 714 to 699.
    moved(Point(285, 300));
    EXPECT_EQ(iconAt(screen, 0), Point(78, 510));
    EXPECT_EQ(screen->getPageFrame(1)->getPosition(), Point(699, 352));
    EXPECT_EQ(screen->getHighlight()->getPosition(), Point(78, 510));
    ended(Point(285, 300));
    // The way back takes a few frames, so the positions are compared only after it. The finger was
    // lifted near entry 10 at (303, 300), yet entry 0 stays chosen: a touch that became a swipe
    // does not count as a tap.
    run(0.3);
    EXPECT_EQ(screen->getPage(), 0);
    EXPECT_EQ(iconAt(screen, 0), Point(93, 510));
    EXPECT_EQ(screen->getHighlight()->getPosition(), Point(93, 510));
    EXPECT_EQ(screen->getChosen(), 0);

    // 25 to the left: page 1.
    drag(Point(300, 300), {Point(-25, 0)});
    // Page and indicator change as soon as the finger lifts, while the icons need the 0.3 s below
    // to arrive.
    EXPECT_EQ(screen->getPage(), 1);
    EXPECT_EQ(screen->getIndicator()->getPosition(), Point(262, 126));
    run(0.3);
    // Everything has moved by one page width: 557 - 464 = 93, 872 - 464 = 408, 93 - 464 = -371.
    EXPECT_EQ(iconAt(screen, 16), Point(93, 510));
    EXPECT_EQ(iconAt(screen, 19), Point(408, 510));
    EXPECT_EQ(iconAt(screen, 0), Point(-371, 510));
    EXPECT_EQ(screen->getPageFrame(0)->getPosition(), Point(-214, 352));
    EXPECT_EQ(screen->getPageFrame(1)->getPosition(), Point(250, 352));
    EXPECT_EQ(screen->getHighlight()->getPosition(), Point(-371, 510));
    // The stored homes move along with the page. Otherwise the short swipes below would not bring
    // entry 16 back to 93.
    EXPECT_EQ(screen->getIconHomes()[16], Point(93, 510));

    // Further left on the last page, or not far enough back: home again.
    for (float dx : {-25.0f, -60.0f, 15.0f, 20.0f}) {
        // -25 and -60 are long enough, but there is no page 2. 15 and 20 point to page 0 and are
        // too short, as the distance has to be more than 20.
        drag(Point(300, 300), {Point(dx, 0)});
        run(0.3);
        EXPECT_EQ(screen->getPage(), 1) << dx;
        EXPECT_EQ(iconAt(screen, 16), Point(93, 510)) << dx;
        EXPECT_EQ(screen->getIndicator()->getPosition(), Point(262, 126)) << dx;
    }

    // Two steps that add up to more than 20 back: page 0.
    drag(Point(200, 300), {Point(12, 0), Point(12, 0)});
    // 12 + 12 = 24 is more than 20. The distance is summed over the whole touch, while each step
    // has to be larger than 10 on its own to count.
    EXPECT_EQ(screen->getPage(), 0);
    EXPECT_EQ(screen->getIndicator()->getPosition(), Point(233, 126));
    run(0.3);
    EXPECT_EQ(iconAt(screen, 0), Point(93, 510));
    EXPECT_EQ(iconAt(screen, 16), Point(557, 510));
}

TEST_F(CIllustrationsTest, SmallStepsAndMovesRightOfTheGridAreNoSwipe) {
    deliver(20);
    CIllustrations_Enemy* screen = open<CIllustrations_Enemy>();

    // Steps of 10 or less never count, however far they go: the end is a tap.
    drag(Point(320, 300), {Point(-8, 0), Point(-8, 0), Point(-8, 0), Point(-10, 0)});
    EXPECT_EQ(screen->getPage(), 0);
    EXPECT_EQ(iconAt(screen, 0), Point(93, 510));
    // The steps add up to 34, and the finger lifts at 320 - 34 = 286, still on entry 10 at (303,
    // 300). The last step is exactly 10, so that value does not start a swipe either.
    EXPECT_EQ(screen->getChosen(), 10);
    EXPECT_EQ(screen->getNameLabel()->getString(), "Enemy11");

    // At x 500 or more the finger moves nothing.
    drag(Point(700, 300), {Point(-50, 0), Point(-50, 0), Point(-50, 0)});
    // The finger passes 650, 600 and 550 and never gets left of 500, so neither the moves nor the
    // lift at the end have an effect.
    EXPECT_EQ(screen->getPage(), 0);
    EXPECT_EQ(iconAt(screen, 0), Point(93, 510));
    EXPECT_EQ(screen->getChosen(), 10);
}

TEST_F(CIllustrationsTest, ATapChoosesTheEntryUnderItLeftOfX500) {
    deliver(20);
    CIllustrations_Enemy* screen = open<CIllustrations_Enemy>();
    tap(Point(198, 405));
    EXPECT_EQ(screen->getChosen(), 5);
    EXPECT_EQ(screen->getHighlight()->getPosition(), Point(198, 405));
    EXPECT_EQ(shows(screen->getPicture()), "frame=EIO_6.png");
    EXPECT_EQ(screen->getHPLabel()->getString(), "HP6");

    // The next page's icons lie at x 500 or more; beside every icon nothing happens.
    tap(Point(557, 510));
    // Left of 500 but beyond the last column at 408. The tap after it has the right column and
    // lies below the lowest line at 195.
    tap(Point(455, 300));
    tap(Point(93, 100));
    EXPECT_EQ(screen->getChosen(), 5);
    // Only one big picture at a time.
    size_t pictures = 0;
    // rfind with start 0 can match only at the front, which makes it a test for the prefix of the
    // enemy pictures.
    for (const engine::Node* child : screen->getChildren())
        if (child->describeExtra().rfind("frame=EIO_", 0) == 0) ++pictures;
    EXPECT_EQ(pictures, 1u);

    // On page 1 its first icon sits where the first one was.
    drag(Point(300, 300), {Point(-30, 0)});
    run(0.3);
    tap(Point(93, 510));
    // Entry 16 now stands at 557 - 464 = 93. A hit test against the positions from before the
    // swipe would choose entry 0 here.
    EXPECT_EQ(screen->getChosen(), 16);
    EXPECT_EQ(screen->getNameLabel()->getString(), "Enemy17");
    EXPECT_EQ(screen->getHighlight()->getPosition(), Point(93, 510));
}

TEST_F(CIllustrationsTest, EnemiesNotYetMetShowAQuestionIconAndNoDetails) {
    deliver(5);
    // 1 introduced, 3 and 4 not met, 2 and 5 without a flag.
    deliverFlags({{1, 2}, {3, 1}, {4, 1}});
    CIllustrations_Enemy* screen = open<CIllustrations_Enemy>();
    const std::vector<IllustrationInformation_Structure>& entries = screen->getEntries();
    ASSERT_EQ(entries.size(), 5u);
    // Indexed by entry, not by ID: the enemies with IDs 3 and 4 are entries 2 and 3.
    const bool seen[] = {true, true, false, false, true};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(entries[i].m_bSeen, seen[i]) << i;
        EXPECT_EQ(shows(entries[i].m_pIcon),
                  seen[i] ? "frame=ETJ_" + std::to_string(i + 1) + ".png" : std::string("texture=WeiZhiTuJian.png"));
        EXPECT_EQ(iconAt(screen, static_cast<int>(i)), CIllustrations::iconHome(static_cast<int>(i)));
    }
    EXPECT_TRUE(registered(RubbishBin::getInstance()->getTextureNames(), "WeiZhiTuJian.png"));

    // Tapping one: highlighted, no picture, every detail empty.
    tap(Point(303, 510));
    // An unseen entry can be chosen like any other and the highlight moves to it; only the picture
    // and the texts are held back.
    EXPECT_EQ(screen->getChosen(), 2);
    EXPECT_EQ(screen->getHighlight()->getPosition(), Point(303, 510));
    EXPECT_EQ(screen->getPicture(), nullptr);
    for (const engine::LabelTTF* label : {screen->getNameLabel(), screen->getSpeedLabel(), screen->getHPLabel(),
                                          screen->getAbilityLabel(), screen->getDescriptionLabel()})
        EXPECT_EQ(label->getString(), "");
    tap(Point(93, 405));
    // (93, 405) is entry 4 with ID 5, which has no flag. The details have to fill again after an
    // unseen entry has emptied them.
    EXPECT_EQ(screen->getNameLabel()->getString(), "Enemy5");

    // The other screens know no unseen entries.
    CIllustrations_Hero* heroes = open<CIllustrations_Hero>();
    // The flags name IDs of enemies. A hero with the same ID 3 is shown with its own icon.
    EXPECT_TRUE(heroes->getEntries()[2].m_bSeen);
    EXPECT_EQ(shows(heroes->getEntries()[2].m_pIcon), "frame=HTJ_3.png");
}

TEST_F(CIllustrationsTest, FlagsTheBattleAlreadyHoldsAreNotReadAgain) {
    deliver(4);
    deliverFlags({{3, 1}, {4, 1}});
    // This process's battle met enemy 3: the store holds it as introduced.
    DDGameTutorial::getIntance()->showNewEnemyInfoView(3);
    // The rest depends on this: once the store holds a flag, the database is not read. If it were,
    // its value 1 would make both 3 and 4 unseen, and the two expectations below would fail.
    ASSERT_EQ(DDGameTutorial::getIntance()->enemyFlags().size(), 1u);
    CIllustrations_Enemy* screen = open<CIllustrations_Enemy>();
    EXPECT_TRUE(screen->getEntries()[2].m_bSeen);
    // 4 is not in the store, so it counts as met.
    EXPECT_TRUE(screen->getEntries()[3].m_bSeen);
    tap(Point(303, 510));
    EXPECT_EQ(screen->getNameLabel()->getString(), "Enemy3");
}

TEST_F(CIllustrationsTest, OnTheHeroScreenADragMovesNothing) {
    deliver(20);
    CIllustrations_Hero* screen = open<CIllustrations_Hero>();
    drag(Point(300, 300), {Point(-30, 0), Point(-30, 0), Point(-30, 0)});
    run(0.3);
    EXPECT_EQ(screen->getPage(), 0);
    EXPECT_EQ(iconAt(screen, 0), Point(93, 510));
    EXPECT_EQ(iconAt(screen, 16), Point(557, 510));
    EXPECT_EQ(screen->getIndicator()->getPosition(), Point(247, 126));
    // The finger was lifted over entry 9 (x 210): that is a tap.
    EXPECT_EQ(screen->getChosen(), 9);
    tap(Point(408, 195));
    EXPECT_EQ(screen->getChosen(), 15);
    EXPECT_EQ(screen->getNameLabel()->getString(), "Hero16");
    EXPECT_EQ(screen->getDescriptionLabel()->getString(), "说明16");
}

TEST_F(CIllustrationsTest, TabsAndTheBackButtonReleaseTheSheetsAndSwitchScreens) {
    deliver(3);
    ASSERT_NE(open<CIllustrations_Enemy>(), nullptr);
    // The frame has to be in the cache at this point, or finding it gone after the tap would mean
    // nothing.
    ASSERT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ETJ_1.png"), nullptr);

    tap(Point(202, 606));
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"MEU10004.mp3"});
    // The enemy screen's sheets are released before the next screen registers its own.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ETJ_1.png"), nullptr);
    EXPECT_FALSE(registered(RubbishBin::getInstance()->getPlistNames(), "ETJ"));
    EXPECT_FALSE(registered(RubbishBin::getInstance()->getTextureNames(), "DiRen_button_click.png"));
    // Checked before frame() runs: the tap itself already builds the next screen and registers its
    // pictures, and screen() is asked for the new one only after a frame.
    EXPECT_TRUE(registered(RubbishBin::getInstance()->getTextureNames(), "JiNeng_button_click.png"));
    frame();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->getClassName(), "CIllustrations_Skill");
    // The skill entries load half a second later like those of the other screens; before that
    // there is no name to compare.
    run(0.5);
    auto* skills = dynamic_cast<CIllustrations*>(screen());
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(skills->getNameLabel()->getString(), "Skill1");

    // Each hop taps after a single frame, well before the half second is over, so the buttons have
    // to work on a screen that has no entries yet.
    for (const auto& hop : std::vector<std::pair<Point, std::string>>{{Point(334, 606), "CIllustrations_Towner"},
                                                                      {Point(466, 606), "CIllustrations_Hero"},
                                                                      {Point(70, 606), "CIllustrations_Enemy"},
                                                                      {Point(60, 42), "CMyCastle"}}) {
        tap(hop.first);
        frame();
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(screen()->getClassName(), hop.second);
    }
    // One sound for the first tab and one for each of the four hops.
    EXPECT_EQ(playedEffects().size(), 5u);
}

TEST_F(CIllustrationsTest, WithoutADatabaseOrRowsTheScreenStaysEmpty) {
    testsupport::LogCapture log;
    // This screen has to load before makeAssetDb below writes the file, which is why the two
    // screens are opened one after the other.
    CIllustrations_Enemy* missing = open<CIllustrations_Enemy>();
    EXPECT_TRUE(log.contains("err get data from file"));
    makeAssetDb(CIllustrations::kDatabase, rows("Enemy", 0) + rows("Skill", 0));
    CIllustrations_Skill* empty = open<CIllustrations_Skill>();
    // The casts give the braced list a single element type; with two different pointer types it
    // could not be deduced.
    for (CIllustrations* screen : {static_cast<CIllustrations*>(missing), static_cast<CIllustrations*>(empty)}) {
        EXPECT_TRUE(screen->getEntries().empty());
        // -1 means that no entry is chosen, so it must not be used as an index into the entries.
        EXPECT_EQ(screen->getChosen(), -1);
        EXPECT_EQ(screen->getPicture(), nullptr);
        EXPECT_EQ(screen->getNameLabel()->getString(), "");
        EXPECT_EQ(screen->getHighlight()->getPosition(), Point(0, 960));
    }
    // Swipes need entries; taps find none.
    drag(Point(300, 300), {Point(-40, 0)});
    tap(Point(93, 510));
    // 40 to the left would turn the page on a screen with entries. Here page and frame stay where
    // they are.
    EXPECT_EQ(empty->getPage(), 0);
    EXPECT_EQ(empty->getPageFrame(0)->getPosition(), Point(250, 352));
    EXPECT_EQ(empty->getChosen(), -1);
}

TEST_F(CIllustrationsTest, MissingFramesAndNullCellsLeaveTheRestOfTheScreen) {
    // The sheets are smaller than the table asks for: TTJ has no frame for ID 2, and TIO has only
    // the picture of ID 3.
    writeSheet("TTJ", {"TTJ_1.png", "TTJ_3.png"});
    writeSheet("TIO", {"TIO_3.png"});
    // Row 1 names a picture its sheet lacks, row 2 has NULL in every text, row 3 is complete, and
    // the last row has an ID that is not a number.
    makeAssetDb(CIllustrations::kDatabase,
                "create table Towner(ID integer, name text, icon text, picture text, info text);"
                "insert into Towner values(1, '箭塔', 'TTJ_1.png', 'TIO_gone.png', NULL);"
                "insert into Towner values(2, NULL, NULL, NULL, NULL);"
                "insert into Towner values(3, '毒塔', 'TTJ_3.png', 'TIO_3.png', '毒');"
                "insert into Towner values('x', 'ID不是数', 'TTJ_1.png', NULL, NULL);");
    testsupport::LogCapture log;
    CIllustrations_Towner* screen = open<CIllustrations_Towner>();
    const std::vector<IllustrationInformation_Structure>& entries = screen->getEntries();
    ASSERT_EQ(entries.size(), 4u);
    // An entry without an icon stays in the list, so the ones after it keep their cells: entry 2
    // is still at x 303.
    EXPECT_EQ(entries[1].m_pIcon, nullptr);
    // 'x' cannot be read as a number and gives ID 0. The row is not dropped for it.
    EXPECT_EQ(entries[3].m_iID, 0);

    // The first entry has no picture in the sheet and no description.
    EXPECT_EQ(screen->getChosen(), 0);
    // The missing frame costs only the picture; the name of the same row is still shown.
    EXPECT_EQ(screen->getPicture(), nullptr);
    EXPECT_EQ(screen->getNameLabel()->getString(), "箭塔");
    EXPECT_EQ(screen->getDescriptionLabel()->getString(), "");

    // No icon: a tap on its cell finds nothing; a swipe moves the others.
    tap(Point(198, 510));
    EXPECT_EQ(screen->getChosen(), 0);
    tap(Point(303, 510));
    EXPECT_EQ(screen->getChosen(), 2);
    EXPECT_EQ(shows(screen->getPicture()), "frame=TIO_3.png");
    // The swipe moves the icons of all entries, so it has to pass over entry 1, whose icon is
    // null. The highlight moves with entry 2, the chosen one.
    drag(Point(300, 300), {Point(-30, 0)});
    run(0.3);
    EXPECT_EQ(iconAt(screen, 2), Point(303 - 464, 510));
    EXPECT_EQ(screen->getHighlight()->getPosition(), Point(303 - 464, 510));

    // An ID that no row has: no picture, empty details.
    screen->updateIllustraction(99);
    // ID 3 was shown before, so its picture and texts have to be cleared and must not stay when
    // the lookup finds no row.
    EXPECT_EQ(screen->getPicture(), nullptr);
    EXPECT_EQ(screen->getNameLabel()->getString(), "");
    EXPECT_EQ(screen->getDescriptionLabel()->getString(), "");
}

TEST_F(CIllustrationsTest, ATableWithFewerColumnsLeavesTheMissingTextsEmpty) {
    writeSheet("ETJ", {"ETJ_1.png"});
    // The table ends after the icon, so picture, ability, speed, hp and info have no column to be
    // read from.
    makeAssetDb(CIllustrations::kDatabase,
                "create table Enemy(ID integer, name text, icon text);"
                "insert into Enemy values(1, '轻甲兵', 'ETJ_1.png');");
    CIllustrations_Enemy* screen = open<CIllustrations_Enemy>();
    ASSERT_EQ(screen->getEntries().size(), 1u);
    EXPECT_EQ(shows(screen->getEntries()[0].m_pIcon), "frame=ETJ_1.png");
    EXPECT_EQ(screen->getNameLabel()->getString(), "轻甲兵");
    // Without a picture column there is no frame name to look up, so the picture stays null while
    // the icon and the name still appear.
    EXPECT_EQ(screen->getPicture(), nullptr);
    for (const engine::LabelTTF* label :
         {screen->getSpeedLabel(), screen->getHPLabel(), screen->getAbilityLabel(), screen->getDescriptionLabel()})
        EXPECT_EQ(label->getString(), "");
}

TEST_F(CIllustrationsTest, PicturesAreHalfSizedOnSmallWindows) {
    deliver(2);
    // The window size is set before open, because the sprites are expected at half size as soon as
    // the entries have loaded.
    useFrame(480, 320);
    CIllustrations_Enemy* screen = open<CIllustrations_Enemy>();
    EXPECT_EQ(screen->getEntries()[0].m_pIcon->getScale(), 0.5f);
    EXPECT_EQ(screen->getPicture()->getScale(), 0.5f);
    EXPECT_EQ(screen->getHighlight()->getScale(), 0.5f);
    EXPECT_EQ(screen->getIndicator()->getScale(), 0.5f);
    EXPECT_EQ(screen->getPageFrame(0)->getScale(), 0.5f);
    // These two pictures are found by file name among the children, and they differ: one keeps its
    // full size on a small window, the other is halved like the icons.
    for (const engine::Node* child : screen->getChildren()) {
        if (child->describeExtra() == "texture=TuJian_DaDong.png") {
            EXPECT_EQ(child->getScale(), 1.0f);
        }
        if (child->describeExtra() == "texture=TuJian_bj.jpg") {
            EXPECT_EQ(child->getScale(), 0.5f);
        }
    }
}

}  // namespace
