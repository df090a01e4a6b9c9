/*
 * Covers the level rewards from the decoded record to the scrolling list and the collecting of a
 * milestone. The list scene asks the server for its records, the table shows them as rows, and
 * each row offers a button, a grey button or a label according to its record's state. Pressing the
 * button sends a request, and only an accepted answer changes the record, the balances and
 * g_iLevelReward. That counter holds the milestones still to be collected and keeps the castle's
 * reward button wobbling until it reaches 0. Rows are fetched through the table view, which gives
 * null for those out of sight.
 */
#include <gtest/gtest.h>

#include <json/json.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/records/JsonField.h"
#include "game/items/rewards/PlayerLvRewardVO.h"
#include "game/items/rewards/PlayerLvReward_Cell.h"
#include "game/items/rewards/PlayerLvReward_Item.h"
#include "game/items/rewards/PlayerLvReward_Scene.h"
#include "game/items/rewards/PlayerLvReward_Table.h"
#include "game/items/rewards/myTableView.h"
#include "tests/game/items/rewards/SignInAndLevelFixture.h"

namespace {

using engine::Point;

// A text that does not parse marks the test as failed and is printed, but the value is still
// returned and the test goes on.
Json::Value json(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(JsonField::parse(text.data(), text.data() + text.size(), value)) << text;
    return value;
}

// Wraps records, already joined by commas, as an answer to the list request. Its id is 46, while
// the answers to collecting carry 47.
std::string listReply(const std::string& records) {
    return "{\"code\":\"200\",\"id\":\"46\",\"data\":[" + records + "]}";
}

class LevelRewardTest : public rewardstest::RewardsTest {
protected:
    // Opens the list the way the castle's button does and returns once the server has answered, so
    // the table and its rows can be read straight away.
    PlayerLvReward_Scene* openList(CMyCastle* castle) {
        castle->openLevelUpRewardMenu(nullptr);
        PlayerLvReward_Scene* found = nullptr;
        for (engine::Node* child : castle->getChildren())
            if (auto* list = dynamic_cast<PlayerLvReward_Scene*>(child)) found = list;
        EXPECT_NE(found, nullptr);
        EXPECT_TRUE(answered());
        return found;
    }
    // Null also stands for a row that is scrolled out of sight, so a row has to be fetched again
    // after the list has moved.
    static PlayerLvReward_Cell* row(PlayerLvReward_Scene* list, unsigned idx) {
        if (!list->getTable()) return nullptr;
        return dynamic_cast<PlayerLvReward_Cell*>(list->getTable()->getTableView()->cellAtIndex(idx));
    }
};

TEST(PlayerLvRewardVOTest, KeysOfTheWrongTypeKeepTheDefaults) {
    struct Case {
        const char* text;
        long long daoBi, yuanBao, level, state;
        size_t gifts;
        const char* firstDescription;
    };
    // Every number defaults to 1, so a 0 in the results was really read from the text. Strings
    // such as "9" and fractions such as 2.5 are not converted but leave the default. In a gift
    // list the entries that are no objects are skipped, so four entries give two gifts, and a
    // Description of the wrong type keeps its default text.
    const Case cases[] = {
        {"{}", 1, 1, 1, 1, 0, ""},
        {"{\"DaoBi\":0,\"YuanBao\":500,\"level\":20,\"state\":0}", 0, 500, 20, 0, 0, ""},
        {"{\"DaoBi\":\"9\",\"state\":\"0\",\"level\":2.5}", 1, 1, 1, 1, 0, ""},
        {"{\"rewardItems\":{\"type\":3}}", 1, 1, 1, 1, 0, ""},
        {"{\"rewardItems\":[7,{\"type\":3,\"Description\":5},\"x\",{\"amount\":4,\"Description\":\"盾\"}]}", 1, 1, 1, 1,
         2, "宝石100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::RefPtr<PlayerLvRewardVO> record(PlayerLvRewardVO::create());
        engine::AutoreleasePool::getInstance()->drain();  // held by the pointer alone
        record->decode(json(c.text));
        EXPECT_EQ(record->DaoBi, c.daoBi);
        EXPECT_EQ(record->YuanBao, c.yuanBao);
        EXPECT_EQ(record->level, c.level);
        EXPECT_EQ(record->state, c.state);
        ASSERT_EQ(record->rewardItems.size(), c.gifts);
        // Just the last case has gifts, which is why their type and amount can be written out
        // here.
        if (c.gifts > 0) {
            EXPECT_EQ(record->rewardItems[0].Description, c.firstDescription);
            EXPECT_EQ(record->rewardItems[0].type, 3);
            EXPECT_EQ(record->rewardItems[1].amount, 4);
            EXPECT_EQ(record->rewardItems[1].type, 1);
        }
    }
}

TEST_F(LevelRewardTest, RowsShowTheirGiftsAndPressedDescriptions) {
    serve("[{\"match\":\"reward/lvlist\",\"reply\":" +
          listReply("{\"level\":10,\"DaoBi\":0,\"YuanBao\":500,\"state\":0,\"rewardItems\":[{\"type\":3,\"amount\":2,"
                    "\"Description\":\"宝石礼包，内含两颗\"},{\"type\":3,\"amount\":1,\"Description\":\"\"}]},"
                    "{\"level\":20,\"DaoBi\":100,\"YuanBao\":0},{\"level\":30,\"state\":2}") +
          "}]");
    CMyCastle* castle = castleWith(0, 1);
    PlayerLvReward_Scene* list = openList(castle);
    EXPECT_EQ(g_iLevelReward, 1) << "a record without a state counts as collected";
    ASSERT_NE(list->getTable(), nullptr);
    EXPECT_EQ(list->getTable()->getPosition(), Point(130, 100));

    PlayerLvReward_Cell* first = row(list, 0);
    ASSERT_NE(first, nullptr);
    // One item for the 500 ingots and two for the reward items; a DaoBi of 0 adds none. They stand
    // 70 apart: 171, 241, 311.
    ASSERT_EQ(first->gifts().size(), 3u);
    for (PlayerLvReward_Item* gift : first->gifts()) {
        EXPECT_TRUE(gift->isTouchEnabled());
        EXPECT_EQ(gift->getTouchPriority(), -130);
    }
    EXPECT_EQ(first->gifts()[0]->getPosition(), Point(171, 0)) << "no knife coins: the ingots come first";
    EXPECT_EQ(first->gifts()[0]->getAmountLabel()->getString(), "500");
    EXPECT_EQ(first->gifts()[2]->getPosition(), Point(311, 0));
    // The three rows cover the three states: 0 has a button to collect, 1 the label of a collected
    // reward, 2 a grey button.
    EXPECT_NE(first->getButtonMenu(), nullptr);
    PlayerLvReward_Cell* second = row(list, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gifts().size(), 1u) << "YuanBao 0 gives no ingot item";
    ASSERT_NE(second->getCollectedLabel(), nullptr);
    EXPECT_EQ(second->getCollectedLabel()->getString(), "已领取");
    ASSERT_NE(row(list, 2), nullptr);
    EXPECT_NE(row(list, 2)->getGreyButton(), nullptr);

    // Pressing the row shows the further gifts' descriptions, the comma a line break.
    engine::Point inRow = list->getTable()->getTableView()->convertToWorldSpace(Point(400, 360));
    // The view is 400 high and a row 90, so a height of 360 within the view lies in the top row.
    touchDown(0, inRow);
    // rewardItems() leaves out the ingots, so its first entry is the second of gifts().
    ASSERT_NE(first->rewardItems()[0]->getDescriptionLabel(), nullptr);
    EXPECT_EQ(first->rewardItems()[0]->getDescriptionLabel()->getString(), "宝石礼包\n内含两颗");
    EXPECT_EQ(first->rewardItems()[1]->getDescriptionLabel(), nullptr) << "an empty description shows nothing";
    touchUp(0, inRow);
    EXPECT_EQ(first->rewardItems()[0]->getDescriptionLabel(), nullptr);
}

TEST_F(LevelRewardTest, AMilestoneIsCollectedOnlyWhenTheServerSaysSo) {
    // Replies in a list are used up in order. The level list is asked for twice, and its second
    // answer shows level 5 as collected. Collecting level 5 is refused with 500 the first time and
    // accepted the second time; level 10 has a rule of its own, picked by the lv argument.
    serve("[{\"match\":\"reward/lvlist\",\"replies\":[" +
          listReply("{\"level\":5,\"DaoBi\":1000,\"YuanBao\":0,\"state\":0},"
                    "{\"level\":10,\"DaoBi\":0,\"YuanBao\":50,\"state\":0}") +
          "," +
          listReply("{\"level\":5,\"DaoBi\":1000,\"YuanBao\":0,\"state\":1},"
                    "{\"level\":10,\"DaoBi\":0,\"YuanBao\":50,\"state\":0}") +
          "]},{\"match\":\"reward/receive\",\"args\":{\"lv\":\"5\"},\"replies\":[{\"code\":\"500\",\"id\":\"47\"},"
          "{\"code\":\"200\",\"id\":\"47\"}]},"
          "{\"match\":\"reward/receive\",\"args\":{\"lv\":\"10\"},\"reply\":{\"code\":\"200\",\"id\":\"47\"}}]");
    CMyCastle* castle = castleWith(0, 2);
    ASSERT_TRUE(wobbling(castle));
    PlayerLvReward_Scene* list = openList(castle);
    EXPECT_EQ(g_iLevelReward, 2);
    PlayerLvReward_Cell* first = row(list, 0);
    ASSERT_NE(first, nullptr);

    // Refused: the row keeps its button and its record stays collectable.
    press(first->getButtonMenu());
    ASSERT_TRUE(flush());
    EXPECT_EQ(first->getRecord()->state, 0);
    EXPECT_NE(first->getButtonMenu(), nullptr);
    EXPECT_EQ(first->getCollectedLabel(), nullptr);
    EXPECT_EQ(g_iDaoBi, 1000);

    // A second press before the answer sends nothing more.
    press(first->getButtonMenu());
    EXPECT_EQ(first->getRecord()->state, 0) << "not collected before the server answers";
    press(first->getButtonMenu());
    ASSERT_TRUE(flush());
    // Three presses but two requests: the refused one and one of the pair pressed before the
    // answer came.
    EXPECT_EQ(sentCount("ac=receive&usersn=10001&lv=5"), 2u);
    EXPECT_TRUE(messageShown("领取成功，请在仓库查收"));
    EXPECT_EQ(first->getRecord()->state, 1);
    EXPECT_EQ(first->getButtonMenu(), nullptr);
    ASSERT_NE(first->getCollectedLabel(), nullptr);
    EXPECT_EQ(first->getCollectedLabel()->getPosition(), Point(613, 41));
    // The record's amounts are added to the balance, 1000 + 1000 knife coins, while the YuanBao of
    // 0 leaves the ingots at 500.
    EXPECT_EQ(g_iDaoBi, 2000);
    EXPECT_EQ(g_iYuanBao, 500);
    EXPECT_EQ(g_iLevelReward, 1);

    // Holds the scene beyond closeLayer(), which takes it off the castle; otherwise the check of
    // its parent could read a destroyed object.
    engine::RefPtr<PlayerLvReward_Scene> closed(list);
    list->closeLayer(nullptr);
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_TRUE(wobbling(castle)) << "one milestone is still open";

    PlayerLvReward_Scene* again = openList(castle);
    EXPECT_EQ(g_iLevelReward, 1);
    // Row 1 is the level 10 milestone, worth 50 ingots: 500 becomes 550, and no milestone is left
    // to collect.
    press(row(again, 1)->getButtonMenu());
    ASSERT_TRUE(flush());
    EXPECT_EQ(g_iYuanBao, 550);
    EXPECT_EQ(g_iLevelReward, 0);
    again->closeLayer(nullptr);
    EXPECT_FALSE(wobbling(castle));
}

TEST_F(LevelRewardTest, TenMilestonesScrollInTheirView) {
    // Levels 5, 10 and so on up to 50, so row k stands for level 5 * (k + 1). Each is collectable,
    // and one reply serves whichever is pressed.
    std::string records;
    for (int k = 1; k <= 10; ++k)
        records += std::string(k > 1 ? "," : "") + "{\"level\":" + std::to_string(5 * k) + ",\"state\":0}";
    serve("[{\"match\":\"reward/lvlist\",\"reply\":" + listReply(records) +
          "},{\"match\":\"reward/receive\",\"reply\":{\"code\":\"200\",\"id\":\"47\"}}]");
    CMyCastle* castle = castleWith(0, 0);
    PlayerLvReward_Scene* list = openList(castle);
    ASSERT_EQ(list->recordCount(), 10u);
    PlayerLvReward_Table* table = list->getTable();
    ASSERT_NE(table, nullptr);
    // Ten rows of 90. With a view 400 high, the lowest offset is 400 - 900 = -500, which brings
    // the top of the content into view.
    EXPECT_EQ(table->getContentSize().height, 900);
    myTableView* view = table->getTableView();
    EXPECT_EQ(view->getViewSize(), engine::Size(702, 400));
    EXPECT_EQ(view->getContainerSize().height, 900);
    EXPECT_EQ(view->minContainerOffset().y, -500);
    EXPECT_EQ(view->getContentOffset().y, -500) << "row 0 at the top";
    ASSERT_NE(row(list, 0), nullptr);
    EXPECT_EQ(row(list, 9), nullptr) << "out of sight";

    // Row 4 sticks out under the view's lower edge: its button reacts only where it shows.
    PlayerLvReward_Cell* cut = row(list, 4);
    // Row 4 starts at 900 - 5 * 90 = 450 in the content and so at -50 in the view. Its button's
    // middle, 41 above that, lies 9 under the lower edge, while the upper part of the button still
    // shows.
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(cut->getButtonMenu(), nullptr);
    const engine::Rect shown = view->getViewRect();
    const Point button = cut->convertToWorldSpace(Point(613, 41));
    ASSERT_LT(button.y, shown.getMinY()) << "the button's middle lies under the clip";
    clearSounds();
    tap(button);
    tap(Point(button.x, shown.getMinY() - 2));
    EXPECT_EQ(sentCount("ac=receive"), 0u);
    EXPECT_EQ(buttonSounds(), 0);
    // Two above the edge, the same button is hit in its visible part and sends level 25, the fifth
    // milestone.
    tap(Point(button.x, shown.getMinY() + 2));
    ASSERT_TRUE(flush());
    EXPECT_EQ(sentCount("ac=receive&usersn=10001&lv=25"), 1u);

    // A drag upwards brings the last rows in; the pop-up under the view sees the touch too.
    const Point start = view->convertToWorldSpace(Point(350, 100));
    touchDown(0, start);
    // Ten steps make 600 in all, more than the 500 there is to scroll, so the drag runs past the
    // end.
    for (int i = 1; i <= 10; ++i) touchMove(0, start + Point(0, 60.0f * i));
    touchUp(0, start + Point(0, 600));
    run(0.5);
    // After half a second the list rests at its end, at offset 0 and not at the 100 beyond it that
    // the finger reached.
    EXPECT_EQ(view->getContentOffset().y, 0);
    EXPECT_NE(row(list, 9), nullptr);
    EXPECT_EQ(row(list, 9)->getRecord()->level, 50);
}

}  // namespace
