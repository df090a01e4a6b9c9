/*
 * Drives the main castle screen through its button handlers, server replies, tutorial prompts and
 * back key, and checks what the player would see. Most tests open a castle, hand it a reply with
 * deliver() under the tag "GetData" or "checkUpgrade", then step time with run() and frame(). The
 * reply fills globals such as g_iPlayerLevel, which the labels and the level gates depend on, so
 * it has to come before the press under test. Globals, RubbishBin, the guide and the tutorial
 * flags are shared between castles, so looping tests reset what they compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "game/items/rewards/FirstRechargeReward_Scene.h"
#include "game/items/rewards/LoginReward_Scene.h"
#include "game/items/rewards/PlayerLvReward_Scene.h"
#include "game/ui/dialogs/CSoundOption.h"
#include "tests/game/castle/CastleFixture.h"
#include "tests/platform/RecordingJavaBridge.h"
#include "tests/support/LogCapture.h"

namespace castletest {
namespace {

using Handler = void (CMyCastle::*)(engine::Ref*);

// When the switch happens after a press.
enum class When { Never, Delayed, AtOnce, NextFrame };

// One press at one lord level with its full expected outcome. An empty toast means that none may
// appear, and a tag of 0 goes with When::Never.
struct GateCase {
    int level;
    const char* button;
    Handler handler;
    int senderTag;  // the pressed item
    int sounds;     // button sounds of the press
    const char* toast;
    int tag;  // what reaches g_iCurrentMenu (0: nothing)
    const char* screen;
    When when;
};

// The level alone does not decide the outcome, since two handlers can share a tag. At level 1
// transToJiaoCheng with tag 105 opens the equipment screen, while transToHeroMenu with the same
// tag stays silent. A refused arena press gives two button sounds, a refused gem shop press one.
const GateCase kGateCases[] = {
    // level 1: hero and enchant do nothing at all; the drill field opens the equipment screen
    {1, "rank list", &CMyCastle::transToRankList, 101, 1, "模块建设中，敬请期待。", 0, "", When::Never},
    {1, "storage", &CMyCastle::transToStorageMenu, 102, 1, "", 102, "CStorageEquipment", When::Delayed},
    {1, "gem shop", &CMyCastle::transToGemMenu, 103, 1, "主公5级即可开放宝石铺", 0, "", When::Never},
    {1, "blacksmith", &CMyCastle::transToEnchantMenu, 104, 0, "", 0, "", When::Never},
    {1, "drill field", &CMyCastle::transToJiaoCheng, 105, 1, "", 105, "CEquipmentMenu", When::Delayed},
    {1, "hero nav", &CMyCastle::transToHeroMenu, 105, 0, "", 0, "", When::Never},
    {1, "arena", &CMyCastle::transToPKMenu, 106, 2, "主公4级即可开放演武场", 0, "", When::Never},
    {1, "shop", &CMyCastle::transToShopMenu, 107, 1, "", 107, "CEquipmentShop", When::Delayed},
    {1, "lord hall", &CMyCastle::transToPlayer, 108, 1, "", 108, "CPlayerMenu", When::Delayed},
    {1, "campaign", &CMyCastle::transToTD, 109, 1, "", 109, "SysMenu", When::Delayed},
    {1, "help", &CMyCastle::transToHelpMenu, 110, 1, "", 110, "CHelpMenu", When::AtOnce},
    {1, "encyclopedia", &CMyCastle::transToIllustrationMenu, 111, 1, "", 111, "CIllustrations_Enemy", When::NextFrame},
    // level 3: enchant and heroes open; arena and gems still refuse
    {3, "blacksmith", &CMyCastle::transToEnchantMenu, 104, 1, "", 104, "CEnchantMenu", When::Delayed},
    {3, "hero nav", &CMyCastle::transToHeroMenu, 105, 1, "", 105, "CEquipmentMenu", When::Delayed},
    {3, "arena", &CMyCastle::transToPKMenu, 106, 2, "主公4级即可开放演武场", 0, "", When::Never},
    {3, "gem shop", &CMyCastle::transToGemMenu, 103, 1, "主公5级即可开放宝石铺", 0, "", When::Never},
    // level 4: the arena opens; gems still refuse
    {4, "arena", &CMyCastle::transToPKMenu, 106, 1, "", 106, "CTacticsMenu", When::Delayed},
    {4, "gem shop", &CMyCastle::transToGemMenu, 103, 1, "主公5级即可开放宝石铺", 0, "", When::Never},
    {4, "rank list", &CMyCastle::transToRankList, 101, 1, "模块建设中，敬请期待。", 0, "", When::Never},
    // level 5: everything but the rank list
    {5, "gem shop", &CMyCastle::transToGemMenu, 103, 1, "", 103, "CMosaicMenu", When::Delayed},
    {5, "arena", &CMyCastle::transToPKMenu, 106, 1, "", 106, "CTacticsMenu", When::Delayed},
    {5, "blacksmith", &CMyCastle::transToEnchantMenu, 104, 1, "", 104, "CEnchantMenu", When::Delayed},
    {5, "rank list", &CMyCastle::transToRankList, 101, 1, "模块建设中，敬请期待。", 0, "", When::Never},
};

TEST_F(CastleTest, GatesAndDispatchByLordLevel) {
    for (const GateCase& c : kGateCases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + ", " + c.button);
        CMyCastle* castle = openCastle();
        ASSERT_NE(castle, nullptr);
        // The level has to arrive through a reply before the press, because it is what the
        // handlers are gated by.
        deliver(castle, "GetData", infoReply(levelData(c.level)));
        // Zero is the mark for "nothing switched yet" in the checks below, so a tag left by the
        // previous case must not survive.
        g_iCurrentMenu = 0;
        clearSounds();

        // Buildings are tried first, then the nav row, and the help and encyclopedia items replace
        // either result. Tag 105 exists in both places, so the "hero nav" cases press with the
        // building as sender; the handler under test is still the nav one.
        engine::MenuItem* sender = castle->getBuilding(c.senderTag);
        if (!sender) sender = castle->getNavItem(c.senderTag);
        if (c.senderTag == CMyCastle::kTagHelp) sender = castle->getHelpItem();
        if (c.senderTag == CMyCastle::kTagIllustration) sender = castle->getIllustrationItem();
        ASSERT_NE(sender, nullptr);
        // A name the castle's switch must release; the screen it opens may register its own.
        RubbishBin::getInstance()->addTexturePathToBin("switch_probe.png");
        (castle->*c.handler)(sender);

        EXPECT_EQ(buttonSounds(), c.sounds);
        const std::vector<std::string> toasts = toastsOn(castle);
        if (*c.toast) {
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_EQ(toasts[0], c.toast);
        } else {
            EXPECT_TRUE(toasts.empty());
        }
        switch (c.when) {
        case When::Never:
            // One second is well past the half-second delay, so a switch that was scheduled by
            // mistake would show up here.
            run(1.0);
            EXPECT_EQ(g_iCurrentMenu, 0);
            EXPECT_EQ(runningScreen(), "CMyCastle");
            break;
        case When::Delayed:
            // The tag waits in the castle until the delay ends. At 0.45 seconds nothing has
            // changed yet, and at 0.55 it has reached g_iCurrentMenu.
            EXPECT_EQ(castle->getPendingTag(), c.tag);
            run(0.45);
            EXPECT_EQ(g_iCurrentMenu, 0);
            EXPECT_EQ(runningScreen(), "CMyCastle");
            run(0.1);
            EXPECT_EQ(g_iCurrentMenu, c.tag);
            // Writing the tag and running the new scene are two steps; the scene takes over only
            // in the following frame.
            frame();
            EXPECT_EQ(runningScreen(), c.screen);
            break;
        case When::AtOnce:
            // No time has passed since the handler returned, so the tag was written inside the
            // call itself.
            EXPECT_EQ(g_iCurrentMenu, c.tag);
            frame();
            EXPECT_EQ(runningScreen(), c.screen);
            break;
        case When::NextFrame:
            // Two frames are needed here: the first writes the tag and replaces the scene, the
            // second runs the new screen.
            EXPECT_EQ(g_iCurrentMenu, 0);
            frame();
            EXPECT_EQ(g_iCurrentMenu, c.tag);
            frame();
            EXPECT_EQ(runningScreen(), c.screen);
            break;
        }
        if (c.when != When::Never) {
            // Only the probe name is looked up, as the bin may already hold names from the newly
            // opened screen.
            const std::vector<std::string>& names = RubbishBin::getInstance()->getTextureNames();
            EXPECT_EQ(std::find(names.begin(), names.end(), "switch_probe.png"), names.end());
        }
        // A refused press leaves the probe in the bin, and it would otherwise carry over into the
        // next case.
        RubbishBin::getInstance()->clearBin();
    }
}

TEST_F(CastleTest, ButtonsWaitForTheFirstRequestAndTheGoldShopSwitchNeedsNone) {
    // The scene is run directly because openCastle() returns a castle that is already past
    // loading, and this test needs the state before that.
    engine::Director::getInstance()->runWithScene(CMyCastle::scene());
    frame();
    CMyCastle* castle = runningCastle();
    ASSERT_NE(castle, nullptr);
    run(0.5);
    ASSERT_FALSE(castle->isReady());
    ASSERT_NE(castle->getLoadingLabel(), nullptr);
    EXPECT_EQ(castle->getLoadingLabel()->getString(), "Loading...");

    // These four presses must be dropped without a sound while the castle is not ready. The second
    // that follows is longer than the switch delay, so a switch that was merely postponed would be
    // caught as well.
    castle->transToTD(castle->getNavItem(CMyCastle::kTagCampaign));
    castle->transToHelpMenu(nullptr);
    castle->openLoginRewardMenu(nullptr);
    castle->setupSoundOption(nullptr);
    run(1.0);
    EXPECT_EQ(buttonSounds(), 0);
    EXPECT_EQ(runningScreen(), "CMyCastle");
    EXPECT_EQ(castle->getOptionsPanel(), nullptr);

    // The first-recharge pop-up's way to the top-up screen works all the same.
    castle->enterGoldShop();
    EXPECT_EQ(buttonSounds(), 1);
    // Uses the same delayed path as the other buttons: 0.6 seconds covers the delay, and one more
    // frame brings up the screen.
    run(0.6);
    EXPECT_EQ(g_iCurrentMenu, CMyCastle::kTagGoldShop);
    frame();
    EXPECT_EQ(runningScreen(), "GoldShop");
}

TEST_F(CastleTest, FirstTickWithAUserNumberSendsTheRequestAndMakesTheCastleReady) {
    CMyCastle* castle = openCastle();
    ASSERT_NE(castle, nullptr);
    // The label goes even though the request failed, so readiness depends on the request having
    // been made and not on a good answer.
    EXPECT_EQ(castle->getLoadingLabel(), nullptr);
    // The failed request leaves the labels empty and the name known at creation.
    EXPECT_EQ(castle->getLevelLabel()->getString(), "");
    EXPECT_TRUE(castle->getPortraits().empty());

    castle->setupSoundOption(nullptr);
    // Kept for its address alone. The second call has to put up a different panel, and the old one
    // is not touched again.
    CSoundOption* first = castle->getOptionsPanel();
    castle->setupSoundOption(nullptr);
    ASSERT_NE(castle->getOptionsPanel(), nullptr);
    EXPECT_NE(castle->getOptionsPanel(), first);
    EXPECT_EQ(castle->getOptionsPanel()->getZOrder(), CMyCastle::kOptionsZ);

    castle->openLoginRewardMenu(nullptr);
    castle->openLevelUpRewardMenu(nullptr);
    castle->firstPayRewardMenu(nullptr);
    // The pop-ups have no getters on the castle, so they are found among its children by type. All
    // three may be open together at the same z-order.
    int popUps = 0;
    for (engine::Node* child : castle->getChildren()) {
        if (dynamic_cast<LoginReward_Scene*>(child) || dynamic_cast<PlayerLvReward_Scene*>(child) ||
            dynamic_cast<FirstRechargeReward_Scene*>(child)) {
            ++popUps;
            EXPECT_EQ(child->getZOrder(), CMyCastle::kPopUpZ);
        }
    }
    EXPECT_EQ(popUps, 3);
    // Five handlers have run by now, counting the two calls for the sound options, yet only three
    // button sounds are expected.
    EXPECT_EQ(buttonSounds(), 3);

    // The return value tells whether the way is open: 104 passes without a message, while 0 is
    // refused and puts up the general "level too low" toast.
    EXPECT_TRUE(castle->TiShiChuang(104));
    EXPECT_TRUE(toastsOn(castle).empty());
    EXPECT_FALSE(castle->TiShiChuang(0));
    EXPECT_EQ(toastsOn(castle), std::vector<std::string>{"主公等级不够，暂未开放。"});
    // The toast goes by itself.
    run(2.2);
    EXPECT_TRUE(toastsOn(castle).empty());
}

// --- the info reply

TEST_F(CastleTest, InfoReplyWritesEveryGlobalAndTheLabels) {
    // The numbers stand in the order in which the globals are compared below, from blood to sex;
    // the three strings at the end are the name and the two "left/maximum" labels.
    struct Case {
        const char* name;
        std::string data;
        const char* tag;
        int blood, bloodMax, pk, pkMax, money, knife, level, restore, checkin, state, firstpay, vip, sex;
        const char* player;
        const char* points;
        const char* arena;
    };
    // A missing key or one of the wrong type counts as 0 or as empty text and still overwrites the
    // old value, while a number sent as text is read, so "4" gives 4. The last row differs by its
    // tag: a "checkUpgrade" reply updates the numbers but leaves name and sex as they were.
    const Case cases[] = {
        {"every key",
         "\"blood\":7,\"blood_max\":20,\"pknum\":3,\"pknum_max\":5,\"money\":50,\"knife\":1200,"
         "\"level\":6,\"blood_restore\":90,\"reward\":{\"checkin\":1,\"state\":2,\"firstpay\":2},\"vip\":3,"
         "\"username\":\"蔺相如\",\"sex\":1",
         "GetData", 7, 20, 3, 5, 50, 1200, 6, 90, 1, 2, 2, 3, 1, "蔺相如", "7/20", "3/5"},
        {"numbers as text", "\"blood\":\"4\",\"blood_max\":\"9\",\"level\":\"2\",\"username\":\"a\",\"sex\":\"0\"",
         "GetData", 4, 9, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, "a", "4/9", "0/0"},
        {"every key missing", "", "GetData", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "0/0", "0/0"},
        {"wrong types", "\"blood\":[1],\"reward\":5,\"username\":7,\"level\":{\"a\":1}", "GetData", 0, 0, 0, 0, 0, 0, 0,
         0, 0, 0, 0, 0, 0, "", "0/0", "0/0"},
        {"poll: name and sex kept", "\"blood\":8,\"blood_max\":20,\"level\":6,\"username\":\"别人\",\"sex\":0",
         "checkUpgrade", 8, 20, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 1, "早先", "8/20", "0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting values that differ from the defaults tell "reset" from "kept". With every key
        // missing, "GetData" must turn this name into empty text and the sex 1 into 0, whereas the
        // poll row must end with both unchanged.
        setGlobalText(g_szPlayerName, "早先");
        g_sex = 1;
        CMyCastle* castle = openCastle();
        ASSERT_NE(castle, nullptr);
        deliver(castle, c.tag, infoReply(c.data));
        EXPECT_EQ(g_iTDReamin, c.blood);
        EXPECT_EQ(g_iTDMax, c.bloodMax);
        EXPECT_EQ(g_iPKRemain, c.pk);
        EXPECT_EQ(g_iPKMax, c.pkMax);
        EXPECT_EQ(g_iYuanBao, c.money);
        EXPECT_EQ(g_iDaoBi, c.knife);
        EXPECT_EQ(g_iPlayerLevel, c.level);
        EXPECT_EQ(g_iSys_TDTime, c.restore);
        EXPECT_EQ(g_iLoginReward, c.checkin);
        EXPECT_EQ(g_iLevelReward, c.state);
        EXPECT_EQ(g_iPayReward, c.firstpay);
        EXPECT_EQ(g_iVIPLevel, c.vip);
        EXPECT_EQ(g_sex, c.sex);
        EXPECT_STREQ(g_szPlayerName, c.player);

        // The labels are checked apart from the globals, since a reply could store a number and
        // fail to redraw it. With blood 7 and blood_max 20 the points label reads "7/20".
        EXPECT_EQ(castle->getLevelLabel()->getString(), std::to_string(c.level));
        EXPECT_EQ(castle->getActionPointsLabel()->getString(), c.points);
        EXPECT_EQ(castle->getArenaLabel()->getString(), c.arena);
        EXPECT_EQ(castle->getIngotsLabel()->getString(), std::to_string(c.money));
        EXPECT_EQ(castle->getKnifeLabel()->getString(), std::to_string(c.knife));
        EXPECT_EQ(castle->getVipLabel()->getString(), std::to_string(c.vip));
        EXPECT_EQ(castle->getNameLabel()->getString(), c.player);
    }
}

TEST_F(CastleTest, PortraitBySexOnlyOnce) {
    struct Case {
        int sex;
        const char* picture;  // null: none
    };
    // Values 0 and 1 each have a picture. The 2 stands for a value outside these and must give no
    // portrait at all.
    const Case cases[] = {{0, "ZhuCheng_ZhuGong_women.png"}, {1, "ZhuCheng_ZhuGong_men.png"}, {2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex);
        CMyCastle* castle = openCastle();
        ASSERT_NE(castle, nullptr);
        const std::string data = "\"level\":3,\"sex\":" + std::to_string(c.sex);
        deliver(castle, "GetData", infoReply(data));
        // The same data comes three times, twice as "GetData" and once as a poll, and must leave a
        // single portrait instead of a stack of them.
        deliver(castle, "GetData", infoReply(data));
        deliver(castle, "checkUpgrade", infoReply(data));
        const std::vector<engine::MenuItem*> portraits = castle->getPortraits();
        if (!c.picture) {
            EXPECT_TRUE(portraits.empty());
            continue;
        }
        ASSERT_EQ(portraits.size(), 1u);
        EXPECT_EQ(portraits[0]->getTag(), CMyCastle::kTagPlayer);
        EXPECT_EQ(portraits[0]->getPosition(), engine::Point(72, 582));
        EXPECT_EQ(portraits[0]->getParent()->getZOrder(), CMyCastle::kPortraitZ);
        auto* item = dynamic_cast<engine::MenuItemSprite*>(portraits[0]);
        ASSERT_NE(item, nullptr);
        auto* normal = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        ASSERT_NE(normal, nullptr);
        // The sprite is identified by its description, which contains the name of the picture
        // file.
        EXPECT_NE(normal->describeExtra().find(c.picture), std::string::npos) << normal->describeExtra();
        // It opens the lord panel.
        castle->transToPlayer(portraits[0]);
        run(0.6);
        EXPECT_EQ(g_iCurrentMenu, CMyCastle::kTagPlayer);
    }
}

TEST_F(CastleTest, RewardButtonsByRewardStateAndAnimationsNeverPileUp) {
    struct Case {
        int firstpay;
        bool shown;
        bool wobbling;
    };
    // The first-recharge state has three outcomes: 0 shows the button wobbling, 1 hides it, and 2
    // shows it standing still.
    for (const Case& c : {Case{0, true, true}, Case{1, false, false}, Case{2, true, false}}) {
        SCOPED_TRACE(c.firstpay);
        CMyCastle* castle = openCastle();
        ASSERT_NE(castle, nullptr);
        const std::string data =
            "\"level\":3,\"reward\":{\"checkin\":1,\"state\":1,\"firstpay\":" + std::to_string(c.firstpay) + "}";
        // Each reply applies the reward states again. Three in a row must still leave one running
        // action per animated item, which the counts below check.
        for (int reply = 0; reply < 3; ++reply) deliver(castle, "checkUpgrade", infoReply(data));
        engine::MenuItem* pay = castle->getPayRewardItem();
        ASSERT_NE(pay, nullptr);
        EXPECT_EQ(pay->isVisible(), c.shown);
        EXPECT_EQ(pay->numberOfRunningActions(), c.wobbling ? 1u : 0u);
        ASSERT_NE(castle->getLoginGlow(), nullptr);
        EXPECT_EQ(castle->getLoginGlow()->numberOfRunningActions(), 1u);
        EXPECT_EQ(castle->getLevelRewardItem()->numberOfRunningActions(), 1u);
        run(0.5);
        // 20 degrees after half a second is a speed of 40 a second. Several rotations running at
        // once could turn it further, so this backs up the action count.
        EXPECT_NEAR(castle->getLoginGlow()->getRotation(), 20.0f, 1.0f);
    }

    CMyCastle* castle = openCastle();
    deliver(castle, "checkUpgrade", infoReply("\"reward\":{\"checkin\":1,\"state\":1,\"firstpay\":0}"));
    castle->stopLevelRewardAnimation();
    EXPECT_EQ(castle->getLevelRewardItem()->numberOfRunningActions(), 0u);
    castle->hidePayRewardItem();
    EXPECT_FALSE(castle->getPayRewardItem()->isVisible());
    // The pointer is taken before the stop because the getter returns null afterwards. From then
    // on it is used for address comparison only.
    engine::Sprite* glow = castle->getLoginGlow();
    ASSERT_NE(glow, nullptr);
    castle->stopLoginRewardAnimation();
    EXPECT_EQ(castle->getLoginGlow(), nullptr);
    for (engine::Node* child : castle->getChildren()) EXPECT_NE(child, glow);
    // Later replies and a second stop leave the removed glow alone.
    deliver(castle, "checkUpgrade", infoReply("\"reward\":{\"checkin\":1,\"state\":0,\"firstpay\":0}"));
    // The glow is already gone, so this call runs with a null glow and must cope with it.
    castle->stopLoginRewardAnimation();
    run(0.5);

    // updateMoney() redraws from the globals without a reply, so other code can change the amounts
    // and then call it.
    g_iYuanBao = 77;
    g_iDaoBi = 88;
    castle->updateMoney();
    EXPECT_EQ(castle->getIngotsLabel()->getString(), "77");
    EXPECT_EQ(castle->getKnifeLabel()->getString(), "88");
}

TEST_F(CastleTest, UserNameIsCutAtACharacterBoundary) {
    struct Case {
        std::string name;
        std::string kept;
    };
    // Each of these characters takes 3 bytes in UTF-8, so 21 of them fill exactly 63 bytes, the
    // longest name that is kept.
    std::string han21;
    for (int i = 0; i < 21; ++i) han21 += "蔺";
    // A character that would cross the 63-byte limit is dropped whole. For "a" plus 21 characters,
    // 64 bytes, a plain cut would leave 2 bytes of the last one; instead 1 + 60 = 61 bytes remain.
    // With "ab" in front it is 62.
    const Case cases[] = {
        {han21 + "蔺", han21},                         // 66 bytes: 21 whole characters
        {"a" + han21, "a" + han21.substr(0, 60)},      // 64 bytes: the last character would be cut
        {std::string(70, 'x'), std::string(63, 'x')},  // plain text: 63 bytes
        {"ab" + han21, "ab" + han21.substr(0, 60)},    // 65 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMyCastle* castle = openCastle();
        ASSERT_NE(castle, nullptr);
        deliver(castle, "GetData", infoReply("\"username\":\"" + c.name + "\""));
        EXPECT_EQ(std::string(g_szPlayerName), c.kept);
        EXPECT_EQ(castle->getNameLabel()->getString(), c.kept);
    }
}

TEST_F(CastleTest, ErrorsAndOtherIdsChangeNothing) {
    CMyCastle* castle = openCastle();
    ASSERT_NE(castle, nullptr);
    // Sets level 3 as the known state. The bad replies below carry level 9 or cannot be read, so a
    // change of g_iPlayerLevel would show that one got through.
    deliver(castle, "GetData", infoReply(levelData(3)));
    testsupport::LogCapture logs;
    // The code is a good 200 but the id is not the expected one, so the reply is logged and its
    // data ignored.
    deliver(castle, "checkUpgrade", infoReply("\"level\":9", "200", "7"));
    EXPECT_EQ(g_iPlayerLevel, 3);
    EXPECT_TRUE(logs.contains("http unexpected id: 7"));
    // Here the id is right and the code is the error, so the data is again ignored, but this time
    // the player gets a dialog.
    deliver(castle, "checkUpgrade", infoReply("\"level\":9", "412", "6"));
    EXPECT_EQ(g_iPlayerLevel, 3);
    // The server client's dialog on the running scene.
    size_t dialogs = 0;
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
        dialogs += child->getTag() == 550;
    // Exactly one: the reply with the wrong id must not have raised a dialog of its own.
    EXPECT_EQ(dialogs, 1u);
    // No reply text, or not JSON: dropped.
    auto* failed = new engine::HttpResponse(nullptr);
    failed->setSucceed(false);
    castle->onRequestCompleted(nullptr, failed);
    // The test created the response with new and so gives up its own reference once the castle has
    // handled it.
    failed->release();
    deliver(castle, "GetData", "{not json");
    EXPECT_EQ(g_iPlayerLevel, 3);
}

// A reply for a castle that has left the screen (the request kept it alive).
TEST_F(CastleTest, LateReplyToAClosedCastleTouchesNoSharedWidget) {
    // Hero upgrade and the fourth battle are also the open steps of rule 2 in the tutorial table
    // below, where a level 2 reply brings up dialog 38. That makes an unwanted prompt from the
    // closed castle likely to show.
    setTutorialFlags(
        {{DDGameTutorial::kThirdTD, 2}, {DDGameTutorial::kHeroUpgrade, 1}, {DDGameTutorial::kFourthTD, 1}});
    CMyCastle* castle = openCastle();
    ASSERT_NE(castle, nullptr);
    // The extra reference stands in for the pending request: without it the scene switch could
    // destroy the castle before the late reply is delivered.
    castle->retain();
    castle->transToTD(castle->getNavItem(CMyCastle::kTagCampaign));
    run(0.6);
    frame();
    ASSERT_EQ(runningScreen(), "SysMenu");
    ASSERT_FALSE(castle->isRunning());

    // The city map's own guide.
    engine::Node* map = engine::Director::getInstance()->getRunningScene()->getChildren().front();
    // The guide is one shared object. If the closed castle showed a prompt, it would take the
    // guide away from the map or change its dialog.
    DDGameGuide* guide = DDGameGuide::getIntance();
    map->addChild(guide, DDGameGuide::kZOrder);
    guide->showDialogBox(1);

    deliver(castle, "checkUpgrade", infoReply(levelData(2)));
    // The data itself is still taken over: the global gets level 2, while the guide keeps its
    // parent and its dialog 1.
    EXPECT_EQ(g_iPlayerLevel, 2);
    EXPECT_EQ(guide->getParent(), map);
    EXPECT_EQ(guide->getEntryNumber(), 1);

    // The same error reply raises a dialog when the castle is on screen. From a closed castle it
    // must not put one over the city map.
    deliver(castle, "checkUpgrade", infoReply("", "412", "6"));
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
        EXPECT_NE(child->getTag(), 550);
    // Balances the retain() above, which must last until the final reply has been handled.
    castle->release();
}

// --- the nav row

TEST_F(CastleTest, NavRowPacksFromTheCampaignButtonAfterUnlocking) {
    struct Case {
        int level;
        std::vector<std::pair<int, float>> row;  // tag and x, right to left
        bool arenaShown;
    };
    // Slot k ends at 904 - 88 * k. Without the arena the last button, 105, has k = 5 and stops at
    // 464; from level 4 the arena takes slot 3 and 105 moves on to 904 - 528 = 376.
    const Case cases[] = {
        {3, {{109, 904}, {107, 816}, {102, 728}, {103, 640}, {104, 552}, {105, 464}}, false},
        {4, {{109, 904}, {107, 816}, {102, 728}, {106, 640}, {103, 552}, {104, 464}, {105, 376}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        CMyCastle* castle = openCastle();
        ASSERT_NE(castle, nullptr);
        // Before the first reply only the campaign button shows, the others wait 44 apart.
        const std::vector<engine::MenuItem*>& nav = castle->getNavItems();
        ASSERT_EQ(nav.size(), 7u);
        // The waiting places are half as far apart as the final ones, so the seventh button starts
        // at 904 - 6 * 44 = 640. A hidden arena keeps its waiting place here too.
        for (size_t i = 0; i < nav.size(); ++i) {
            EXPECT_EQ(nav[i]->isVisible(), i == 0);
            EXPECT_EQ(nav[i]->getPosition(), engine::Point(904.0f - 44.0f * static_cast<float>(i), 42));
        }
        deliver(castle, "GetData", infoReply(levelData(c.level)));
        EXPECT_EQ(castle->getNavItem(CMyCastle::kTagArena)->isVisible(), c.arenaShown);
        for (size_t k = 0; k < c.row.size(); ++k) {
            engine::MenuItem* item = castle->getNavItem(c.row[k].first);
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(item->isVisible());
            auto* move = dynamic_cast<engine::FiniteTimeAction*>(item->getActionByTag(CMyCastle::kNavMoveTag));
            ASSERT_NE(move, nullptr) << c.row[k].first;
            // The duration grows with the slot's distance from the campaign button at 500 units a
            // second. Slot 0 gets 0 seconds and slot 6 gets 528 / 500 = 1.056, so the 1.5 seconds
            // below let the whole row arrive.
            EXPECT_NEAR(move->getDuration(), 88.0f * static_cast<float>(k) / 500.0f, 1e-5f);
        }
        run(1.5);
        for (const auto& [tag, x] : c.row)
            EXPECT_EQ(castle->getNavItem(tag)->getPosition(), engine::Point(x, 42)) << tag;
        // The buildings are not gated by appearance. The arena building can be pressed even at
        // level 3, and it is the handler that refuses.
        for (int tag : {101, 102, 103, 104, 105, 106, 107, 108}) {
            ASSERT_NE(castle->getBuilding(tag), nullptr);
            EXPECT_TRUE(castle->getBuilding(tag)->isEnabled());
            EXPECT_TRUE(castle->getBuilding(tag)->isVisible());
        }
    }
}

// --- tutorial prompts

DDGameGuide* guideOn(engine::Node* node) {
    // Looks at direct children only and returns null when none is a guide, so a guide attached to
    // another node is not counted.
    for (engine::Node* child : node->getChildren())
        if (auto* guide = dynamic_cast<DDGameGuide*>(child)) return guide;
    return nullptr;
}

TEST_F(CastleTest, TutorialPromptOnePerRule) {
    using T = DDGameTutorial;
    struct Case {
        const char* rule;
        std::map<int, int> flags;  // every other step done
        int level;
        int dialog;  // 0: none
        int stageAfter;
        bool repeats;  // shown again on the next reply
        std::vector<std::string> logs;
    };
    // Each rule leaves just its own steps open, so that no other rule can answer first. Rule 5
    // needs no open step: with everything done, level 2 alone brings dialog 11. The "none" rows
    // check the limits, for example rule 9 shows at level 6 but not at level 10.
    const Case cases[] = {
        {"1", {{T::kFirstTD, 1}}, 1, 1, 1, false, {}},
        {"2", {{T::kHeroUpgrade, 1}, {T::kFourthTD, 1}}, 2, 38, 0, true, {"Tutorial 2"}},
        {"3", {{T::kFourthTD, 1}}, 3, 11, 0, true, {}},
        {"4", {{T::kClickJiangling, 1}}, 4, 38, 0, true, {"Tutorial 4"}},
        {"5", {}, 2, 11, 2, false, {"Tutorial 5"}},
        {"6", {{T::kItemUpgrade, 1}}, 3, 44, 0, true, {"Tutorial 6"}},
        {"7", {{T::kGemMune, 1}}, 5, 17, 0, true, {}},
        {"8", {{T::kLevelReward, 1}}, 5, 27, 3, false, {}},
        {"9", {{T::kHeroPK, 1}}, 6, 19, 5, false, {}},
        {"none: all done at level 3", {}, 3, 0, 0, false, {}},
        {"none: 8 waits for the second battle", {{T::kLevelReward, 1}, {T::kTowTD, 1}}, 5, 0, 0, false, {}},
        {"none: 9 ends at level 9", {{T::kHeroPK, 1}}, 10, 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("rule ") + c.rule);
        // The flags must be in place before the castle opens and gets its reply, since the reply
        // is what picks the prompt.
        setTutorialFlags(c.flags);
        CMyCastle* castle = openCastle();
        ASSERT_NE(castle, nullptr);
        // Capturing starts after the castle has opened, so the count below covers only the lines
        // logged for this reply.
        testsupport::LogCapture logs;
        deliver(castle, "GetData", infoReply(levelData(c.level)));
        DDGameGuide* shown = guideOn(castle);
        EXPECT_EQ(shown != nullptr, c.dialog != 0);
        if (shown) {
            EXPECT_EQ(shown->getEntryNumber(), c.dialog);
            EXPECT_EQ(shown->getZOrder(), CMyCastle::kGuideZ);
            EXPECT_EQ(shown->getPosition(), engine::Point(0, 0));
        }
        EXPECT_EQ(castle->getGuideStage(), c.stageAfter);
        for (const std::string& line : c.logs) EXPECT_TRUE(logs.contains(line)) << line;
        int tutorialLines = 0;
        for (const std::string& line : logs.lines()) tutorialLines += line.rfind("Tutorial ", 0) == 0;
        // The number of lines depends on the rule: none when the case lists no log, two for the
        // cases that list "Tutorial 2" or "Tutorial 4", and one for the others. Rule 6, for
        // example, must log a single line.
        EXPECT_EQ(tutorialLines, c.logs.empty() ? 0 : (c.logs[0] == "Tutorial 2" || c.logs[0] == "Tutorial 4" ? 2 : 1));

        // The next reply: the guide lands on the castle again only for the repeating rules.
        DDGameGuide::destroyInstance();
        deliver(castle, "checkUpgrade", infoReply(levelData(c.level)));
        DDGameGuide* again = guideOn(castle);
        EXPECT_EQ(again != nullptr, c.repeats);
        if (again) {
            EXPECT_EQ(again->getEntryNumber(), c.dialog);
        }
        DDGameGuide::destroyInstance();
    }
}

TEST_F(CastleTest, RewardPopUpsCloseTheirTutorialSteps) {
    using T = DDGameTutorial;
    setTutorialFlags({{T::kLoginReward, 1}, {T::kLevelReward, 1}});
    CMyCastle* castle = openCastle();
    ASSERT_NE(castle, nullptr);
    // Level 2 puts the guide at stage 2, which gives a known start for the stage change checked
    // next.
    deliver(castle, "GetData", infoReply(levelData(2)));
    ASSERT_EQ(castle->getGuideStage(), 2);  // rule 5

    // The level rewards close first: the sign-in step is still pending, so dialog 28 shows.
    castle->showRewardTutorial();
    EXPECT_EQ(T::getIntance()->m_mapTutorial[T::kLevelReward], T::kFlagDone);
    EXPECT_EQ(castle->getGuideStage(), 4);
    EXPECT_EQ(DDGameGuide::getIntance()->getEntryNumber(), 28);

    castle->hideRewardTutorial();
    EXPECT_EQ(T::getIntance()->m_mapTutorial[T::kLoginReward], T::kFlagDone);
    // Both stored: a fresh read finds them done.
    T::destroyInstance();
    EXPECT_EQ(T::getIntance()->m_mapTutorial[T::kLoginReward], T::kFlagDone);
    EXPECT_EQ(T::getIntance()->m_mapTutorial[T::kLevelReward], T::kFlagDone);
    // Done steps show nothing more.
    DDGameGuide::destroyInstance();
    castle->showRewardTutorial();
    EXPECT_EQ(DDGameGuide::getIntance()->getEntryNumber(), 0);
}

// --- the back key

TEST_F(CastleTest, BackKeyQuitsThroughTheChannelOrAsksFirst) {
    // The bridge is declared before the guard that points to it, so it is destroyed after the
    // guard and is never left dangling.
    testsupport::RecordingJavaBridge bridge;
    testsupport::RecordingJavaBridge::Installed installed(&bridge);
    CMyCastle* castle = openCastle();
    ASSERT_NE(castle, nullptr);
    engine::Director::getInstance()->injectBackKey();
    frame();
    myPopUpMenu* box = myPopUpMenu::getInstance();
    // One flag chooses between two ways out. When it is set, the quit goes to the Java side and
    // the game's own box stays hidden; otherwise the box asks and nothing is sent.
    if (g_b360Version) {
        EXPECT_EQ(bridge.count("quitGame"), 1u);
        EXPECT_EQ(box->getParent(), nullptr);
        return;
    }
    EXPECT_EQ(bridge.count("quitGame"), 0u);
    ASSERT_EQ(box->getParent(), engine::Director::getInstance()->getRunningScene());
    EXPECT_EQ(box->getKind(), myPopUpMenu::kKindLeaveGame);
    EXPECT_EQ(box->getButtons(), 2);
    // The box reports its answer to this target, so it has to be the castle. Confirming then ends
    // the director, as the frame after confirm() shows.
    EXPECT_EQ(box->getTarget(), static_cast<void*>(castle));
    ASSERT_NE(box->getLabel(), nullptr);
    EXPECT_EQ(box->getLabel()->getString(), "是否退出游戏？");
    box->confirm(nullptr);
    frame();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(CastleTest, ConfirmEndsTheGame) {
    CMyCastle* castle = openCastle();
    ASSERT_NE(castle, nullptr);
    castle->doConfirm();
    frame();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(CastleTest, NewGameArrowBobsOverTheCampaignButton) {
    CMyCastle* castle = openCastle();
    ASSERT_NE(castle, nullptr);
    // The reply makes the nav row visible first. Only then does the check that newGameTutorial()
    // hides everything except the campaign button mean something.
    deliver(castle, "GetData", infoReply(levelData(4)));
    castle->newGameTutorial();
    for (engine::MenuItem* item : castle->getNavItems())
        EXPECT_EQ(item->isVisible(), item->getTag() == CMyCastle::kTagCampaign);
    // There is no getter for the arrow, so it is picked out by its z-order among the castle's
    // children.
    engine::Node* arrow = nullptr;
    for (engine::Node* child : castle->getChildren())
        if (child->getZOrder() == CMyCastle::kArrowZ) arrow = child;
    ASSERT_NE(arrow, nullptr);
    // The two samples catch the swing at both ends: y is near 82 after 0.8 seconds and back near
    // 62 after 1.3, a travel of 20.
    run(0.8);
    EXPECT_NEAR(arrow->getPositionY(), 82.0f, 1.0f);
    run(0.5);
    EXPECT_NEAR(arrow->getPositionY(), 62.0f, 1.0f);
}

}  // namespace
}  // namespace castletest

namespace castletest {
namespace {

TEST_F(CastleTest, SmallWindowHalvesPicturesAndButtonsNotTheStatusLabels) {
    // Window size and content scale are set before the castle is built, so that its pictures and
    // buttons are created with the factor of 0.5 already in force.
    engine::Director::getInstance()->setFrameSize(engine::Size(480, 320));
    engine::Director::getInstance()->setContentScaleFactor(0.5f);
    CMyCastle* castle = openCastle();
    ASSERT_NE(castle, nullptr);
    for (engine::MenuItem* item : castle->getNavItems()) EXPECT_EQ(item->getScale(), 0.5f);
    EXPECT_EQ(castle->getBuilding(CMyCastle::kTagStorage)->getScale(), 0.5f);
    EXPECT_EQ(castle->getHelpItem()->getScale(), 0.5f);
    EXPECT_EQ(castle->getLoginRewardItem()->getScale(), 0.5f);
    // The labels stay at full size, so their scale must be 1 while the buttons around them are
    // halved.
    EXPECT_EQ(castle->getNameLabel()->getScale(), 1.0f);
    EXPECT_EQ(castle->getVipLabel()->getScale(), 1.0f);
    // Every picture but the badge, the glow and the arrow waits for the next switch.
    const std::vector<std::string>& names = RubbishBin::getInstance()->getTextureNames();
    for (const char* picture : {"Castle.jpg", "TouXiangKuang.png", "Storage_click.png", "ZhengZhan.png"})
        EXPECT_NE(std::find(names.begin(), names.end(), picture), names.end()) << picture;
    for (const char* picture : {"VIP.png", "DengLu_FaGuang.png"})
        EXPECT_EQ(std::find(names.begin(), names.end(), picture), names.end()) << picture;
}

}  // namespace
}  // namespace castletest
