/*
 * Drives the arena's formation screen with simulated touches against a test server, and checks the
 * cells, bench, labels and exact requests that result. A test opens the screen with formations(),
 * which loads the data of one user id and then empties the request log; after a gesture, sent()
 * waits for the network and returns what went out in between. Three numberings meet here: a cell
 * index from 0 to 8, a position from 1 to 5 counting a formation's active cells in rising order,
 * and 0 for the bench in requests. The long drag test is a sequence, so its steps cannot be
 * reordered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/castle/arena/CTacticsMenu.h"
#include "game/castle/heroes/CHero.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "tests/game/castle/arena/ArenaFixture.h"

namespace arenatest {
namespace {

using engine::Point;

class CTacticsMenuTest : public ArenaTest {
protected:
    // The user id selects the reply: 10001 gets the fixture's data, and a test that needs other
    // data adds a server rule for its own id before calling this. The log is cleared last, so that
    // the loading traffic does not show up in the first sent().
    CTacticsMenu* formations(const char* user = "10001") {
        setGlobalText(g_szUserID, user);
        CTacticsMenu* menu = show(CTacticsMenu::create());
        EXPECT_TRUE(flush());
        frame();
        server->clearRequests();
        return menu;
    }

    // Requests the server saw since the last call, as sent.
    std::vector<std::string> sent() {
        // Without this wait a request still under way would be missed here and turn up in the list
        // of a later step.
        EXPECT_TRUE(flush());
        std::vector<std::string> targets;
        for (const auto& request : server->requests())
            if (request.path != "/__settle") targets.push_back(request.target);
        server->clearRequests();
        return targets;
    }

    // A drag: touch, hold still past 100 ms, move to `to`, lift at `lift`.
    void drag(const Point& from, const Point& to, const Point& lift) {
        touchDown(0, from);
        // 150 ms is past the 100 ms limit, so the 2-point move that follows turns the touch into a
        // drag before the long move to the target.
        run(0.15);
        touchMove(0, Point(from.x + 2, from.y + 2));
        touchMove(0, to);
        touchUp(0, lift);
    }
    void drag(const Point& from, const Point& to) { drag(from, to, to); }

    static Point cell(int i) { return TaticField_Structure::cellCenter(i); }
    // A seated hero's icon stands 10 above the centre of its cell, so a drag that picks up a hero
    // starts here, while a drop is aimed at the cell itself.
    static Point icon(int i) { return Point(cell(i).x, cell(i).y + 10); }
    // Gives 0 for an empty cell; the hero ids in the replies used here start at 11.
    static int heroAt(const CTacticsMenu* menu, int i) {
        const CHero* hero = menu->getField(i).hero;
        return hero ? hero->m_iHeroID : 0;
    }
};

TEST_F(CTacticsMenuTest, PositionNumbersOfEveryFormation) {
    struct Row {
        int tag;
        std::vector<int> cells;  // cells of positions 1..5
    };
    const Row rows[] = {{7164, {0, 3, 4, 7, 8}},
                        {7165, {1, 2, 3, 5, 6}},
                        {7166, {1, 3, 5, 6, 8}},
                        {7167, {0, 2, 4, 6, 8}},
                        {7168, {0, 2, 3, 5, 7}},
                        // An unknown formation reads as the first one.
                        {9999, {0, 3, 4, 7, 8}},
                        {0, {0, 3, 4, 7, 8}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        int active = 0;
        // The count catches an extra active cell, which the loop over the five listed positions
        // would not notice.
        for (int c = 0; c < CTacticsMenu::kCells; ++c) active += CTacticsMenu::isActiveCell(row.tag, c) ? 1 : 0;
        EXPECT_EQ(active, 5);
        for (int p = 1; p <= 5; ++p) {
            const int c = row.cells[static_cast<size_t>(p - 1)];
            EXPECT_EQ(CTacticsMenu::cellOfPosition(row.tag, p), c);
            EXPECT_EQ(CTacticsMenu::positionOf(row.tag, c), p);
        }
    }
    // Cell 1 exists but is not part of 7164, while 9 and -1 are off the grid. All three give 0,
    // which cannot be mistaken for a position because those start at 1.
    EXPECT_EQ(CTacticsMenu::positionOf(7164, 1), 0);
    EXPECT_EQ(CTacticsMenu::positionOf(7164, 9), 0);
    EXPECT_EQ(CTacticsMenu::positionOf(7164, -1), 0);
    // The points fit a grid that is numbered down each column, with the columns going from right
    // to left: x = 600 - 126 * (i / 3), y = 434 - 126 * (i % 3). Cell 5 is column 1, row 2, so x =
    // 600 - 126 = 474 and y = 434 - 252 = 182.
    EXPECT_EQ(TaticField_Structure::cellCenter(0), Point(600, 434));
    EXPECT_EQ(TaticField_Structure::cellCenter(5), Point(474, 182));
    EXPECT_EQ(TaticField_Structure::cellCenter(8), Point(348, 182));
}

TEST_F(CTacticsMenuTest, FieldAndBenchFromTheFixtureReply) {
    // Zeroed first, so that the 5 below can only have come from the reply.
    g_iPKRemain = 0;
    CTacticsMenu* menu = formations();
    EXPECT_EQ(menu->getLoadingLabel(), nullptr);
    EXPECT_EQ(g_iPKRemain, 5);
    EXPECT_EQ(menu->getTactics(), 7164);
    // Entries 1 and 3 on the first and third active cells (0 and 4).
    EXPECT_EQ(heroAt(menu, 0), 11);
    EXPECT_EQ(heroAt(menu, 4), 13);
    EXPECT_EQ(heroAt(menu, 3), 0);
    EXPECT_EQ(menu->getField(0).hero->m_pIcon->getPosition(), icon(0));
    // The hero keeps its slot besides the sprite's own position; the two agree while the card is
    // at rest.
    EXPECT_EQ(menu->getField(0).hero->m_slotPosition, icon(0));
    EXPECT_EQ(menu->getField(0).name->getString(), "庞涓");
    EXPECT_EQ(menu->getField(4).name->getString(), "王翦");
    EXPECT_TRUE(menu->getField(0).frame->isVisible());
    EXPECT_FALSE(menu->getField(3).frame->isVisible());
    // The base marks an active cell and the frame an occupied one: cell 3 is active but empty, and
    // cell 1 is not part of 7164.
    EXPECT_TRUE(menu->getField(3).base->isVisible());
    EXPECT_FALSE(menu->getField(1).base->isVisible());

    ASSERT_EQ(menu->getBench().size(), 3u);
    ASSERT_EQ(menu->getBenchFrames().size(), 3u);
    EXPECT_EQ(menu->getBench()[0]->m_iHeroID, 21);
    // The bench has two columns 88 apart and rows 98 apart, starting at (76, 512). Card 1 is at x
    // = 76 + 88 = 164, and card 2 opens the next row at y = 512 - 98 = 414.
    EXPECT_EQ(menu->getBench()[1]->m_pIcon->getPosition(), Point(164, 512));
    EXPECT_EQ(menu->getBench()[2]->m_pIcon->getPosition(), Point(76, 414));
    EXPECT_EQ(menu->getBenchFrames()[2]->getPosition(), Point(76, 414));

    EXPECT_EQ(menu->getNameLabel()->getString(), "长蛇阵");
    EXPECT_EQ(menu->getTextLabel()->getString(), "增加上场武将的普通伤害能力");
    EXPECT_EQ(menu->getToggle(7164)->getSelectedIndex(), 1u);
    EXPECT_EQ(menu->getToggle(7165)->getSelectedIndex(), 0u);
}

TEST_F(CTacticsMenuTest, UnknownFormationFallsBackToTheFirst) {
    // The reply names formation 12, which is not a known tag. Places 1 and 2 therefore land on the
    // first two active cells of 7164, which are 0 and 3.
    ASSERT_TRUE(server->addRules(R"([{"match": "info/zf", "args": {"usersn": "10006"},
      "reply": {"code": "200", "id": "13", "data": {"pknum": 1, "tatics": "12",
        "heros": {"1": "11,7469", "2": "12,7470"}, "list": {}}}}])"));
    CTacticsMenu* menu = formations("10006");
    EXPECT_EQ(menu->getTactics(), 7164);
    EXPECT_EQ(heroAt(menu, 0), 11);
    EXPECT_EQ(heroAt(menu, 3), 12);
    EXPECT_EQ(menu->getNameLabel()->getString(), "长蛇阵");
}

// 7164 with heroes on places 1 and 3 to 7168: cells 0 and 3, the first and
// third active cells of 7168; the one request is the formation's.
TEST_F(CTacticsMenuTest, ChangingFormationReseatsByPlace) {
    CTacticsMenu* menu = formations();
    menu->SelectTactics(menu->getToggle(7168));
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=edit&ac=zf&usersn=10001&id=7168"});
    EXPECT_EQ(menu->getTactics(), 7168);
    EXPECT_EQ(heroAt(menu, 0), 11);
    EXPECT_EQ(heroAt(menu, 3), 13);
    EXPECT_EQ(heroAt(menu, 4), 0);
    EXPECT_EQ(menu->getField(3).hero->m_pIcon->getPosition(), icon(3));
    EXPECT_EQ(menu->getField(3).name->getString(), "王翦");
    // Cell 4 is not active in 7168, so it loses its name and base together with its hero, while
    // cell 2 becomes active and gains a base without a hero.
    EXPECT_EQ(menu->getField(4).name->getString(), "");
    EXPECT_FALSE(menu->getField(4).base->isVisible());
    EXPECT_TRUE(menu->getField(2).base->isVisible());
    EXPECT_EQ(menu->getTextLabel()->getString(), "增加上场武将的防御");
    EXPECT_EQ(menu->getToggle(7168)->getSelectedIndex(), 1u);
    EXPECT_EQ(menu->getToggle(7164)->getSelectedIndex(), 0u);

    // On to 7167 (corners and centre): places 1 and 3 are cells 0 and 4.
    server->clearRequests();
    menu->SelectTactics(menu->getToggle(7167));
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=edit&ac=zf&usersn=10001&id=7167"});
    EXPECT_EQ(heroAt(menu, 0), 11);
    EXPECT_EQ(heroAt(menu, 4), 13);

    // The formation in force again: nothing sent.
    server->clearRequests();
    menu->SelectTactics(menu->getToggle(7167));
    EXPECT_TRUE(sent().empty());
    // Choosing the current formation again must not untick its toggle.
    EXPECT_EQ(menu->getToggle(7167)->getSelectedIndex(), 1u);
}

TEST_F(CTacticsMenuTest, DragsAndTheRequestEachSends) {
    // At the start 11 is on cell 0, 13 on cell 4, and the bench holds 21, 22 and a third card. The
    // old and new values in the requests below are positions in 7164, whose cells 0, 3, 4, 7 and 8
    // are positions 1 to 5.
    CTacticsMenu* menu = formations();
    const Point bench0(76, 512);

    // A bench card on an inactive cell goes back and sends nothing.
    drag(bench0, cell(1));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(menu->getBench()[0]->m_pIcon->getPosition(), bench0);
    EXPECT_EQ(menu->getBench().size(), 3u);

    // A bench card (21) onto the empty active cell 3, position 2.
    drag(bench0, cell(3));
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=edit&ac=zf_hero&usersn=10001&id=21&old=0&new=2"});
    EXPECT_EQ(heroAt(menu, 3), 21);
    ASSERT_EQ(menu->getBench().size(), 2u);
    EXPECT_EQ(menu->getBenchFrames().size(), 2u);
    EXPECT_EQ(menu->getBench()[0]->m_iHeroID, 22);
    // The remaining cards close up, so a later drag from bench0 picks up 22.
    EXPECT_EQ(menu->getBench()[0]->m_pIcon->getPosition(), bench0);

    // A field hero back inside its own cell sends nothing.
    server->clearRequests();
    // Centres are 126 apart, so 30 to the right is still cell 0. The icon returns to its slot and
    // does not stay where it was lifted.
    drag(icon(0), Point(cell(0).x + 30, cell(0).y));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(heroAt(menu, 0), 11);
    EXPECT_EQ(menu->getField(0).hero->m_pIcon->getPosition(), icon(0));

    // A field hero onto an empty active cell: cell 0 (1) to cell 7 (4).
    drag(icon(0), cell(7));
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=edit&ac=zf_hero&usersn=10001&id=11&old=1&new=4"});
    EXPECT_EQ(heroAt(menu, 7), 11);
    EXPECT_EQ(heroAt(menu, 0), 0);
    EXPECT_FALSE(menu->getField(0).frame->isVisible());
    EXPECT_EQ(menu->getField(0).name->getString(), "");

    // Onto an occupied cell: 7 (4) to 4 (3), whose hero 13 ends the bench.
    server->clearRequests();
    drag(icon(7), cell(4));
    // One request covers both heroes: nothing separate is sent for 13, which 11 pushes out.
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=edit&ac=zf_hero&usersn=10001&id=11&old=4&new=3"});
    EXPECT_EQ(heroAt(menu, 4), 11);
    ASSERT_EQ(menu->getBench().size(), 3u);
    EXPECT_EQ(menu->getBench().back()->m_iHeroID, 13);
    EXPECT_EQ(menu->getBench().back()->m_pIcon->getPosition(), Point(76, 414));
    EXPECT_EQ(menu->getBenchFrames().size(), 3u);

    // A bench card onto an occupied cell swaps: 22 on cell 3, 21 to the bench.
    server->clearRequests();
    drag(bench0, cell(3));
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=edit&ac=zf_hero&usersn=10001&id=22&old=0&new=2"});
    EXPECT_EQ(heroAt(menu, 3), 22);
    EXPECT_EQ(menu->getBench().back()->m_iHeroID, 21);
    // One card left and one came in, so the frames must still match the cards one for one.
    EXPECT_EQ(menu->getBenchFrames().size(), menu->getBench().size());

    // Off the field: the hero leaves it for the bench.
    server->clearRequests();
    // For a hero from the field, a drop outside every cell is a move of its own, sent as new=0.
    // The same drop with a bench card changes nothing.
    drag(icon(4), Point(700, 600));
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=edit&ac=zf_hero&usersn=10001&id=11&old=3&new=0"});
    EXPECT_EQ(heroAt(menu, 4), 0);
    EXPECT_EQ(menu->getBench().back()->m_iHeroID, 11);
}

// A drag that passed over a free cell but is lifted beside every cell puts
// the bench card back; so does a drag the system cancels.
TEST_F(CTacticsMenuTest, DropOffTheFieldPutsTheCardBack) {
    CTacticsMenu* menu = formations();
    const Point bench0(76, 512);
    // The lift point decides the drop, not the last move: the touch was over cell 3, active and
    // empty, just before it ended at (700, 600).
    drag(bench0, cell(3), Point(700, 600));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(heroAt(menu, 3), 0);
    EXPECT_EQ(menu->getBench()[0]->m_pIcon->getPosition(), bench0);

    touchDown(0, icon(0));
    run(0.15);
    touchMove(0, Point(icon(0).x + 2, icon(0).y));
    touchMove(0, cell(7));
    // The last move was over cell 7, which is active and empty, yet a cancelled touch must not
    // seat the hero there.
    engine::Director::getInstance()->injectTouchCancel(0);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(heroAt(menu, 0), 11);
    EXPECT_EQ(menu->getField(0).hero->m_pIcon->getPosition(), icon(0));
}

TEST_F(CTacticsMenuTest, BenchScrollsOnlyFromNineCards) {
    std::string list;
    // Builds nine entries, from "1": "31,7472" to "9": "39,7472", the fewest cards that scroll.
    for (int k = 1; k <= 9; ++k) {
        if (k > 1) list += ",";
        list += "\"" + std::to_string(k) + "\": \"" + std::to_string(30 + k) + ",7472\"";
    }
    ASSERT_TRUE(server->addRules(R"([{"match": "info/zf", "args": {"usersn": "10007"},
      "reply": {"code": "200", "id": "13", "data": {"pknum": 1, "tatics": "7164", "heros": {}, "list": {)" +
                                 list + "}}}}]"));
    CTacticsMenu* menu = formations("10007");
    ASSERT_EQ(menu->getBench().size(), 9u);
    // A first move within 100 ms scrolls and cannot become a drag.
    touchDown(0, Point(76, 512));
    touchMove(0, Point(76, 505));
    EXPECT_EQ(menu->getMode(), CTacticsMenu::kModeScrollDown);
    // The wait is now longer than 100 ms, but the first move has already settled what this touch
    // does.
    run(0.2);
    touchMove(0, Point(76, 503));
    EXPECT_NE(menu->getMode(), CTacticsMenu::kModeDrag);
    touchUp(0, Point(76, 503));
    // The scroll is the distance from the touch down, 503 - 512 = -9, made up of moves of -7 and
    // -2. Cards and frames shift by the same amount.
    EXPECT_FLOAT_EQ(menu->getScroll(), -9);
    EXPECT_EQ(menu->getBench()[0]->m_pIcon->getPosition(), Point(76, 503));
    EXPECT_EQ(menu->getBenchFrames()[0]->getPosition(), Point(76, 503));
    // Outside 70 < x < 160 nothing moves.
    touchDown(0, Point(200, 300));
    touchMove(0, Point(200, 320));
    // The -9 of the touch before is not carried over.
    EXPECT_FLOAT_EQ(menu->getScroll(), 0);
    touchUp(0, Point(200, 320));
    EXPECT_TRUE(sent().empty());

    // Eight cards: a quick first move does nothing, a later still one drags.
    CTacticsMenu* eight = formations();
    touchDown(0, Point(76, 512));
    touchMove(0, Point(76, 505));
    EXPECT_EQ(eight->getMode(), CTacticsMenu::kModeIdle);
    run(0.2);
    touchMove(0, Point(76, 503));
    EXPECT_EQ(eight->getMode(), CTacticsMenu::kModeDrag);
    touchUp(0, Point(76, 503));
}

TEST_F(CTacticsMenuTest, StartNeedsFightsAndAHero) {
    CTacticsMenu* menu = formations();
    // Set after loading, because the data reply overwrites the count.
    g_iPKRemain = 0;
    menu->transToPK(nullptr);
    EXPECT_EQ(myPopUpMenu::getInstance()->getLabel()->getString(), "今天竞技次数已用完。");
    // The pop-up is a shared instance, so it is taken down before the next screen opens.
    myPopUpMenu::getInstance()->removeCover();

    ASSERT_TRUE(server->addRules(R"([{"match": "info/zf", "args": {"usersn": "10008"},
      "reply": {"code": "200", "id": "13", "data": {"pknum": 2, "tatics": "7165", "heros": {}, "list": {}}}}])"));
    // Loading gives the player fights again, so only the empty field can stop the start now.
    CTacticsMenu* empty = formations("10008");
    empty->transToPK(nullptr);
    DDWarningMenu* warning = nullptr;
    for (engine::Node* child : empty->getChildren())
        if (auto* found = dynamic_cast<DDWarningMenu*>(child)) warning = found;
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->getLabel()->getString(), "请选择上场武将");

    CTacticsMenu* ready = formations();
    ready->transToPK(nullptr);
    // A frame has to pass before the new scene is the running one.
    frame();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_EQ(running->getChildren()[0]->getClassName(), "CPKSelectMenu");
}

// A formation chosen before the screen's data came (or after it failed)
// is sent and lays out the empty field.
TEST_F(CTacticsMenuTest, FormationBeforeTheDataReply) {
    CTacticsMenu* menu = CTacticsMenu::create();
    // This menu is not put on a scene, so the test holds its own reference until the release() at
    // the end.
    menu->retain();
    menu->SelectTactics(menu->getToggle(7166));
    EXPECT_EQ(menu->getTactics(), 7166);
    // Cell 1 is the first active cell of 7166 and is not active in 7164, so its base shows that
    // the new layout was applied without the data.
    EXPECT_TRUE(menu->getField(1).base->isVisible());
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=edit&ac=zf&usersn=10001&id=7166"});
    menu->release();
}

}  // namespace
}  // namespace arenatest
