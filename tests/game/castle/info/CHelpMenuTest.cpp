/*
 * Tests the help screen: how topics and their sections are read from a database, stacked,
 * highlighted and scrolled. A test first writes the database with deliver or makeAssetDb and then
 * calls open, because the topic list and the text of topic 0 are already there when open returns.
 * After that it drives the screen with updateHelp or simulated touches and compares the strings
 * and positions of the labels. The y axis points up, so a later section has a smaller y and text
 * that scrolls up gains y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/info/CHelpMenu.h"
#include "tests/game/castle/info/InfoFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::LabelTTF;
using engine::Point;

// One section of a topic: title and body, either of them NULL.
using Section = std::pair<const char*, const char*>;

class CHelpMenuTest : public infotest::InfoTest {
protected:
    // Data_Help.db with these topic names and, for topic k, table Help_k
    // with its sections (a topic past the end of `texts` gets no table).
    void deliver(const std::vector<const char*>& names, const std::vector<std::vector<Section>>& texts) {
        std::string sql = "create table Help_List(name text);";
        for (const char* name : names) sql += "insert into Help_List values(" + literal(name) + ");";
        // The text tables are numbered on their own, not taken from the names. More tables than
        // names give topics that have text but no entry in the list.
        for (size_t k = 0; k < texts.size(); ++k) {
            const std::string table = "Help_" + std::to_string(k);
            sql += "create table " + table + "(title text, body text);";
            for (const Section& section : texts[k])
                sql += "insert into " + table + " values(" + literal(section.first) + ", " + literal(section.second) +
                       ");";
        }
        // One transaction: a file sync per row is slow.
        makeAssetDb(CHelpMenu::kDatabase, "begin;" + sql + "commit;");
    }

    CHelpMenu* open() {
        CHelpMenu* help = CHelpMenu::create();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions that
        // return void. On failure the caller gets null.
        EXPECT_NE(help, nullptr);
        if (help) m_scene->addChild(help);
        return help;
    }

    static std::vector<std::string> texts(const std::vector<LabelTTF*>& labels) {
        std::vector<std::string> out;
        for (const LabelTTF* label : labels) out.push_back(label->getString());
        return out;
    }
    static std::vector<float> ys(const std::vector<LabelTTF*>& labels) {
        std::vector<float> out;
        for (const LabelTTF* label : labels) out.push_back(label->getPositionY());
        return out;
    }
};

TEST_F(CHelpMenuTest, ABodyTakesOneLineForEvery84BytesBegun) {
    // The count is the bytes divided by 84, rounded up, so 84 is still one line, 85 is two and an
    // empty body has none. Bytes count, not characters: a common Chinese character takes three in
    // UTF-8, so 28 of them fill a line.
    const std::pair<size_t, int> cases[] = {{0, 0}, {1, 1}, {83, 1}, {84, 1}, {85, 2}, {168, 2}, {169, 3}};
    for (const auto& c : cases) EXPECT_EQ(CHelpMenu::lineCount(c.first), c.second) << c.first << " bytes";
}

TEST_F(CHelpMenuTest, SectionsStackByTheLinesOfTheBodyAbove) {
    // Three lengths lie right at the limit of 84 bytes; 200 bytes need three lines, since 168 <
    // 200 <= 252.
    const std::string under(83, 'a'), at(84, 'b'), over(85, 'c'), three(200, 'd');
    deliver({"基础"}, {{{"一", under.c_str()}, {"二", at.c_str()}, {"三", over.c_str()}, {"四", three.c_str()}}});
    CHelpMenu* help = open();

    const std::vector<LabelTTF*>& titles = help->getTitleLabels();
    const std::vector<LabelTTF*>& bodies = help->getBodyLabels();
    ASSERT_EQ(titles.size(), 4u);
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(texts(titles), (std::vector<std::string>{"一", "二", "三", "四"}));
    EXPECT_EQ(bodies[2]->getString(), over);

    // Each section starts 70 below the body above: 1, 1, 2 and 3 lines of 38.
    EXPECT_EQ(ys(titles), (std::vector<float>{530, 422, 314, 168}));
    // A body lies 40 under its title, and the next body follows 38 per line plus 70 lower: 490 -
    // 38 - 70 = 382, 382 - 38 - 70 = 274, 274 - 76 - 70 = 128.
    EXPECT_EQ(ys(bodies), (std::vector<float>{490, 382, 274, 128}));
    const float heights[] = {38, 38, 76, 114};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(titles[i]->getDimensions(), engine::Size(570, 40));
        EXPECT_EQ(bodies[i]->getDimensions(), engine::Size(570, heights[i])) << "section " << i;
        EXPECT_EQ(titles[i]->getPositionX(), 360);
        EXPECT_EQ(bodies[i]->getPositionX(), 360);
        // With the anchor at the top left, y is the upper edge of the label, so a taller body
        // grows downwards and stays clear of its title.
        EXPECT_EQ(titles[i]->getAnchorPoint(), Point(0, 1));
        EXPECT_EQ(bodies[i]->getAnchorPoint(), Point(0, 1));
        EXPECT_EQ(titles[i]->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
        EXPECT_EQ(bodies[i]->getVerticalAlignment(), engine::TextVAlignment::TOP);
        EXPECT_EQ(titles[i]->getFontSize(), 22);
        EXPECT_EQ(bodies[i]->getFontSize(), 20);
        EXPECT_EQ(bodies[i]->getFontName(), "Arial-BoldMT");
    }
}

TEST_F(CHelpMenuTest, TwoSectionsOfOneAndThreeLines) {
    const std::string one(40, 'x'), three(250, 'y');
    deliver({"基础"}, {{{"甲", one.c_str()}, {"乙", three.c_str()}}});
    CHelpMenu* help = open();
    // Only the body above matters for a position: 530 - 38 - 70 = 422. The three lines of the last
    // body move nothing.
    EXPECT_EQ(ys(help->getTitleLabels()), (std::vector<float>{530, 422}));
    EXPECT_EQ(ys(help->getBodyLabels()), (std::vector<float>{490, 382}));
}

TEST_F(CHelpMenuTest, TheListShowsEveryTopicAndUpdateHelpMovesTheHighlight) {
    deliver({"基础", "塔防", "武将", "装备", "VIP"},
            {{{"第一", "甲"}}, {{"第二", "乙"}}, {{"第三", "丙"}}, {{"第四", "丁"}}, {{"特权", "VIP说明"}}});
    CHelpMenu* help = open();

    const std::vector<HelpLabel_Structure>& topics = help->getTopics();
    ASSERT_EQ(topics.size(), 5u);
    const char* const names[] = {"基础", "塔防", "武将", "装备", "VIP"};
    for (size_t k = 0; k < topics.size(); ++k) {
        // The entries lie 86 apart from 520 down, which puts topic 4 at 520 - 344 = 176.
        const float y = 520.0f - 86.0f * static_cast<float>(k);
        ASSERT_NE(topics[k].m_pSprite, nullptr);
        EXPECT_EQ(topics[k].m_pSprite->getPosition(), Point(20, y));
        EXPECT_EQ(topics[k].m_pSprite->getAnchorPoint(), Point(0, 0.5f));
        EXPECT_EQ(topics[k].m_pLabel->getPosition(), Point(90, y));
        EXPECT_EQ(topics[k].m_pLabel->getString(), names[k]);
        EXPECT_EQ(topics[k].m_pLabel->getFontSize(), 22);
    }
    // Built on topic 0.
    EXPECT_EQ(texts(help->getTitleLabels()), std::vector<std::string>{"第一"});
    EXPECT_EQ(help->getHighlight()->getPosition(), Point(20, 520));
    EXPECT_EQ(help->getHighlight()->getAnchorPoint(), Point(0, 0.5f));

    // The shops open it on topic 4: the fifth entry.
    help->updateHelp(4);
    EXPECT_EQ(texts(help->getTitleLabels()), std::vector<std::string>{"特权"});
    EXPECT_EQ(texts(help->getBodyLabels()), std::vector<std::string>{"VIP说明"});
    EXPECT_EQ(help->getHighlight()->getPosition(), Point(20, 176));
    help->updateHelp(0);
    EXPECT_EQ(texts(help->getBodyLabels()), std::vector<std::string>{"甲"});
    EXPECT_EQ(help->getHighlight()->getPosition(), Point(20, 520));

    // The labels shown before are gone from the screen.
    size_t labels = 0;
    for (engine::Node* child : help->getChildren())
        if (child->getClassName() == "LabelTTF") ++labels;
    // Five names in the list plus one title and one body. Labels left over from an earlier topic
    // would raise the count.
    EXPECT_EQ(labels, 5u + 2u);
}

TEST_F(CHelpMenuTest, ATouchEndingOnATopicShowsIt) {
    deliver({"基础", "塔防", "武将"}, {{{"第一", "甲"}}, {{"第二", "乙"}}, {{"第三", "丙"}}});
    CHelpMenu* help = open();
    // 348 is the row of topic 2: 520 - 2 * 86.
    tap(Point(50, 348));
    EXPECT_EQ(texts(help->getTitleLabels()), std::vector<std::string>{"第三"});
    EXPECT_EQ(help->getHighlight()->getPosition(), Point(20, 348));
    // Beside every topic: nothing changes.
    tap(Point(50, 260));
    // The tap before this one went to the place a fourth topic would take (y 262); this one has
    // the row of topic 2 but is too far to the right.
    tap(Point(600, 348));
    EXPECT_EQ(texts(help->getTitleLabels()), std::vector<std::string>{"第三"});
}

TEST_F(CHelpMenuTest, ATopicWithoutAListEntryShowsItsTextAndLeavesTheHighlight) {
    // Three text tables but only two names, so topic 2 has text and no entry that could be
    // highlighted.
    deliver({"基础", "塔防"}, {{{"第一", "甲"}}, {{"第二", "乙"}}, {{"第三", "丙"}}});
    CHelpMenu* help = open();
    help->updateHelp(1);
    help->updateHelp(2);
    EXPECT_EQ(texts(help->getTitleLabels()), std::vector<std::string>{"第三"});
    // Still the row of topic 1: 520 - 86 = 434.
    EXPECT_EQ(help->getHighlight()->getPosition(), Point(20, 434));

    // No table for the number: empty text, the highlight stays, the reason logged.
    testsupport::LogCapture log;
    // One number below the range, one just past the last table and one far beyond. The old labels
    // have to go even when nothing can be read, or the text of topic 2 would stay on screen.
    for (int k : {-1, 3, 1000000}) {
        help->updateHelp(k);
        EXPECT_TRUE(help->getTitleLabels().empty()) << k;
        EXPECT_TRUE(help->getBodyLabels().empty()) << k;
        EXPECT_EQ(help->getHighlight()->getPosition(), Point(20, 434)) << k;
    }
    EXPECT_TRUE(log.contains("err read help topic 3"));
}

TEST_F(CHelpMenuTest, NullCellsAndTopicsWithoutTextReadAsEmpty) {
    // Written out by hand because deliver gives every text table two columns, and Help_1 needs one
    // with a title only.
    makeAssetDb(CHelpMenu::kDatabase,
                "create table Help_List(name text);"
                "insert into Help_List values(NULL);"
                "insert into Help_List values('塔防');"
                "create table Help_0(title text, body text);"
                "insert into Help_0 values(NULL, NULL);"
                "insert into Help_0 values('第二', NULL);"
                "insert into Help_0 values(NULL, '乙');"
                "create table Help_1(title text);"
                "insert into Help_1 values('只有标题');");
    CHelpMenu* help = open();
    // A NULL name still takes its place in the list, so the topics after it keep their numbers.
    ASSERT_EQ(help->getTopics().size(), 2u);
    EXPECT_EQ(help->getTopics()[0].m_pLabel->getString(), "");

    // A NULL body takes no line: the next section follows 70 lower.
    EXPECT_EQ(texts(help->getTitleLabels()), (std::vector<std::string>{"", "第二", ""}));
    EXPECT_EQ(texts(help->getBodyLabels()), (std::vector<std::string>{"", "", "乙"}));
    EXPECT_EQ(ys(help->getTitleLabels()), (std::vector<float>{530, 460, 390}));
    EXPECT_EQ(help->getBodyLabels()[0]->getDimensions(), engine::Size(570, 0));

    // A table of one column: titles and empty bodies.
    help->updateHelp(1);
    EXPECT_EQ(texts(help->getTitleLabels()), std::vector<std::string>{"只有标题"});
    EXPECT_EQ(texts(help->getBodyLabels()), std::vector<std::string>{""});
}

TEST_F(CHelpMenuTest, WithoutADatabaseTheScreenIsEmptyAndTheBackButtonWorks) {
    testsupport::LogCapture log;
    CHelpMenu* help = open();
    EXPECT_TRUE(help->getTopics().empty());
    EXPECT_TRUE(help->getTitleLabels().empty());
    EXPECT_TRUE(log.contains("err get data from file"));
    // With no topic there is no row to sit on, and the highlight is found at (0, 960) instead of x
    // 20.
    EXPECT_EQ(help->getHighlight()->getPosition(), Point(0, 960));
    // Drags and taps on an empty screen do nothing.
    drag(Point(600, 300), {Point(0, 30), Point(0, 30)});
    // Both directions are dragged right of the list, where text would scroll. The limits depend on
    // the first title and the last body, and here neither exists.
    drag(Point(600, 300), {Point(0, -30), Point(0, -30)});
    tap(Point(50, 520));

    tap(Point(60, 42));
    // The whole list of sounds is compared, so the drags and the tap before must have played none.
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"MEU10004.mp3"});
    frame();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->getClassName(), "CMyCastle");
}

TEST_F(CHelpMenuTest, ADragRightOfTheListScrollsTheTextWithinItsBounds) {
    const std::string three(250, 'z');
    deliver(
        {"基础", "塔防"},
        {{{"一", three.c_str()}, {"二", three.c_str()}, {"三", three.c_str()}, {"四", three.c_str()}}, {{"短", "短"}}});
    CHelpMenu* help = open();
    // Bodies of three lines: the last one starts at 560 - 622.
    ASSERT_EQ(ys(help->getBodyLabels()), (std::vector<float>{490, 306, 122, -62}));

    // Started upwards: the first move picks the mode and moves nothing; then
    // the text rises while the last body is below 85.
    began(Point(600, 200));
    moved(Point(600, 300));
    EXPECT_EQ(help->getScrollMode(), CHelpMenu::kScrollUp);
    EXPECT_EQ(help->getBodyLabels().back()->getPositionY(), -62);
    // The limit is checked before each step, so the text can pass it once: -62 goes to 38, 38 is
    // still below 85 and goes to 138, and the next move is refused.
    moved(Point(600, 400));
    moved(Point(600, 500));
    EXPECT_EQ(help->getBodyLabels().back()->getPositionY(), 138);
    moved(Point(600, 600));
    EXPECT_EQ(help->getBodyLabels().back()->getPositionY(), 138);
    EXPECT_EQ(help->getTitleLabels().front()->getPositionY(), 730);
    ended(Point(600, 600));

    // Started downwards: down while the first title is above 280. The mode
    // holds for the whole touch, whatever way the finger goes next.
    began(Point(600, 620));
    moved(Point(600, 600));
    EXPECT_EQ(help->getScrollMode(), CHelpMenu::kScrollDown);
    // Five of the six moves take effect: 730 falls in steps of 100 to 330, which is still above
    // 280, and then to 230, where the sixth is refused.
    for (int i = 0; i < 6; ++i) moved(Point(600, 500 - 100 * i));
    EXPECT_EQ(help->getTitleLabels().front()->getPositionY(), 230);
    moved(Point(600, 300));
    EXPECT_EQ(help->getScrollMode(), CHelpMenu::kScrollDown);
    EXPECT_EQ(help->getTitleLabels().front()->getPositionY(), 230);
    ended(Point(600, 300));

    // A new touch clears the mode; a short text never rises.
    help->updateHelp(1);
    // The only body starts at 490, already above 85, so the upward mode has nothing to do.
    drag(Point(600, 200), {Point(0, 50), Point(0, 50), Point(0, 50)});
    EXPECT_EQ(ys(help->getTitleLabels()), std::vector<float>{530});
}

TEST_F(CHelpMenuTest, TheTopicListNeverScrolls) {
    const std::string three(250, 'z');
    // The text is long enough to scroll, so it is only the x of the finger that keeps it still.
    deliver({"基础"}, {{{"一", three.c_str()}, {"二", three.c_str()}, {"三", three.c_str()}, {"四", three.c_str()}}});
    CHelpMenu* help = open();
    // Moves at x 320 or less start nothing and move nothing.
    began(Point(200, 200));
    // 320 itself still belongs to the list; the limit is inclusive.
    moved(Point(320, 260));
    moved(Point(300, 320));
    moved(Point(100, 200));
    EXPECT_EQ(help->getScrollMode(), CHelpMenu::kScrollNone);
    ended(Point(100, 200));
    EXPECT_EQ(ys(help->getTitleLabels()), (std::vector<float>{530, 346, 162, -22}));
    EXPECT_EQ(help->getTopics()[0].m_pSprite->getPosition(), Point(20, 520));
}

TEST_F(CHelpMenuTest, PicturesAreRegisteredAndHalfSizedOnSmallWindows) {
    deliver({"基础"}, {{{"一", "甲"}}});
    // The small window is set before the screen is created, because the scales are read right
    // after open.
    useFrame(480, 320);
    CHelpMenu* help = open();
    const std::vector<std::string>& registered = RubbishBin::getInstance()->getTextureNames();
    for (const char* file : {"BangZhu_bj.jpg", "BangZhu_Di_DaDong.png", "YouJianLieBiaoHeiDi_click.png", "FanHui.png",
                             "YouJianLieBiaoHeiDi.png"})
        EXPECT_NE(std::find(registered.begin(), registered.end(), file), registered.end()) << file;
    EXPECT_EQ(help->getHighlight()->getScale(), 0.5f);
    EXPECT_EQ(help->getTopics()[0].m_pSprite->getScale(), 0.5f);
    for (engine::Node* child : help->getChildren()) {
        // Picks the sprites at the origin with a z-order of 1 or less. They keep their full size
        // while the highlight and the topic sprites are halved.
        if (child->getZOrder() <= 1 && child->getClassName() == "Sprite" && child->getPosition() == Point(0, 0)) {
            EXPECT_EQ(child->getScale(), 1.0f);
        }
    }
}

}  // namespace
