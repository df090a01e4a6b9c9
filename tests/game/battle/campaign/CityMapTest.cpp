/*
 * Checks the city map without a server: openMap shows it, and the tests hand reply text straight
 * to showRecv, then inspect the buttons, stars, fire and dialogs it leads to. Time moves only
 * through frame() and run(), so the loading turns, the fire animation and the time-out are checked
 * at chosen moments. Taps and drags go in through the fixture's touch helpers. A scene change is
 * given two frames before the new scene and the released textures are checked. Several tests call
 * openMap more than once, and each call yields a map that has had no reply yet.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/resources/TextureCache.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "tests/game/battle/campaign/CityMapFixture.h"
#include "tests/support/LogCapture.h"

using engine::Point;

namespace citymaptest {

TEST_F(CityMapTest, OpeningRegistersTheMapAsksForProgressAndTurnsTheLoadingSprite) {
    testsupport::LogCapture log;
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    DataModel* model = DataModel::getModel();
    EXPECT_EQ(model->getSceneId(), DataModel::kSceneCityMap);
    ASSERT_NE(map->getHUD(), nullptr);
    EXPECT_EQ(map->getHUD()->getParent(), map->getParent());

    // Anchor (0, 0.5) at (0, 320) fixes the left edge at x = 0 and centres the picture vertically
    // on 320, so the scale of 2 grows it to the right and evenly up and down.
    ASSERT_NE(map->getBackground(), nullptr);
    EXPECT_EQ(textureOf(map->getBackground()), "guanKaMeun_bg.jpg");
    EXPECT_EQ(map->getBackground()->getTag(), SysMenu::kBackgroundTag);
    EXPECT_EQ(map->getBackground()->getAnchorPoint(), Point(0, 0.5f));
    EXPECT_EQ(map->getBackground()->getPosition(), Point(0, 320));
    EXPECT_EQ(map->getBackground()->getScale(), 2.0f);
    ASSERT_NE(map->getLoading(), nullptr);
    EXPECT_EQ(map->getLoading()->getPosition(), Point(480, 320));
    EXPECT_EQ(map->getLoading()->getZOrder(), 320);
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_EQ(map->getHUD()->getBackButton()->getPosition(), Point(66, 42));

    // No buttons before the reply.
    for (int city = 1; city <= SysMenu::kCityCount; ++city) {
        EXPECT_EQ(map->getCityButton(city), nullptr);
        EXPECT_FALSE(map->isCityOpen(city));
    }
    // Half a second is far below the time-out, so this sees only the turning sprite.
    run(0.5);
    EXPECT_GT(map->getLoading()->getRotation(), 0.0f);
    // The request line is demanded in the log only when g_bTestVersion is set; otherwise the check
    // passes whatever was logged.
    EXPECT_TRUE(log.contains("http send: http://game.test/?ct=tower&ac=progress&usersn=10001") || !g_bTestVersion);
}

TEST_F(CityMapTest, CitiesOpenAndShowTheirStarsAsTheProgressTells) {
    struct Case {
        const char* name;
        const char* data;
        int open;                // cities 1 .. open are open
        std::vector<int> stars;  // stars of the open cities, in order
    };
    // The city count is held within 1 to 12: 0, -4, null data and the text "5" all give 1, and 13
    // gives 12. Star keys must be plain numbers of a city, so "0", "13", "-1", "01" and "x" are
    // ignored, and a star count given as text counts as 0. In the odd row city 1 therefore shows 0
    // although "1" is "7", while city 2 shows its 4.
    const Case cases[] = {
        {"nothing reached", R"({"city":0})", 1, {0}},
        {"no data", R"(null)", 1, {0}},
        {"partly", R"({"city":3,"star":{"1":18,"2":5,"3":0}})", 3, {18, 5, 0}},
        {"all twelve",
         R"({"city":12,"star":{"1":1,"2":2,"3":3,"4":4,"5":5,"6":6,"7":7,"8":8,"9":9,"10":10,"11":11,"12":12}})",
         12,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"beyond the last city", R"({"city":13,"star":{"12":18}})", 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 18}},
        {"below the first", R"({"city":-4})", 1, {0}},
        {"city as text", R"({"city":"5","star":{"1":3}})", 1, {3}},
        {"odd star keys and values",
         R"({"city":2,"star":{"0":9,"13":9,"-1":9,"01":9,"1":"7","2":4,"x":1}})",
         2,
         {0, 4}},
        {"stars not an object", R"({"city":2,"star":[18,18]})", 2, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new map, so no buttons or stars carry over from the row before.
        SysMenu* map = openMap();
        ASSERT_NE(map, nullptr);
        map->showRecv(progressReply(c.data).c_str());
        frame();
        for (int city = 1; city <= SysMenu::kCityCount; ++city) {
            SCOPED_TRACE(city);
            const bool open = city <= c.open;
            EXPECT_EQ(map->isCityOpen(city), open);
            engine::MenuItemImage* button = map->getCityButton(city);
            ASSERT_NE(button, nullptr);
            // Tags run from 101 for city 1 to 112 for city 12.
            EXPECT_EQ(button->getTag(), 100 + city);
            EXPECT_EQ(button->getPosition(), SysMenu::cityPosition(city));
            // Locked cities have a button too; only its normal picture differs, while the pressed
            // picture is the same in both states.
            EXPECT_EQ(textureOf(button->getNormalImage()),
                      open ? SysMenu::openPicture(city) : SysMenu::lockedPicture(city));
            EXPECT_EQ(textureOf(button->getSelectedImage()), SysMenu::pressedPicture(city));
            engine::LabelTTF* label = map->getStarLabel(city);
            engine::Sprite* icon = map->getStarIcon(city);
            ASSERT_NE(label, nullptr);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(label->isVisible(), open);
            EXPECT_EQ(icon->isVisible(), open);
            // The stars vector holds entries for the open cities only, so reading it for a locked
            // one would run past its end. The text of a hidden label is left unchecked.
            if (open) {
                EXPECT_EQ(label->getString(), "(" + std::to_string(c.stars[city - 1]) + "/18)");
            }
            // Both hang 80 below the city's centre, with the icon 50 to the left of the label.
            EXPECT_EQ(label->getPosition(), SysMenu::cityPosition(city) - Point(0, 80));
            EXPECT_EQ(icon->getPosition(), SysMenu::cityPosition(city) - Point(50, 80));
            EXPECT_EQ(icon->getScale(), 0.5f);
        }
        // The fire marks the last open city: with {"city":3} it stands on city 3, and with 13 on
        // city 12.
        EXPECT_EQ(map->getFireCity(), c.open);
        ASSERT_NE(map->getFire(), nullptr);
        EXPECT_EQ(map->getFire()->getPosition(), SysMenu::cityPosition(c.open));
        EXPECT_EQ(map->getFire()->getZOrder(), 320);
        EXPECT_FALSE(map->getLoading()->isVisible());
    }
}

TEST_F(CityMapTest, TheTableOfCities) {
    EXPECT_EQ(SysMenu::cityPosition(1), Point(254, 540));
    EXPECT_EQ(SysMenu::cityPosition(9), Point(992, 192));
    EXPECT_EQ(SysMenu::cityPosition(12), Point(1112, 560));
    // City 1 has the same picture for both states. It can't be locked, since the open count never
    // falls below 1.
    EXPECT_EQ(SysMenu::lockedPicture(1), "cheng_1.png");
    EXPECT_EQ(SysMenu::openPicture(1), "cheng_1.png");
    EXPECT_EQ(SysMenu::lockedPicture(10), "cheng_10_unlock.png");
    EXPECT_EQ(SysMenu::openPicture(10), "cheng_10.png");
    EXPECT_EQ(SysMenu::pressedPicture(12), "cheng_12_click.png");
    // The pairs are the number in the reply and the cities opened, with values on and just past
    // both ends: 0 and 1 both give 1, 12 and 13 both give 12.
    const std::vector<std::pair<int, int>> counts = {{-1, 1}, {0, 1}, {1, 1}, {7, 7}, {12, 12}, {13, 12}, {99, 12}};
    for (const auto& count : counts) EXPECT_EQ(SysMenu::openCount(count.first), count.second) << count.first;
}

TEST_F(CityMapTest, OnlyASuccessfulReplyBuildsTheMap) {
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    // The capture starts after the map has opened, so the log checks see only what the replies
    // cause.
    testsupport::LogCapture log;
    // Four replies that must not build the map: a code other than 200, text that is not JSON, a
    // null pointer, and a reply without any code. None may crash, and the map must still accept a
    // good reply afterwards.
    map->showRecv(R"({"code":"409","id":"19","data":{"city":5}})");
    map->showRecv("not json");
    map->showRecv(nullptr);
    map->showRecv(R"({"id":"19","data":{"city":5}})");
    EXPECT_TRUE(log.contains("---getData"));
    // "---getData" is also the beginning of "---getData200", so the line above alone would not
    // tell a refused reply from an accepted one.
    EXPECT_FALSE(log.contains("---getData200"));
    EXPECT_EQ(map->getCityButton(1), nullptr);
    EXPECT_TRUE(map->getLoading()->isVisible());

    // "code" and "id" as numbers read the same.
    map->showRecv(R"({"code":200,"id":19,"data":{"city":2}})");
    EXPECT_TRUE(log.contains("---getData200"));
    EXPECT_TRUE(log.contains("---get新手Data"));
    EXPECT_TRUE(map->isCityOpen(2));
    EXPECT_FALSE(map->getLoading()->isVisible());
}

TEST_F(CityMapTest, ALaterReplyRefreshesTheSameButtons) {
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    map->showRecv(progressReply(R"({"city":2,"star":{"1":18,"2":3}})").c_str());
    // The pointers and the child count are kept from the first reply. If the second reply built
    // new nodes, the old ones would lie under them or the count would grow.
    engine::MenuItemImage* first = map->getCityButton(1);
    engine::Sprite* fire = map->getFire();
    const size_t children = map->getChildren().size();
    map->showRecv(progressReply(R"({"city":4,"star":{"1":18,"2":6,"3":1}})").c_str());
    EXPECT_EQ(map->getCityButton(1), first);
    EXPECT_EQ(map->getFire(), fire);
    EXPECT_EQ(map->getChildren().size(), children);
    // The second reply moves the fire from city 2 to 4 and changes city 2 from 3 stars to 6. City
    // 4 is open but has no star entry, so it reads "(0/18)" and is shown, while city 5 stays
    // locked and its label hidden.
    EXPECT_EQ(map->getFireCity(), 4);
    EXPECT_TRUE(map->isCityOpen(4));
    EXPECT_EQ(map->getStarLabel(2)->getString(), "(6/18)");
    EXPECT_EQ(map->getStarLabel(4)->getString(), "(0/18)");
    EXPECT_TRUE(map->getStarLabel(4)->isVisible());
    EXPECT_FALSE(map->getStarLabel(5)->isVisible());
}

TEST_F(CityMapTest, TheFireBurnsThroughItsFrames) {
    // The sheet with three frames has to be in place before the map opens and the reply creates
    // the fire.
    deliverFireSheet(3);
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    map->showRecv(progressReply(R"({"city":2})").c_str());
    engine::Sprite* fire = map->getFire();
    ASSERT_NE(fire, nullptr);
    std::vector<Point> seen;
    // The samples fall at about 0.07, 0.22, 0.37 and 0.52 seconds. The short lead keeps them away
    // from the multiples of 0.15, where a small timing error could pick the neighbouring frame.
    run(0.07);
    for (int i = 0; i < 4; ++i) {
        seen.push_back(fire->getTextureRect().origin);
        run(0.15);
    }
    // Each frame is 16 wide, so the texture origin steps through 0, 16 and 32, and the fourth
    // sample is back at 0: the animation loops.
    EXPECT_EQ(seen, (std::vector<Point>{Point(0, 0), Point(16, 0), Point(32, 0), Point(0, 0)}));
}

TEST_F(CityMapTest, NoReplyWithinFourteenTurnsShowsTheTimeOut) {
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    // Just before fourteen seconds the count already reads 14, because the last turn is still
    // running. The dialog comes only when that turn ends, within the next 0.1 seconds.
    run(13.95);
    EXPECT_TRUE(warningsOn(map).empty());
    EXPECT_EQ(map->getLoadingCount(), 14);
    run(0.1);
    const std::vector<DDWarningMenu*> dialogs = warningsOn(map);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getLabel()->getString(), "连接超时。。。");
    EXPECT_EQ(dialogs[0]->getMode(), DDWarningMenu::kModeLogInAgain);
    EXPECT_EQ(dialogs[0]->getZOrder(), 320);
    EXPECT_EQ(dialogs[0]->getPosition(), Point(0, 0));
    // The time-out resets the count and stops the sprite. The further three seconds show that the
    // turning does not start again and no second dialog is added.
    EXPECT_EQ(map->getLoadingCount(), 0);
    const float stopped = map->getLoading()->getRotation();
    run(3.0);
    EXPECT_EQ(map->getLoading()->getRotation(), stopped);
    EXPECT_EQ(warningsOn(map).size(), 1u);
}

TEST_F(CityMapTest, AReplyInTimeStopsTheTurns) {
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    run(3.0);
    map->showRecv(progressReply(R"({"city":1})").c_str());
    // Together with the first three seconds this is 23, well past the fourteen after which an
    // unanswered map would show its dialog.
    run(20.0);
    EXPECT_TRUE(warningsOn(map).empty());
    EXPECT_FALSE(map->getLoading()->isVisible());
}

TEST_F(CityMapTest, TappingAnOpenCityOpensItsStages) {
    testsupport::LogCapture log;
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    map->showRecv(progressReply(R"({"city":3,"star":{"1":18,"2":5,"3":0}})").c_str());
    // The frame after the reply comes before the tap, so that the new buttons have been through
    // one update when the touch arrives.
    frame();
    tapAt(SysMenu::cityPosition(2));
    frame();
    frame();
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"MEU10004.mp3"});
    // The chosen city is written to the level record, which outlives the map and is where the
    // choice can be read once the map is gone.
    EXPECT_EQ(BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city, 2);
    DataModel* model = DataModel::getModel();
    EXPECT_EQ(model->getSceneId(), DataModel::kSceneStageMenu);
    EXPECT_NE(running<StageMenu>(), nullptr);
    EXPECT_EQ(model->getStageMenu(), running<StageMenu>());
    // The map must be truly destroyed and not just hidden: the model's pointer is cleared, its
    // destructor has logged, and its pictures are out of the texture cache.
    EXPECT_EQ(running<SysMenu>(), nullptr);
    EXPECT_EQ(model->getCityMap(), nullptr);
    EXPECT_TRUE(log.contains("delete SysMenu"));
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("cheng_2_unlock.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("guanKaMeun_bg.jpg"), nullptr);
}

TEST_F(CityMapTest, TappingALockedCityTellsItIsLocked) {
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    map->showRecv(progressReply(R"({"city":3})").c_str());
    frame();
    // Only cities 1 to 3 are open, so city 5 answers with a message box. It plays the same sound
    // as an open city, but the scene, the scene id and the level record stay as they were.
    tapAt(SysMenu::cityPosition(5));
    frame();
    myPopUpMenu* box = myPopUpMenu::getInstance();
    EXPECT_EQ(box->getParent(), engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(box->getLabel(), nullptr);
    EXPECT_EQ(box->getLabel()->getString(), "关卡尚未解锁");
    EXPECT_EQ(box->getButtons(), 1);
    EXPECT_EQ(box->getTarget(), nullptr);
    EXPECT_EQ(box->getKind(), myPopUpMenu::kKindMessage);
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"MEU10004.mp3"});
    EXPECT_EQ(running<SysMenu>(), map);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneCityMap);
    EXPECT_EQ(BaseAttributes::sharedBaseAttributes()->getLevelRecord()->city, 0);
}

TEST_F(CityMapTest, DraggingPansWithinItsRange) {
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    map->showRecv(progressReply(R"({"city":1})").c_str());
    struct Drag {
        float dx;
        float x;  // the map's x after it
    };
    // The rows build on each other, since the map keeps its x from one drag to the next. A move
    // that would leave the range -288 to 0 is dropped whole, not cut to the edge: from -250 a drag
    // of -50 would reach -300, so x stays -250, while -38 lands exactly on -288 and is taken.
    const Drag drags[] = {
        {40, 0},       // right at x = 0: nothing
        {-100, -100},  //
        {-150, -250},  //
        {-50, -250},   // would pass -288
        {-38, -288},   // just to the end
        {60, -228},    //
        {300, -228},   // would pass 0
    };
    for (const Drag& drag : drags) {
        // Every drag begins at the same screen point, however far the map has already moved; only
        // the difference between the touches counts.
        const Point from(800, 620);
        touch("began", from);
        touch("moved", from + Point(drag.dx, 0));
        touch("ended", from + Point(drag.dx, 0));
        EXPECT_FLOAT_EQ(map->getPosition().x, drag.x) << drag.dx;
        EXPECT_FLOAT_EQ(map->getPosition().y, 0.0f);
    }
}

TEST_F(CityMapTest, TheBackButtonReturnsToTheCastle) {
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    map->showRecv(progressReply(R"({"city":1})").c_str());
    frame();
    // Shows that the picture was in the cache before leaving, so its absence afterwards is a real
    // release and not a picture that was never loaded.
    ASSERT_NE(engine::TextureCache::getInstance()->textureForKey("cheng_1.png"), nullptr);
    // This is the back button's position as checked in the opening test; it must change here too
    // if the button moves.
    tapAt(Point(66, 42));
    frame();
    frame();
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"MEU10004.mp3"});
    EXPECT_NE(running<CMyCastle>(), nullptr);
    EXPECT_EQ(DataModel::getModel()->getCityMap(), nullptr);
    for (const char* name :
         {"guanKaMeun_bg.jpg", "loading.png", "cheng_1.png", "cheng_7_unlock.png", "cheng_12_click.png"})
        EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey(name), nullptr) << name;
}

TEST_F(CityMapTest, TutorialPromptsByFlagsAndLevel) {
    struct Case {
        std::map<int, int> flags;
        int level;
        int dialog;
    };
    // Each row gives tutorial flags by number, the player's level and the expected dialog, where 0
    // means none. Several rows differ from a neighbour in one input only: flag 14 at level 2 gives
    // 12, but nothing at level 3 or once flag 1 is also 1. A flag missing from the map does not
    // count as 1, as the empty map shows.
    const Case cases[] = {
        {{{1, 1}}, 1, 2},
        {{{1, 1}}, 2, 0},
        {{{14, 1}}, 2, 12},
        {{{14, 1}, {1, 1}}, 2, 0},
        {{{14, 1}}, 3, 0},
        {{{6, 1}, {9, 2}, {21, 1}}, 2, 36},
        {{{6, 1}, {9, 1}, {21, 1}}, 2, 0},
        {{{11, 1}, {22, 2}, {23, 1}}, 3, 37},
        {{{11, 2}, {23, 1}}, 3, 40},
        {{{11, 2}, {23, 1}}, 4, 0},
        {{{23, 2}, {10, 1}, {24, 2}}, 4, 43},
        {{{23, 2}, {10, 1}, {24, 2}}, 5, 0},
        {{{1, 1}, {14, 1}}, 1, 2},  // the first row that holds
        {{}, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SysMenu::guideDialogFor(c.flags, c.level), c.dialog) << c.level;

    testsupport::LogCapture log;
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    // The flags and the level are set after the map has opened, because they are read when the
    // reply is handled. Flag 1 at level 1 is the first row above, hence dialog 2; the values under
    // 6 and 21 appear in the log line.
    DDGameTutorial::getIntance()->m_mapTutorial = {{1, 1}, {6, 2}, {21, 1}};
    g_iPlayerLevel = 1;
    map->showRecv(progressReply(R"({"city":1})").c_str());
    EXPECT_TRUE(log.contains("---firstHeroUpgrade:2, thirdTD:1, g_iPlayerLevel:1"));
    EXPECT_TRUE(log.contains("showDialogBox2"));
    // The guide is an ordinary child of the map with no getter used here, so it is found by its
    // type among the children.
    DDGameGuide* guide = nullptr;
    for (engine::Node* child : map->getChildren())
        if (auto* found = dynamic_cast<DDGameGuide*>(child)) guide = found;
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getZOrder(), DDGameGuide::kZOrder);
    EXPECT_EQ(guide->getPosition(), Point(0, 0));
    EXPECT_EQ(guide->getEntryNumber(), 2);
    EXPECT_TRUE(guide->isDialogShowing());

    // No prompt once the flags say otherwise.
    SysMenu* again = openMap();
    ASSERT_NE(again, nullptr);
    // The level is still 1 from above, so only the flag's change from 1 to 2 keeps the prompt
    // away.
    DDGameTutorial::getIntance()->m_mapTutorial = {{1, 2}};
    again->showRecv(progressReply(R"({"city":1})").c_str());
    for (engine::Node* child : again->getChildren()) EXPECT_EQ(dynamic_cast<DDGameGuide*>(child), nullptr);
}

TEST_F(CityMapTest, OnTheSmallWindowEveryPictureIsAtHalfScale) {
    useFrame(480, 320);
    // Both the frame size and the scale factor must be set before openMap, since the nodes take
    // their scale when they are made.
    engine::Director::getInstance()->setContentScaleFactor(0.5f);  // the half-size art, as at launch
    SysMenu* map = openMap();
    ASSERT_NE(map, nullptr);
    map->showRecv(progressReply(R"({"city":2})").c_str());
    // All scales are half of those on the normal window: the background goes from 2 to 1 and the
    // star icon from 0.5 to 0.25. Positions do not change, as they are in design coordinates and
    // not in window pixels.
    EXPECT_EQ(map->getBackground()->getScale(), 1.0f);
    EXPECT_EQ(map->getLoading()->getScale(), 0.5f);
    EXPECT_EQ(map->getCityButton(1)->getScale(), 0.5f);
    EXPECT_EQ(map->getCityButton(1)->getPosition(), Point(254, 540));
    EXPECT_EQ(map->getStarIcon(1)->getScale(), 0.25f);
    EXPECT_EQ(map->getHUD()->getBackButton()->getScale(), 0.5f);
    EXPECT_EQ(map->getHUD()->getBackButton()->getPosition(), Point(66, 42));
}

}  // namespace citymaptest
