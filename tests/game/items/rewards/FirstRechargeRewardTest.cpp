/*
 * Checks the first top-up gift: its button in each state, the claim sent to the server, and the
 * reward icons. The pop-up is opened over a castle whose requests go to a recording transport, so
 * a test queues replies beforehand and reads the requested addresses afterwards. What the main
 * button does depends on g_iPayReward: it leads to the gold shop, does nothing, or sends one
 * claim. The answer to a claim changes the global balances and the castle's labels, and closes the
 * gift if it was accepted. Closing destroys the pop-up, so tests ask gift() whether it is still
 * there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/resources/TextureCache.h"
#include "game/items/rewards/FirstRechargeReward_Item.h"
#include "game/items/rewards/FirstRechargeReward_Scene.h"
#include "tests/game/castle/CastleFixture.h"

namespace castletest {
namespace {

// The gift over a running castle, answered from a script of replies.
class FirstRechargeTest : public CastleTest {
protected:
    // The recording transport has to be in place before openCastle(), whose own requests already
    // go through it.
    void SetUp() override {
        CastleTest::SetUp();
        net = useRecordingTransport();
    }

    // The castle's opening requests are answered and cleared first, so seen() later holds just
    // what the gift caused. State and balances are set after that, so those answers cannot
    // overwrite them; 500 and 60 are the amounts the tests start from.
    FirstRechargeReward_Scene* openGift(int state) {
        castle = openCastle();
        EXPECT_TRUE(flush());
        net->clear();
        g_iPayReward = state;
        g_iDaoBi = 500;
        g_iYuanBao = 60;
        castle->updateMoney();
        castle->getPayRewardItem()->setVisible(true);
        castle->firstPayRewardMenu(nullptr);
        return gift();
    }

    // Searches the castle's children each time instead of keeping a pointer, so null reliably
    // means that the gift has closed or was never opened.
    FirstRechargeReward_Scene* gift() const {
        if (!castle) return nullptr;
        for (engine::Node* child : castle->getChildren())
            if (auto* found = dynamic_cast<FirstRechargeReward_Scene*>(child)) return found;
        return nullptr;
    }

    // Puts the members into the reply frame the client expects. claimReply("\"knife\":1") becomes
    // td^{"code":"200","id":"52","data":{"knife":1}}^, and the default code and id are the ones
    // accepted as an answer to the claim.
    static std::string claimReply(const std::string& data, const std::string& code = "200",
                                  const std::string& id = "52") {
        return "td^{\"code\":\"" + code + "\",\"id\":\"" + id + "\",\"data\":{" + data + "}}^";
    }

    // Null or a node that is no sprite gives an empty string, so a missing picture fails the
    // comparison instead of crashing the test.
    static std::string pictureOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "";
    }

    std::shared_ptr<testsupport::RecordingTransport::State> net;
    CMyCastle* castle = nullptr;
};

TEST_F(FirstRechargeTest, MainButtonByState) {
    // State 1 uses one picture for both looks, so its button shows no change when pressed.
    const struct {
        int state;
        const char* normal;
        const char* pressed;
    } cases[] = {
        {0, "LingJiang_button.png", "LingJiang_button_click.png"},
        {1, "LingJiang_button.png", "LingJiang_button.png"},
        {2, "ChongZhi_button.png", "ChongZhi_button_click.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Set before create(), because the pop-up picks its pictures from the state while it is
        // being built.
        g_iPayReward = c.state;
        FirstRechargeReward_Scene* popUp = FirstRechargeReward_Scene::create();
        ASSERT_NE(popUp->getMainButton(), nullptr);
        EXPECT_EQ(popUp->getMainButton()->getPosition(), engine::Point(480, 110));
        EXPECT_NE(pictureOf(popUp->getMainButton()->getNormalImage()).find(c.normal), std::string::npos);
        EXPECT_NE(pictureOf(popUp->getMainButton()->getSelectedImage()).find(c.pressed), std::string::npos);
        EXPECT_EQ(popUp->getCloseButton()->getPosition(), engine::Point(783, 545));
        EXPECT_EQ(popUp->getContentSize(), engine::Size(960, 640));
    }
}

TEST_F(FirstRechargeTest, NotPaidLeadsToTheTopUpWithoutARequest) {
    ASSERT_NE(openGift(FirstRechargeReward_Scene::kNotPaid), nullptr);
    gift()->recharge(nullptr);
    EXPECT_EQ(gift(), nullptr);
    EXPECT_EQ(castle->getPendingTag(), CMyCastle::kTagGoldShop);
    // The gold shop is reached through the castle's pending tag and needs some time to appear, so
    // the running screen is checked after 0.6 seconds and one more frame.
    run(0.6);
    frame();
    EXPECT_EQ(runningScreen(), "GoldShop");
    ASSERT_TRUE(flush());
    for (const std::string& url : net->seen()) EXPECT_EQ(url.find("first_pay"), std::string::npos);
    EXPECT_EQ(g_iPayReward, FirstRechargeReward_Scene::kNotPaid);
}

TEST_F(FirstRechargeTest, CollectedDoesNothing) {
    ASSERT_NE(openGift(FirstRechargeReward_Scene::kCollected), nullptr);
    gift()->recharge(nullptr);
    ASSERT_TRUE(flush());
    // An empty list means something here because openGift() cleared the castle's own requests.
    EXPECT_TRUE(net->seen().empty());
    EXPECT_NE(gift(), nullptr);
    EXPECT_TRUE(castle->getPayRewardItem()->isVisible());
    EXPECT_EQ(castle->getPendingTag(), 0);
}

// Balances and the gift after each kind of answer to the claim.
TEST_F(FirstRechargeTest, ClaimAnswers) {
    // knife and ingots are the balances expected afterwards. The reply carries new totals, not
    // amounts to add: from 500, a knife of 100500 gives 100500 and not 101000. Members of a wrong
    // type leave their balance alone though the claim still succeeds, while a wrong code, a
    // foreign id or a lost request leaves the gift open.
    const struct {
        const char* name;
        testsupport::RecordingTransport::Reply answer;
        int knife;
        int ingots;
        bool stillOpen;
        const char* message;
    } cases[] = {
        {"claimed", {true, 200, claimReply("\"knife\":100500,\"money\":120")}, 100500, 120, false, "领取成功"},
        {"string numbers",
         {true, 200, claimReply("\"knife\":\"100500\",\"money\":\"120\"")},
         100500,
         120,
         false,
         "领取成功"},
        {"odd members", {true, 200, claimReply("\"knife\":[1],\"money\":null")}, 500, 60, false, "领取成功"},
        {"server error", {true, 200, claimReply("", "500")}, 500, 60, true, ""},
        {"other id", {true, 200, claimReply("\"knife\":1,\"money\":1", "200", "53")}, 500, 60, true, ""},
        {"lost", {false, 0, ""}, 500, 60, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstRechargeReward_Scene* popUp = openGift(FirstRechargeReward_Scene::kPaid);
        ASSERT_NE(popUp, nullptr);
        {
            // The reply queue is shared with the transport and guarded by its mutex. The block
            // ends the lock before recharge() sends the claim.
            std::lock_guard<std::mutex> lock(net->mutex);
            net->replies.push_back(c.answer);
        }
        popUp->recharge(nullptr);
        // The castle's gift button is hidden as soon as the claim is sent, not when the answer
        // arrives.
        EXPECT_FALSE(castle->getPayRewardItem()->isVisible());
        EXPECT_TRUE(popUp->isClaiming());
        // One claim at a time.
        popUp->recharge(nullptr);
        ASSERT_TRUE(flush());
        // Two presses, one address: the second was ignored because a claim was already out.
        EXPECT_EQ(net->seen(),
                  std::vector<std::string>{std::string(kBaseUrl) + "/?ct=reward&ac=first_pay&usersn=10001"});
        EXPECT_EQ(g_iDaoBi, c.knife);
        EXPECT_EQ(g_iYuanBao, c.ingots);
        EXPECT_EQ(castle->getKnifeLabel()->getString(), std::to_string(c.knife));
        EXPECT_EQ(castle->getIngotsLabel()->getString(), std::to_string(c.ingots));
        EXPECT_EQ(gift() != nullptr, c.stillOpen);
        // After an accepted claim popUp points to a closed gift, so it may be used only in the
        // cases where the gift stays open.
        if (c.stillOpen) {
            EXPECT_FALSE(popUp->isClaiming());
        }
        myPopUpMenu* box = myPopUpMenu::getInstance();
        EXPECT_EQ(box->getParent() && box->getLabel() ? box->getLabel()->getString() : "", c.message);
        // The message box is a single shared object; left on screen, it would show its text in the
        // next case too.
        box->removeCover();
        EXPECT_EQ(g_iPayReward, FirstRechargeReward_Scene::kPaid);
    }
}

// Closed while its claim is out: the answer still reaches the castle it was
// sent from.
TEST_F(FirstRechargeTest, ClaimAnsweredAfterTheGiftClosed) {
    FirstRechargeReward_Scene* popUp = openGift(FirstRechargeReward_Scene::kPaid);
    ASSERT_NE(popUp, nullptr);
    // The reply is queued before the claim, but it is not delivered until flush(), which leaves
    // room to close the gift in between.
    net->push(claimReply("\"knife\":100500,\"money\":120"));
    popUp->recharge(nullptr);
    popUp->closeLayer(popUp->getCloseButton());
    EXPECT_EQ(gift(), nullptr);
    ASSERT_TRUE(flush());
    EXPECT_EQ(g_iDaoBi, 100500);
    EXPECT_EQ(g_iYuanBao, 120);
    EXPECT_EQ(castle->getKnifeLabel()->getString(), "100500");
    EXPECT_EQ(castle->getIngotsLabel()->getString(), "120");
    EXPECT_TRUE(myPopUpMenu::getInstance()->getParent());
    myPopUpMenu::getInstance()->removeCover();
}

TEST_F(FirstRechargeTest, SwallowsTouchesAndTakesItsPicturesAlongWhenClosed) {
    ASSERT_NE(openGift(FirstRechargeReward_Scene::kCollected), nullptr);
    const engine::Point before = castle->getLastTouch();
    tap(engine::Point(120, 420));
    tap(engine::Point(900, 60));
    EXPECT_EQ(castle->getLastTouch(), before);
    EXPECT_NE(gift(), nullptr);
    // Shows that the picture is cached while the gift is open; without this the null checks after
    // closing would prove nothing.
    EXPECT_NE(engine::TextureCache::getInstance()->textureForKey("ShouChongDaLiBao_Kuang.png"), nullptr);

    clearSounds();
    tap(engine::Point(783, 545));
    EXPECT_EQ(gift(), nullptr);
    EXPECT_EQ(buttonSounds(), 1);
    for (int k = 0; k < FirstRechargeReward_Scene::kPictureCount; ++k)
        EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey(FirstRechargeReward_Scene::kPictures[k]), nullptr)
            << FirstRechargeReward_Scene::kPictures[k];
    // The same point as the first tap above. It reaches the castle now, so it was the open gift
    // that held it back before.
    tap(engine::Point(120, 420));
    EXPECT_NE(castle->getLastTouch(), before);
}

TEST_F(FirstRechargeTest, RewardIconNamesAPictureOnlyForAPlainId) {
    // The id becomes part of a file name, 12 giving icon_item12.png, so path characters, a leading
    // dot or an empty id yield no icon. The label does not depend on the id, only on the type: 1
    // to 4 have one, 0 and 5 do not.
    const struct {
        int type;
        const char* id;
        const char* picture;
        bool label;
    } cases[] = {
        {1, "12", "icon_item12.png", true},
        {4, "7652", "icon_item7652.png", true},
        {2, "../../x", "", true},
        {3, "a/b", "", true},
        {1, ".hidden", "", true},
        {1, "", "", true},
        {5, "12", "", false},
        {0, "12", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        FirstRechargeReward_Item* item = FirstRechargeReward_Item::create(c.type, 3, c.id, "战令");
        EXPECT_EQ(item->getContentSize(), engine::Size(76, 120));
        if (c.picture[0]) {
            ASSERT_NE(item->getIcon(), nullptr);
            EXPECT_EQ(item->getIcon()->getPosition(), engine::Point(43, 74));
            EXPECT_NE(pictureOf(item->getIcon()).find(c.picture), std::string::npos);
        } else {
            EXPECT_EQ(item->getIcon(), nullptr);
        }
        // Stops the test on a mismatch, so the label is not null where its text is read below.
        ASSERT_EQ(item->getLabel() != nullptr, c.label);
        if (c.label) {
            EXPECT_EQ(item->getLabel()->getString(), "战令 x3");
        }
    }
}

}  // namespace
}  // namespace castletest
