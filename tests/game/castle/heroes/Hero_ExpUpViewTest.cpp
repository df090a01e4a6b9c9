/*
 * Runs the timed-experience tab against scripted replies: its three slots, the experience pool,
 * the speed-up pop-up and the tabs. A reply gives each slot its hours, cost, experience and
 * remaining seconds, where 0 is idle and a negative number is locked, followed by the speed-ups
 * left and the pool with its maximum. The first reply builds the slots and later ones change their
 * states, while the countdowns run on between replies. Slots and view talk through the
 * notification centre and the pop-up is a singleton, so the last tests check that nothing still
 * refers to a view that has left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Integer.h"
#include "engine/director/NotificationCenter.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/ui/ProgressTimer.h"
#include "game/ui/widgets/HeroTabRow.h"
#include "tests/game/castle/heroes/HeroExpUpFixture.h"

namespace heroexptest {
namespace {

using engine::NotificationCenter;

// The clock has no leading zeros: 3725 seconds is 1 hour, 2 minutes and 5 seconds, "1:2:5". The
// cost is one for each full 100 seconds, so 99 costs 0 and 3725 costs 37. Negative time reads as
// zero in both.
TEST(HeroExpUpTexts, CountdownAndSpeedUpCost) {
    const struct {
        int seconds;
        const char* text;
        int cost;
    } cases[] = {
        {3600, "1:0:0", 36}, {3725, "1:2:5", 37}, {99, "0:1:39", 0}, {100, "0:1:40", 1},
        {59, "0:0:59", 0},   {0, "0:0:0", 0},     {-5, "0:0:0", 0},  {86399, "23:59:59", 863},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Hero_ExpUpItem::countdownText(c.seconds), c.text);
        EXPECT_EQ(Hero_AcceleratePopUpMenu::costOf(c.seconds), c.cost);
    }
}

TEST_F(HeroExpUpTest, FirstReplyBuildsTheSlotsLaterRepliesMoveTheirStates) {
    Hero_ExpUpView* view = open();
    // The loading text has to be gone once the first reply has built the slots.
    EXPECT_EQ(view->getLoadingLabel(), nullptr);
    EXPECT_TRUE(view->isTabEnabled());
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=bring&ac=info&usersn=10001"});
    ASSERT_TRUE(view->areSlotsCreated());

    // One row for each state. A locked slot shows the pressed picture too, so it is the disabled
    // button that tells it from a slot waiting for its answer.
    const struct {
        int slot;
        const char* hours;
        const char* cost;
        const char* exp;
        unsigned button;
        bool enabled;
        const char* countdown;
    } slots[] = {
        {1, "2", "1000", "500", Hero_ExpUpItem::kButtonStart, true, ""},
        {2, "4", "2000", "1200", Hero_ExpUpItem::kButtonStop, true, "1:0:0"},
        {3, "8", "5", "3000", Hero_ExpUpItem::kButtonPressed, false, ""},
    };
    // The slots stand 280 apart on one line.
    const engine::Point places[] = {engine::Point(100, 260), engine::Point(380, 260), engine::Point(660, 260)};
    for (const auto& s : slots) {
        SCOPED_TRACE(s.slot);
        Hero_ExpUpItem* slot = view->getSlot(s.slot);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getParent(), view);
        EXPECT_EQ(slot->getPosition(), places[s.slot - 1]);
        EXPECT_EQ(slot->getContentSize(), engine::Size(224, 236));
        EXPECT_EQ(slot->getHoursLabel()->getString(), s.hours);
        EXPECT_EQ(slot->getCostLabel()->getString(), s.cost);
        EXPECT_EQ(slot->getExpLabel()->getString(), s.exp);
        EXPECT_EQ(slot->getButton()->getSelectedIndex(), s.button);
        EXPECT_EQ(slot->getButton()->isEnabled(), s.enabled);
        EXPECT_EQ(slot->getCountdownLabel()->getString(), s.countdown);
        EXPECT_TRUE(slot->isReady());
    }
    // 300 of 1200 is a quarter.
    EXPECT_FLOAT_EQ(view->getPoolBar()->getPercentage(), 25.0f);
    EXPECT_EQ(view->getPoolLabel()->getString(), "300 / 1200");
    EXPECT_EQ(view->getSpeedUpsLabel()->getString(), "2");
    EXPECT_EQ(view->getSpeedUpsLeft(), 2);

    // A little more than a second, so that exactly one tick has passed: 3600 becomes 3599.
    run(1.05);
    EXPECT_EQ(view->getSlot(2)->getCountdownLabel()->getString(), "0:59:59");

    // A later reply moves the states only: the same slots, their texts kept.
    Hero_ExpUpItem* first = view->getSlot(1);
    // The nines differ from the first reply's hours, cost and experience, so a slot that rewrote
    // its texts would show. The states change in three ways: idle to 125 seconds, running to idle,
    // and locked to idle.
    net->push(reply("\"1\":[9,9,9,125],\"2\":[9,9,9,0],\"3\":[9,9,9,0],\"4\":1,\"5\":[1200,1200]", "200", "58"));
    view->GetData(0);
    ASSERT_TRUE(flush());
    EXPECT_EQ(view->getSlot(1), first);
    EXPECT_EQ(first->getHoursLabel()->getString(), "2");
    // 125 seconds is 2 minutes and 5 seconds.
    EXPECT_EQ(first->getCountdownLabel()->getString(), "0:2:5");
    EXPECT_EQ(first->getButton()->getSelectedIndex(), Hero_ExpUpItem::kButtonStop);
    EXPECT_EQ(view->getSlot(2)->getCountdownLabel()->getString(), "");
    // An idle state has to end the running countdown as well as clear its text, or the next tick
    // would write it again.
    EXPECT_FALSE(view->getSlot(2)->isCounting());
    EXPECT_EQ(view->getSlot(2)->getButton()->getSelectedIndex(), Hero_ExpUpItem::kButtonStart);
    EXPECT_TRUE(view->getSlot(3)->getButton()->isEnabled());
    EXPECT_FLOAT_EQ(view->getPoolBar()->getPercentage(), 100.0f);
    EXPECT_EQ(view->getSpeedUpsLabel()->getString(), "1");
}

TEST_F(HeroExpUpTest, ACountdownStopsAtZero) {
    // Two seconds are left, so the second tick reaches zero.
    Hero_ExpUpView* view = open("\"1\":[1,1,1,2],\"2\":[1,1,1,0],\"3\":[1,1,1,-1],\"4\":0,\"5\":[0,10]");
    Hero_ExpUpItem* slot = view->getSlot(1);
    run(1.05);
    EXPECT_EQ(slot->getCountdownLabel()->getString(), "0:0:1");
    run(1.05);
    EXPECT_EQ(slot->getCountdownLabel()->getString(), "0:0:0");
    EXPECT_FALSE(slot->isCounting());
    // Three more seconds would take the clock below zero if the tick were still running.
    run(3.0);
    EXPECT_EQ(slot->getCountdownLabel()->getString(), "0:0:0");
    EXPECT_EQ(slot->getRemainingSeconds(), 0);
}

// Replies that leave out slots or bring odd values: missing slots are locked,
// a pool without a maximum fills nothing.
TEST_F(HeroExpUpTest, OddFirstRepliesDivideNothingAndLockMissingSlots) {
    // The label shows the pool numbers as read, while the bar is held between 0 and 100: 900 of
    // 600 fills it and a maximum of 0 or -4 leaves it empty. A count sent as text is accepted, but
    // an array counts as 0. 1e300 is cut to 2147483520, the largest float that still fits in an
    // int.
    const struct {
        const char* data;
        float percent;
        const char* pool;
        const char* left;
    } cases[] = {
        {"\"5\":[300,0]", 0.0f, "300 / 0", "0"},
        {"\"5\":[300,-4],\"4\":\"3\"", 0.0f, "300 / -4", "3"},
        {"\"5\":[900,600],\"4\":[1]", 100.0f, "900 / 600", "0"},
        {"\"5\":\"x\",\"1\":{\"a\":1}", 0.0f, "0 / 0", "0"},
        {"\"5\":[1e300,10]", 100.0f, "2147483520 / 10", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        Hero_ExpUpView* view = open(c.data);
        ASSERT_TRUE(view->areSlotsCreated());
        EXPECT_FLOAT_EQ(view->getPoolBar()->getPercentage(), c.percent);
        EXPECT_EQ(view->getPoolLabel()->getString(), c.pool);
        EXPECT_EQ(view->getSpeedUpsLabel()->getString(), c.left);
        // No row brings a usable slot, not even the one whose slot 1 is an object, so all three
        // must be locked.
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(view->getSlot(k)->getState(), Hero_ExpUpItem::kLocked);
            EXPECT_FALSE(view->getSlot(k)->getButton()->isEnabled());
        }
        sent();
    }
}

TEST_F(HeroExpUpTest, SlotButtonsStartAndStopOnePressAtATime) {
    Hero_ExpUpView* view = open();
    sent();
    Hero_ExpUpItem* idle = view->getSlot(1);
    Hero_ExpUpItem* running = view->getSlot(2);

    // The reply to the start also carries the other slots, so slot 2 stays running with 3599
    // seconds.
    net->push(reply("\"1\":[2,1000,500,7200],\"2\":[4,2000,1200,3599],\"3\":[8,5,3000,-1],\"4\":2,\"5\":[300,1200]",
                    "200", "58"));
    idle->getButton()->activate();
    // The slot is busy from the press until the reply, and the picture changes at once.
    EXPECT_FALSE(idle->isReady());
    EXPECT_EQ(idle->getButton()->getSelectedIndex(), Hero_ExpUpItem::kButtonPressed);
    // A second press waits for the answer and keeps the picture.
    idle->getButton()->activate();
    EXPECT_EQ(idle->getButton()->getSelectedIndex(), Hero_ExpUpItem::kButtonPressed);
    ASSERT_TRUE(flush());
    // Two presses, one request; type is the slot number.
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=bring&ac=br&usersn=10001&type=1"});
    EXPECT_TRUE(idle->isReady());
    // The countdown comes from the 7200 seconds in the reply, not from the slot's two hours.
    EXPECT_EQ(idle->getCountdownLabel()->getString(), "2:0:0");

    // Stop: only the stopped slot drops its countdown; every slot is ready.
    running->getButton()->activate();
    // These checks come before the flush: a stop takes effect on the screen without waiting for
    // the server, unlike a start.
    EXPECT_FALSE(running->isCounting());
    EXPECT_EQ(running->getCountdownLabel()->getString(), "");
    EXPECT_EQ(running->getButton()->getSelectedIndex(), Hero_ExpUpItem::kButtonStart);
    EXPECT_TRUE(running->isReady());
    EXPECT_TRUE(idle->isCounting());
    EXPECT_EQ(idle->getButton()->getSelectedIndex(), Hero_ExpUpItem::kButtonStop);
    EXPECT_EQ(view->getSlot(3)->getButton()->getSelectedIndex(), Hero_ExpUpItem::kButtonPressed);
    ASSERT_TRUE(flush());
    // A stop uses the same address as a start, with stop=1 added.
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=bring&ac=br&usersn=10001&type=2&stop=1"});

    // A locked slot's button does nothing.
    view->getSlot(3)->Training(nullptr);
    // Training() was called directly, past the disabled button, so the slot itself has to refuse.
    // The flush gives a wrongly made request the chance to show up.
    ASSERT_TRUE(flush());
    EXPECT_TRUE(sent().empty());
}

TEST_F(HeroExpUpTest, LostAndFailedRepliesLeaveNoSlotBusy) {
    Hero_ExpUpView* view = open();
    sent();
    Hero_ExpUpItem* idle = view->getSlot(1);

    // No answer at all: the slot takes presses again, its picture back.
    net->replies.push_back(testsupport::RecordingTransport::Reply{false, 0, ""});
    idle->getButton()->activate();
    ASSERT_TRUE(flush());
    EXPECT_TRUE(idle->isReady());
    // The press had changed the picture, so the slot must return to its old state by itself, with
    // no reply to tell it.
    EXPECT_EQ(idle->getButton()->getSelectedIndex(), Hero_ExpUpItem::kButtonStart);
    EXPECT_EQ(sent().size(), 1u);

    // A failed start: the dialog, then the info asked again.
    net->push(reply("", "500", "58"));
    net->push(reply(firstData()));
    idle->getButton()->activate();
    // The first flush handles the failed start and the second the info request that follows from
    // it.
    ASSERT_TRUE(flush());
    ASSERT_TRUE(flush());
    EXPECT_EQ(sent(),
              (std::vector<std::string>{"/?ct=bring&ac=br&usersn=10001&type=1", "/?ct=bring&ac=info&usersn=10001"}));
    EXPECT_TRUE(idle->isReady());
    bool dialog = false;
    // The dialog is added to the running scene, not to the view, so the scene's children are
    // searched.
    for (engine::Node* child : scene()->getChildren()) dialog = dialog || dynamic_cast<DDWarningMenu*>(child);
    EXPECT_TRUE(dialog);

    // A failed info request is asked again a bounded number of times, then
    // no more; an answer restores the full count.
    const std::string info = "/?ct=bring&ac=info&usersn=10001";
    // The second round finds the full number of retries again, so the good reply that ends the
    // first round must have restored them.
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k <= Hero_ExpUpView::kInfoRetries; ++k) net->push(reply("", "500", "57"));
        view->GetData(0);
        // One flush more than there are failing replies, so that a retry too many would be sent
        // and counted.
        for (int k = 0; k <= Hero_ExpUpView::kInfoRetries + 1; ++k) ASSERT_TRUE(flush());
        EXPECT_EQ(sent(), std::vector<std::string>(Hero_ExpUpView::kInfoRetries + 1, info));
        // Giving up must not lock the player in: the tabs still work.
        EXPECT_TRUE(view->isTabEnabled());
        net->push(reply(firstData()));
        view->GetData(0);
        ASSERT_TRUE(flush());
        EXPECT_EQ(sent(), std::vector<std::string>{info});
    }
}

// Slots 1 and 3 are running and slot 2 is idle. The lowest number wins, although slot 3 has less
// time left.
TEST_F(HeroExpUpTest, SpeedUpTakesTheFirstRunningSlotAndStopsItOnlyOnConfirm) {
    Hero_ExpUpView* view = open("\"1\":[2,1,1,3600],\"2\":[4,1,1,0],\"3\":[8,1,1,500],\"4\":2,\"5\":[0,10]");
    sent();
    view->Accelerate(nullptr);
    ASSERT_TRUE(speedUpShown());
    // The pop-up lies on the scene beside the view, so it does not leave with the view.
    EXPECT_EQ(speedUp()->getParent(), scene());
    EXPECT_EQ(speedUp()->getView(), view);
    EXPECT_EQ(speedUp()->getSeconds(), 3600);
    // 3600 seconds at one for each full 100 make 36.
    EXPECT_EQ(speedUp()->getCostLabel()->getString(), "36元宝");
    EXPECT_EQ(speedUp()->getTimeLabel()->getString(), "1:0:0");
    EXPECT_EQ(view->getAcceleratingSlot(), 1);
    // Opening the pop-up does not pause the slot.
    EXPECT_TRUE(view->getSlot(1)->isCounting());
    // The pop-up counts down with the slot.
    run(1.05);
    EXPECT_EQ(speedUp()->getTimeLabel()->getString(), "0:59:59");
    // With 3599 seconds left only 35 full hundreds remain, so the price drops with the first tick.
    EXPECT_EQ(speedUp()->getCostLabel()->getString(), "35元宝");

    // Cancel: nothing sent, the slot goes on.
    speedUp()->cancle(nullptr);
    EXPECT_FALSE(speedUpShown());
    // The pop-up is shared, so on closing it has to give up the view it was opened for.
    EXPECT_EQ(speedUp()->getView(), nullptr);
    EXPECT_TRUE(view->getSlot(1)->isCounting());
    EXPECT_EQ(view->getSlot(1)->getCountdownLabel()->getString(), "0:59:59");

    view->Accelerate(nullptr);
    net->push(reply("\"1\":[2,1,1,0],\"2\":[4,1,1,0],\"3\":[8,1,1,500],\"4\":1,\"5\":[5,10]", "200", "59"));
    speedUp()->confirm(nullptr);
    // The pop-up closes and the slot stops on confirm, before the reply; slot 3 must not be
    // touched.
    EXPECT_FALSE(speedUpShown());
    EXPECT_FALSE(view->getSlot(1)->isCounting());
    EXPECT_TRUE(view->getSlot(3)->isCounting());
    ASSERT_TRUE(flush());
    // The request names no slot.
    EXPECT_EQ(sent(), std::vector<std::string>{"/?ct=bring&ac=speed&usersn=10001"});
    EXPECT_EQ(view->getSpeedUpsLabel()->getString(), "1");
    // 0 means that no slot is being sped up; slot numbers start at 1.
    EXPECT_EQ(view->getAcceleratingSlot(), 0);
}

TEST_F(HeroExpUpTest, SpeedUpWithoutCountOrRunningSlot) {
    // None left: the message box, never the speed-up.
    Hero_ExpUpView* view = open("\"1\":[2,1,1,3600],\"2\":[4,1,1,0],\"3\":[8,1,1,-1],\"4\":0,\"5\":[0,10]");
    // A slot is running here, so the used-up count alone decides. The next part turns this round,
    // with count left and nothing to speed up.
    view->Accelerate(nullptr);
    EXPECT_TRUE(messageShown("突破次数已用完"));
    EXPECT_FALSE(speedUpShown());
    // The box is shared by both halves, so it is closed before the second checks that none
    // appears.
    myPopUpMenu::getInstance()->removeCover();

    // Count left but nothing running: nothing.
    view = open("\"1\":[2,1,1,0],\"2\":[4,1,1,0],\"3\":[8,1,1,-1],\"4\":3,\"5\":[0,10]");
    view->Accelerate(nullptr);
    EXPECT_FALSE(speedUpShown());
    EXPECT_FALSE(myPopUpMenu::getInstance()->getParent());
    EXPECT_EQ(view->getAcceleratingSlot(), 0);
}

TEST_F(HeroExpUpTest, TabsByLordLevelAndOnlyOnceTheDataIsAsked) {
    // Lord level 4 is the first with the training tab.
    const struct {
        int level;
        bool training;
    } cases[] = {{3, false}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        g_iPlayerLevel = c.level;
        // The view is not put on a scene here: the tab row is complete after create().
        Hero_ExpUpView* view = Hero_ExpUpView::create();
        HeroTabRow* row = view->getTabRow();
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->getButton(HeroTabRow::kEquipment), nullptr);
        EXPECT_NE(row->getButton(HeroTabRow::kUpgrade), nullptr);
        // The tab's own place has no button but the mark, so it cannot be opened again from
        // itself.
        EXPECT_EQ(row->getButton(HeroTabRow::kExperience), nullptr);
        EXPECT_EQ(row->getButton(HeroTabRow::kTraining) != nullptr, c.training);
        ASSERT_NE(row->getMark(), nullptr);
        EXPECT_EQ(row->getMark()->getPosition(), engine::Point(334, 606));
        EXPECT_NE(row->getMark()->getTexture()->getKey().find("tag_XiLian.png"), std::string::npos);
    }

    g_iPlayerLevel = 5;
    net->push(reply(firstData()));
    Hero_ExpUpView* view = Hero_ExpUpView::create();
    scene()->addChild(view);
    // Before the info request the tabs do nothing.
    view->getTabRow()->press(HeroTabRow::kUpgrade);
    // Two frames are enough for a scene change to happen, so the same scene afterwards means the
    // press was ignored.
    frame();
    frame();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene());
    ASSERT_TRUE(flush());
    view->getTabRow()->press(HeroTabRow::kUpgrade);
    // The press switches the tabs off at once, so a second press before the next frame cannot
    // start another change.
    EXPECT_FALSE(view->isTabEnabled());
    frame();
    engine::Scene* next = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(next, nullptr);
    ASSERT_FALSE(next->getChildren().empty());
    // The new screen is known by its class name, as the first child of the new scene.
    EXPECT_EQ(next->getChildren().front()->getClassName(), "CPK_HeroUpgrade");
}

// The registry is emptied of this tab's pictures before the next screen is
// made, so the pictures that screen registers stay in it.
TEST_F(HeroExpUpTest, ATabKeepsTheNextScreensPicturesRegistered) {
    Hero_ExpUpView* view = open();
    // Reads the list anew at each call, so it can be used before and after the change of screens.
    auto registered = [](const std::string& name) {
        const std::vector<std::string>& names = RubbishBin::getInstance()->getTextureNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // Shows that the picture was registered at first; otherwise its absence at the end would mean
    // nothing.
    ASSERT_TRUE(registered("PeiYang_bj.jpg"));
    view->getTabRow()->press(HeroTabRow::kEquipment);
    frame();
    engine::Scene* next = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(next, nullptr);
    ASSERT_FALSE(next->getChildren().empty());
    EXPECT_EQ(next->getChildren().front()->getClassName(), "CEquipmentMenu");
    // Emptying the registry after the next screen was made would drop this name too.
    EXPECT_TRUE(registered("JiangLingZhuangBei_bj.jpg"));
    EXPECT_FALSE(registered("PeiYang_bj.jpg"));
}

// The view leaves the screen while its slots count and a speed-up is open:
// nothing it made is called afterwards, by the notifications or the pop-up.
TEST_F(HeroExpUpTest, RemovedWhileSlotsCount) {
    NotificationCenter* centre = NotificationCenter::getInstance();
    // Counted before the view exists, so the checks at the end can ask for exactly this number.
    const size_t before = centre->observerCount();
    Hero_ExpUpView* view = open("\"1\":[2,1,1,3600],\"2\":[4,1,1,20],\"3\":[8,1,1,5],\"4\":2,\"5\":[0,10]");
    // Two observers and two more for each of the three slots, eight in all.
    EXPECT_EQ(centre->observerCount(), before + 2 + 2 * 3);
    view->Accelerate(nullptr);
    ASSERT_TRUE(speedUpShown());
    sent();

    // The view goes, the pop-up stays on the scene.
    view->removeFromParentAndCleanup(true);
    // The countdowns would tick twice in this time, and the open pop-up with them.
    run(2.0);
    ASSERT_TRUE(speedUpShown());
    // Posts all four slot notices for each slot, so an observer left behind by any of them would
    // be called. It runs once while the pop-up still has the view and once after the view is gone.
    auto postAll = [centre] {
        for (int slot = 1; slot <= 3; ++slot) {
            centre->postNotification(Hero_ExpUpItem::kGetCancel, engine::Integer::create(slot));
            centre->postNotification(Hero_ExpUpItem::kGetStart, engine::Integer::create(slot));
            centre->postNotification(Hero_ExpUpItem::kAskStart, engine::Integer::create(slot));
            centre->postNotification(Hero_ExpUpItem::kAskCancel, engine::Integer::create(slot));
        }
    };
    postAll();
    // Its confirm reaches a view off the screen, which sends nothing; the
    // pop-up lets go of it, and the view and its slots are gone.
    speedUp()->confirm(nullptr);
    frame();
    // The observers have to be removed with the view and the slots, or the centre would call freed
    // objects.
    EXPECT_EQ(centre->observerCount(), before);
    postAll();
    ASSERT_TRUE(flush());
    EXPECT_TRUE(sent().empty());

    // A reply to a view that has gone while its request was out.
    Hero_ExpUpView* leaving = open();
    net->push(reply(firstData(), "200", "58"));
    // The request is out when the scene is replaced, so its reply finds no view. From the next
    // frame on, the pointer must not be used.
    leaving->getSlot(1)->getButton()->activate();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frame();
    ASSERT_TRUE(flush());
    // Gives a countdown tick that was left scheduled the time to fire.
    run(1.05);
    EXPECT_EQ(centre->observerCount(), before);
}

}  // namespace
}  // namespace heroexptest
