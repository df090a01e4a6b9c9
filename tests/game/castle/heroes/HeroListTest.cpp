/*
 * Checks how the hero list reply is read, how the two-column icon list is laid out and dragged,
 * and how often the hero screens ask for that list. The reader is a plain function from JSON to
 * records and needs no fixture. The column list hangs its icons, frames and selection frame on a
 * screen and moves them together, so those tests run on the shared heroes fixture.
 */
#include <gtest/gtest.h>

#include <json/json.h>

#include <string>

#include <functional>
#include "engine/nodes/Sprite.h"
#include "engine/scene/Layer.h"

#include "game/castle/heroes/CHero_PowerUpMenu.h"
#include "game/castle/heroes/CHero_Training.h"
#include "game/castle/heroes/CPK_HeroUpgrade.h"
#include "game/castle/heroes/HeroColumnList.h"
#include "game/castle/heroes/IntensifyHeroList.h"
#include "game/core/records/JsonField.h"
#include "tests/game/castle/heroes/HeroesFixture.h"

namespace heroestest {
namespace {

using engine::Point;

// A text that does not parse is reported with its content, but the test goes on with whatever
// value was left.
Json::Value parse(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(JsonField::parse(text.data(), text.data() + text.size(), value)) << text;
    return value;
}

TEST(IntensifyHeroListTest, ReadsEveryFieldOfTheHeroRecord) {
    // Five entries go in and three come out: "3" has no info and the info of "4" is a number.
    // heroes[2] is therefore the entry with key "5".
    const auto heroes = IntensifyHeroList::read(
        parse(R"({"1":{"info":"501,7474,12,谋士,100,200,3000,50,60,5,104.5,7,8,9,400","skill":"3,7"},)"
              R"("2":{"info":"502,7470,3,猛将,1,2,3,4,5"},"3":{"skill":"1,2"},"4":{"info":7},)"
              R"("5":{"info":"503,7471,1,x,1,2,3,4,5,6,7,8,9,10,11","skill":"9"}})"));
    ASSERT_EQ(heroes.size(), 3u) << "entries without an info text are skipped";
    const IntensifyHero& a = heroes[0];
    EXPECT_EQ(a.id, 501);
    EXPECT_EQ(a.kind, 7474);
    EXPECT_EQ(a.level, 12);
    EXPECT_EQ(a.type, "谋士");
    EXPECT_EQ(a.attack, 100);
    EXPECT_EQ(a.defence, 200);
    EXPECT_EQ(a.health, 3000);
    EXPECT_EQ(a.hit, 50);
    EXPECT_EQ(a.dodge, 60);
    EXPECT_EQ(a.trainedAttack, 5);
    // The eleventh field is read twice, as the whole number 104 and as the unrounded grade value
    // 104.5.
    EXPECT_EQ(a.trainedDefence, 104);
    EXPECT_FLOAT_EQ(a.gradeValue, 104.5f);
    EXPECT_EQ(a.trainedHealth, 7);
    EXPECT_EQ(a.trainedHit, 8);
    EXPECT_EQ(a.trainedDodge, 9);
    EXPECT_EQ(a.nextExp, 400);
    EXPECT_EQ(a.skills[0], 3);
    EXPECT_EQ(a.skills[1], 7);
    // A short record keeps what it has; the rest reads 0.
    EXPECT_EQ(heroes[1].id, 502);
    // This record ends after nine fields, with dodge as the last one.
    EXPECT_EQ(heroes[1].dodge, 5);
    EXPECT_EQ(heroes[1].nextExp, 0);
    EXPECT_EQ(heroes[1].skills[0], 0);
    EXPECT_EQ(heroes[2].skills[0], 9);
    EXPECT_EQ(heroes[2].skills[1], 0);
}

TEST(IntensifyHeroListTest, OddDataReadsAsNoHeroesAndLongListsAreCapped) {
    // An array, a string, a number and null must all be taken without a failure, since the reader
    // expects an object of entries.
    for (const char* odd : {"[]", "\"x\"", "7", "null", "{}"}) EXPECT_TRUE(IntensifyHeroList::read(parse(odd)).empty());
    std::string big = "{";
    // Makes 20 entries more than the cap; the surplus is dropped rather than the whole list
    // refused.
    for (int k = 1; k <= IntensifyHeroList::kMaxHeroes + 20; ++k)
        big += (k > 1 ? "," : "") + std::string("\"") + std::to_string(k) + "\":{\"info\":\"" + std::to_string(k) +
               ",7469,1,t,1,1,1,1,1,0,0,0,0,0,10\"}";
    EXPECT_EQ(IntensifyHeroList::read(parse(big + "}")).size(), static_cast<size_t>(IntensifyHeroList::kMaxHeroes));
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class HeroColumnListTest : public HeroesTest {};

// Icon k stands in column k % 2 (x 86 or 174) and row k / 2, with rows 98 apart from 512
// downwards. Eight heroes fill four rows and stay put; the ninth opens a fifth row and makes the
// list movable.
TEST_F(HeroColumnListTest, PlacesTwoColumnsAndDragsOnlyPastEightHeroes) {
    struct Case {
        int heroes;
        bool moves;
    };
    for (const Case c : {Case{8, false}, Case{9, true}}) {
        SCOPED_TRACE(c.heroes);
        engine::Layer* screen = engine::Layer::create();
        m_scene->addChild(screen);
        HeroColumnList list(10.0f);
        list.attach(screen, Point(960, 960));
        for (int k = 0; k < c.heroes; ++k) list.add(engine::Sprite::create("icon_hero_7469.png"));
        EXPECT_EQ(list.icon(1)->getPosition(), Point(174, 512));
        EXPECT_EQ(list.icon(2)->getPosition(), Point(86, 414));
        EXPECT_EQ(list.frame(3)->getPosition(), Point(174, 414));
        ASSERT_TRUE(list.select(1));
        list.began(Point(130, 300));
        list.moved(Point(130, 330));
        // The finger went from 300 to 330, so a movable row goes from 512 to 542, and its frames
        // go with it.
        const float y = c.moves ? 542 : 512;
        EXPECT_EQ(list.icon(1)->getPositionY(), y);
        EXPECT_EQ(list.frame(1)->getPositionY(), y);
        EXPECT_EQ(list.selectionFrame()->getPositionY(), y);
        EXPECT_EQ(list.dragState(), c.moves ? HeroColumnList::kDragUp : HeroColumnList::kNoDrag);
        if (c.moves) {
            // Up until the last row is above 160, then it holds.
            list.moved(Point(130, 400));
            list.moved(Point(130, 430));
            // The limit is tested before a move, not by clamping after it. With an offset of 30
            // the last row is at 150, so the 70 to 400 still counts and takes it to 220. That is
            // above 160, so the step to 430 moves nothing.
            EXPECT_EQ(list.icon(c.heroes - 1)->getPositionY(), 512 - 4 * 98 + 100);
            // Down until the first row is below 512 again.
            list.moved(Point(130, 300));
            list.moved(Point(130, 200));
            // The held step still updated the finger position, so going to 300 counts as 130 down:
            // 612 - 130 = 482. The first row is then below 512 and the step to 200 is held.
            EXPECT_EQ(list.icon(0)->getPositionY(), 482);
            EXPECT_EQ(list.dragState(), HeroColumnList::kDragDown);
        }
        // Hits are tested against the places after the drag, and a point on no icon gives -1.
        EXPECT_EQ(list.indexAt(list.icon(2)->getPosition()), 2);
        EXPECT_EQ(list.indexAt(Point(600, 300)), -1);
        list.clear();
        EXPECT_EQ(screen->getChildren().size(), 1u) << "only the selection frame stays";
        EXPECT_EQ(list.selected(), -1);
        screen->removeFromParentAndCleanup(true);
    }
}

// No reply is scripted, so the list never arrives. Each screen asks once and three times more; the
// further flushes would show an endless retry.
TEST_F(HeroColumnListTest, EveryHeroScreenAsksForItsListABoundedNumberOfTimes) {
    struct Case {
        const char* screen;
        // The screens have separate create() functions, so each is wrapped to return the common
        // Layer pointer.
        std::function<engine::Layer*()> make;
    };
    const Case cases[] = {
        {"upgrade", [] { return CPK_HeroUpgrade::create(); }},
        {"training", [] { return CHero_Training::create(); }},
        {"re-roll", [] { return CHero_PowerUpMenu::create(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        show(c.make());
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(flush());
        EXPECT_EQ(sent(), std::vector<std::string>(4, "/?ct=info&ac=intensify&usersn=10001"));
    }
}

}  // namespace
}  // namespace heroestest
