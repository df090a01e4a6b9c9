/*
 * Drives the seven-day sign-in pop-up over a castle, against a loopback server whose replies each
 * test scripts. A test serves its rules first, then makes a castle with castleWith, opens the
 * pop-up and presses the buttons of its cells. The helper board() writes the JSON of a board
 * reply, and openBoard() hands back the pop-up once that reply has been taken. The count
 * g_iLoginReward runs through the tests: it follows the open days of a board reply, drops with an
 * accepted claim, and at zero the castle loses its glow when the pop-up closes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "game/core/app/GameGlobals.h"
#include "game/items/rewards/LoginReward_Scene.h"
#include "game/items/rewards/PlayerLvReward_Scene.h"
#include "game/items/rewards/RewardItem.h"
#include "tests/game/items/rewards/SignInAndLevelFixture.h"

namespace {

using engine::Point;

// Seven days: the first `collected` collected, then `open` collectable, the
// rest to come; every fourth day gives golden chests.
std::string board(int collected, int open, const std::string& id = "44") {
    std::string days;
    for (int d = 1; d <= 7; ++d) {
        // With collected 1 and open 3, day 1 gets state 1, days 2 to 4 get state 0 and days 5 to 7
        // get state 2.
        const int state = d <= collected ? 1 : d <= collected + open ? 0 : 2;
        // Day d has the id 10 + d, so the claim of day 2 shows up in the requests as id=12. Day 4
        // is the one multiple of four in the week: it gives 1 chest, while day 2 gives 200 coins.
        days += std::string(d > 1 ? "," : "") + "{\"id\":" + std::to_string(10 + d) + ",\"date\":" + std::to_string(d) +
                ",\"type\":" + (d % 4 == 0 ? "2" : "1") + ",\"num\":" + std::to_string(d % 4 == 0 ? 1 : 100 * d) +
                ",\"state\":" + std::to_string(state) + "}";
    }
    return "{\"code\":\"200\",\"id\":\"" + id + "\",\"data\":[" + days + "]}";
}

class LoginRewardTest : public rewardstest::RewardsTest {
protected:
    // Opens the pop-up and returns it after its reply, so the castle and a rule for the board must
    // exist before the call. If no pop-up is found, the expectation fails and null comes back.
    LoginReward_Scene* openBoard(CMyCastle* castle) {
        castle->openLoginRewardMenu(nullptr);
        LoginReward_Scene* found = nullptr;
        for (engine::Node* child : castle->getChildren())
            if (auto* b = dynamic_cast<LoginReward_Scene*>(child)) found = b;
        // An ASSERT would not compile here: it returns without a value, and this function returns
        // a pointer.
        EXPECT_NE(found, nullptr);
        // The pop-up asks for its board on the next frame, so its cells can be read only after
        // this step.
        EXPECT_TRUE(answered());
        return found;
    }
};

TEST_F(LoginRewardTest, DaysAreLaidOutAndCollectedOneByOneUntilTheReminderStops) {
    // The two boards are served in turn: the first opening finds days 2 to 4 open, the second
    // finds day 4 alone. The "*" lets one claim rule answer for whichever day is pressed.
    serve("[{\"match\":\"reward/\",\"replies\":[" + board(1, 3) + "," + board(3, 1) +
          "]},{\"match\":\"reward/sign\",\"args\":{\"id\":\"*\"},\"reply\":{\"code\":\"200\",\"id\":\"45\"}}]");
    CMyCastle* castle = castleWith(3, 0);
    ASSERT_NE(castle->getLoginGlow(), nullptr);

    LoginReward_Scene* board1 = openBoard(castle);
    ASSERT_EQ(board1->cells().size(), 7u);
    EXPECT_EQ(g_iLoginReward, 3);
    // The first six days stand in a row from x 90 to x 740; the seventh has a place of its own.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(board1->cells()[i]->getPosition(), Point(90 + 130.0f * i, 100));
    EXPECT_EQ(board1->cells()[6]->getPosition(), Point(567, 300));
    const int states[7] = {1, 0, 0, 0, 2, 2, 2};
    for (size_t i = 0; i < 7; ++i) {
        RewardItem* cell = board1->cells()[i];
        EXPECT_EQ(cell->getState(), states[i]) << i;
        // Button and effect belong to open days alone. The glow also stays on collected days, so
        // just the days to come go without it.
        EXPECT_EQ(cell->getButtonMenu() != nullptr, states[i] == 0) << i;
        EXPECT_EQ(cell->getEffect() != nullptr, states[i] == 0) << i;
        EXPECT_EQ(cell->getGlow() != nullptr, states[i] != 2) << i;
    }

    // Day 2 (knife coins): a double press sends one claim.
    RewardItem* day2 = board1->cells()[1];
    press(day2->getButtonMenu());
    // This press comes before the reply, while the button is still there, so the cell itself has
    // to hold back the second claim.
    press(day2->getButtonMenu());
    ASSERT_TRUE(flush());
    EXPECT_EQ(sentCount("ac=sign&usersn=10001&id=12"), 1u);
    EXPECT_TRUE(messageShown("获得200刀币"));
    EXPECT_EQ(day2->getState(), RewardItem::kCollected);
    EXPECT_EQ(day2->getButtonMenu(), nullptr);
    EXPECT_EQ(day2->getEffect(), nullptr);
    ASSERT_NE(day2->getGlow(), nullptr);
    EXPECT_EQ(day2->getGlow()->getZOrder(), 120);
    EXPECT_EQ(g_iDaoBi, 1000) << "the castle learns the balances from its next info reply";

    // Day 4 gives golden chests.
    press(board1->cells()[3]->getButtonMenu());
    ASSERT_TRUE(flush());
    EXPECT_TRUE(messageShown("获得1个金色宝箱"));
    // Two accepted claims take the count from 3 to 1; the double press on day 2 counted once.
    EXPECT_EQ(g_iLoginReward, 1);

    // The reference keeps the pop-up alive after closeLayer takes it out of the castle, so that
    // its parent can still be asked for.
    engine::RefPtr<LoginReward_Scene> closed(board1);
    board1->closeLayer(nullptr);
    EXPECT_EQ(board1->getParent(), nullptr);
    EXPECT_NE(castle->getLoginGlow(), nullptr) << "one day is still open";

    // The next board has the last open day; collecting it and closing stops the reminder.
    LoginReward_Scene* board2 = openBoard(castle);
    // Days 1 to 3 are collected in this second reply, so the open day is the cell at index 3. Its
    // one open day agrees with the count that the two claims left.
    ASSERT_EQ(board2->cells().size(), 7u);
    EXPECT_EQ(g_iLoginReward, 1);
    press(board2->cells()[3]->getButtonMenu());
    ASSERT_TRUE(flush());
    EXPECT_EQ(g_iLoginReward, 0);
    // The glow is looked at after closing, as in the first round, where a count of 1 kept it on.
    board2->closeLayer(nullptr);
    EXPECT_EQ(castle->getLoginGlow(), nullptr);
}

TEST_F(LoginRewardTest, ARefusedOrOddClaimLeavesTheDayCollectable) {
    // The claim is answered in this order: a refusal with code 500, a success under the foreign id
    // 99, and a success under the expected id 45. The first two must leave day 1 as it was.
    serve("[{\"match\":\"reward/\",\"reply\":" + board(0, 2) +
          "},{\"match\":\"reward/sign\",\"args\":{\"id\":\"11\"},\"replies\":[{\"code\":\"500\",\"id\":\"45\"},"
          "{\"code\":\"200\",\"id\":\"99\"},{\"code\":\"200\",\"id\":\"45\"}]}]");
    CMyCastle* castle = castleWith(2, 0);
    LoginReward_Scene* board1 = openBoard(castle);
    ASSERT_EQ(board1->cells().size(), 7u);
    RewardItem* day1 = board1->cells()[0];
    // Both failures are held to the same result. A waiting flag left set after either of them
    // would block the next press, and the third claim would never be sent.
    for (int attempt = 0; attempt < 2; ++attempt) {
        press(day1->getButtonMenu());
        ASSERT_TRUE(flush());
        EXPECT_EQ(day1->getState(), RewardItem::kCollectable);
        EXPECT_NE(day1->getButtonMenu(), nullptr);
        EXPECT_FALSE(day1->isWaiting()) << "the player may try again";
        EXPECT_EQ(g_iLoginReward, 2);
    }
    EXPECT_TRUE(m_log.contains("http unexpected id: 99"));
    press(day1->getButtonMenu());
    ASSERT_TRUE(flush());
    EXPECT_EQ(day1->getState(), RewardItem::kCollected);
    EXPECT_EQ(g_iLoginReward, 1);
}

TEST_F(LoginRewardTest, ABoardReplyOfNineDaysShowsSevenAndCountsTheirs) {
    std::string days;
    for (int d = 1; d <= 9; ++d)
        days += std::string(d > 1 ? "," : "") + "{\"id\":" + std::to_string(d) + ",\"date\":" + std::to_string(d) +
                ",\"type\":1,\"num\":10,\"state\":0}";
    serve("[{\"match\":\"reward/\",\"reply\":{\"code\":\"200\",\"id\":\"44\",\"data\":[" + days + "]}}]");
    // The castle is told of 9 days, and the reply holds 9 open records, yet the count ends at 7:
    // it covers the days on show.
    LoginReward_Scene* board1 = openBoard(castleWith(9, 0));
    ASSERT_EQ(board1->cells().size(), 7u);
    // Id and date are equal in these records, so a last id of 7 means that days 8 and 9 were the
    // ones dropped.
    EXPECT_EQ(board1->cells().back()->getId(), 7);
    EXPECT_EQ(board1->cells().back()->getPosition(), Point(567, 300));
    EXPECT_EQ(g_iLoginReward, 7);
}

TEST_F(LoginRewardTest, TheAddADayButtonExistsOnlyInTestBuilds) {
    serve("[{\"match\":\"reward/\",\"reply\":" + board(0, 1) +
          "},{\"match\":\"test/check_in\",\"reply\":" + board(0, 2, "10004") + "}]");
    CMyCastle* castle = castleWith(1, 0);
    LoginReward_Scene* board1 = openBoard(castle);
    // Kept to compare addresses later: a rebuilt board has another first cell, an untouched one
    // still has this cell.
    RewardItem* before = board1->cells().front();
    // Called directly in both kinds of build. Without g_bTestVersion the call must do nothing: no
    // button, no request and no new cells.
    board1->addLoginDays(nullptr);
    frame();
    ASSERT_TRUE(flush());
    if (g_bTestVersion) {
        ASSERT_NE(board1->getAddDayButton(), nullptr);
        EXPECT_EQ(board1->getAddDayButton()->getPosition(), Point(783, 485));
        // The answer rebuilds the board from a fresh board reply.
        ASSERT_TRUE(answered());
        EXPECT_EQ(sentCount("ct=test&ac=check_in&usersn=10001"), 1u);
        ASSERT_EQ(board1->cells().size(), 7u);
        EXPECT_NE(board1->cells().front(), before);
        // One board request comes from the opening and one from the rebuild.
        EXPECT_EQ(sentCount("ct=reward&usersn=10001"), 2u);
    } else {
        EXPECT_EQ(board1->getAddDayButton(), nullptr);
        EXPECT_EQ(sentCount("ct=test"), 0u);
        EXPECT_EQ(board1->cells().front(), before);
    }
}

}  // namespace

namespace {

// Both pop-ups over the castle take every touch: a tap on a building under
// them does nothing, their own buttons still work.
TEST_F(LoginRewardTest, ThePopUpsKeepTouchesFromTheCastleBehind) {
    // Without rules of its own the server keeps those of "rewards.json", on which the expected 7
    // days and 3 rows depend.
    serve();
    struct Case {
        const char* name;
        void (CMyCastle::*open)(engine::Ref*);
        size_t children;  // days or rows built from "rewards.json"
    };
    const Case cases[] = {{"sign-in", &CMyCastle::openLoginRewardMenu, 7},
                          {"level rewards", &CMyCastle::openLevelUpRewardMenu, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMyCastle* castle = castleWith(2, 2);
        (castle->*c.open)(nullptr);
        // Right after opening, the pop-up is the castle's last child, which gives both kinds of
        // pop-up the same way in.
        engine::Node* popUp = castle->getChildren().back();
        ASSERT_TRUE(answered());
        if (auto* board = dynamic_cast<LoginReward_Scene*>(popUp)) {
            EXPECT_EQ(board->cells().size(), c.children);
            EXPECT_EQ(g_iLoginReward, 2);
        } else if (auto* list = dynamic_cast<PlayerLvReward_Scene*>(popUp)) {
            EXPECT_EQ(list->recordCount(), c.children);
            EXPECT_EQ(g_iLevelReward, 2);
        } else {
            FAIL() << "no pop-up on top";
        }
        // Counting starts afresh here, so 0 after the tap on the building and 1 after the close
        // button belong to these two taps.
        clearSounds();
        engine::MenuItem* campaign = castle->getBuilding(102);  // storage
        ASSERT_NE(campaign, nullptr);
        // The middle of the building is given in its own coordinates and has to be turned into
        // world coordinates for the tap.
        tap(campaign->convertToWorldSpace(
            engine::Point(campaign->getContentSize().width / 2, campaign->getContentSize().height / 2)));
        // A second of running time gives a screen change the chance to show, had the tap reached
        // the building.
        run(1.0);
        EXPECT_EQ(buttonSounds(), 0);
        EXPECT_EQ(runningScreen(), "CMyCastle");
        // The close button at (783,545) works.
        engine::RefPtr<engine::Node> closed(popUp);
        tap(Point(783, 545));
        EXPECT_EQ(popUp->getParent(), nullptr);
        EXPECT_EQ(buttonSounds(), 1);
    }
}

}  // namespace
