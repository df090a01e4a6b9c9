/*
 * Tests the title screen as a whole: its parts and music, the version check, the routing of login
 * replies to the castle or the nickname layer, registration, and the start button. Most tests open
 * the title through openTitle(), which returns once the start-up replies are in, then act and wait
 * with runUntil() or settle(). Settings and server rules that shape the start-up have to be in
 * place before the scene runs. Entering the castle replaces the title's scene, so pointers to the
 * title and its layers are used before that point. Tables of cases feed the parameterized tests,
 * and build flags skip those that do not apply.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/title/LogInRoRegister.h"
#include "game/core/title/RegisterScene.h"
#include "game/core/title/SetUserNameScene.h"
#include "tests/game/core/title/TitleFixture.h"
#include "tests/platform/RecordingJavaBridge.h"
#include "tests/support/LogCapture.h"

using engine::Point;

namespace {

using titletest::TitleTest;

class TitleScreenTest : public TitleTest {
protected:
    // Scans the whole log and keeps overwriting, so the latest PlayMusic entry wins. If there is
    // none, the StopMusic entry with an empty file name comes back and the file comparisons fail.
    static engine::AudioEngine::Call lastMusicCall() {
        engine::AudioEngine::Call last{engine::AudioEngine::CallKind::StopMusic, "", false, 0};
        for (const auto& call : audio()->getCallLog())
            if (call.kind == engine::AudioEngine::CallKind::PlayMusic) last = call;
        return last;
    }
};

TEST_F(TitleScreenTest, StartsWithItsPartsMusicAndRequestsAndHandsTheMusicOnWhenLeft) {
    GameHomeLayer* title = openTitle();
    ASSERT_NE(title, nullptr);
    DataModel* model = DataModel::getModel();
    EXPECT_EQ(model->getSceneId(), 111);

    EXPECT_EQ(lastMusicCall().file, "BGM10001.mp3");
    EXPECT_TRUE(lastMusicCall().loop);
    EXPECT_EQ(audio()->getMusicState(), engine::AudioEngine::MusicState::Playing);

    EXPECT_EQ(title->getBackground()->getZOrder(), -1);
    EXPECT_EQ(title->getBackground()->getPosition(), Point(480, 320));
    EXPECT_EQ(title->getLogo()->getPosition(), Point(480, 320));
    EXPECT_EQ(title->getHomeLayer()->getZOrder(), 0);
    EXPECT_EQ(title->getStartButton()->getParent()->getZOrder(), 4);
    EXPECT_EQ(title->getBillboard()->getZOrder(), 5);
    EXPECT_EQ(title->getBillboard()->getPosition(), Point(0, 0));
    EXPECT_EQ(title->getSpinner()->getZOrder(), 639);
    // openTitle() has waited for the spinner to be hidden, yet its action goes on running: hiding
    // does not stop it.
    EXPECT_GT(title->getSpinner()->numberOfRunningActions(), 0u);

    // With both buttons shown they stand 190 to either side of the middle, 480 - 190 = 290 and 480
    // + 190 = 670. A channel build shows the start button alone, at 480, and keeps the login
    // button in place but invisible.
    const bool channel = g_b360Version || g_bPPVersion;
    EXPECT_EQ(title->getStartButton()->getPosition(), channel ? Point(480, 260) : Point(290, 260));
    EXPECT_EQ(title->getLoginButton()->getPosition(), Point(670, 260));
    EXPECT_EQ(title->getLoginButton()->isVisible(), !channel);
    EXPECT_EQ(title->getLoginLayer(), nullptr);

    // Asserted first because looking up a missing key with [] would insert an empty record and let
    // the next line pass.
    ASSERT_EQ(storage.records.count("user.txt"), 1u);
    EXPECT_EQ(storage.records["user.txt"], "");

    const std::vector<std::string> targets = sent();
    // Guards the three indexed reads below.
    ASSERT_GE(targets.size(), 3u);
    // The server number and the notice text are in flight together, so either may reach the server first;
    // the version check follows the server number's reply.
    EXPECT_THAT((std::vector<std::string>{targets[0], targets[1], targets[2]}),
                ::testing::UnorderedElementsAre("/?ac=getsn", "/placard.txt", "/pp.php?ac=update"));
    EXPECT_LT(std::find(targets.begin(), targets.end(), "/?ac=getsn"),
              std::find(targets.begin(), targets.end(), "/pp.php?ac=update"));
    EXPECT_EQ(CConnectServer::sharedConnectServer()->getSN(), "9a3c51d0");

    // The title is left by swapping the scene; the frame lets the swap take effect. From here on
    // the title pointer is not used, and the model has dropped its own.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frame();
    EXPECT_EQ(model->getSceneId(), 0);
    EXPECT_EQ(model->getTitle(), nullptr);
    EXPECT_EQ(lastMusicCall().file, "BGM10002.mp3");
    EXPECT_TRUE(lastMusicCall().loop);
    EXPECT_EQ(audio()->getMusicState(), engine::AudioEngine::MusicState::Playing);
}

TEST_F(TitleScreenTest, MusicSwitchOffPausesBothTunesAtOnce) {
    // Replaces the database that SetUp delivered with music on, so it has to come before the title
    // opens and starts its tune.
    deliverSettings(false);
    GameHomeLayer* title = openTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "BGM10001.mp3");
    // Paused, not stopped: the tune is still the current file, so the switch holds playback
    // without losing track of the music.
    EXPECT_EQ(audio()->getMusicState(), engine::AudioEngine::MusicState::Paused);

    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frame();
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "BGM10002.mp3");
    EXPECT_EQ(audio()->getMusicState(), engine::AudioEngine::MusicState::Paused);
}

// --- the version check, reply 1004 through the loopback server

struct VersionCase {
    const char* version;
    int buttons;        // 0: no box
    bool spinnerTurns;  // still shown
};
// GoogleTest prints the parameter with this; without it a failure would show the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const VersionCase& c) { return out << c.version; }

class VersionCheckTest : public TitleTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheckTest, BoxAndSpinnerFollowTheServerVersion) {
    const VersionCase& c = GetParam();
    // Goes in before the scene runs, because the version request is sent during the start-up.
    ruleFirst(
        std::string(R"({"match": "/pp.php?ac=update", "reply": {"code": "200", "id": "1004", "data": {"version": ")") +
        c.version + "\"}}}");
    engine::Director::getInstance()->runWithScene(GameHomeLayer::scene());
    GameHomeLayer* title = DataModel::getModel()->getTitle();
    ASSERT_NE(title, nullptr);
    myPopUpMenu* box = myPopUpMenu::getInstance();
    // Either sign ends the wait, since a new build hides the spinner and also shows the box, while
    // a newer version shows the box alone. settle() then lets the remaining replies in before the
    // exact state is checked.
    ASSERT_TRUE(runUntil([&] { return !title->getSpinner()->isVisible() || box->getParent(); }));
    ASSERT_TRUE(settle());

    ASSERT_EQ(box->getParent() != nullptr, c.buttons > 0);
    if (c.buttons > 0) {
        EXPECT_EQ(box->getButtons(), c.buttons);
        EXPECT_EQ(box->getKind(), myPopUpMenu::kKindNewVersion);
        EXPECT_EQ(box->getLabel()->getString(), c.buttons == 1 ? "游戏有新版本，请升级" : "游戏有新版本，是否升级？");
    }
    EXPECT_EQ(title->getSpinner()->isVisible(), c.spinnerTurns);
    EXPECT_GT(title->getSpinner()->numberOfRunningActions(), 0u);
    // The start button stays enabled in all cases, even under the one-button box.
    EXPECT_TRUE(title->getStartButton()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionCheckTest,
                         ::testing::Values(VersionCase{"1.0.1.12", 0, false},  // the client's own
                                           VersionCase{"1.0.1.13", 2, false},  // newer build
                                           VersionCase{"1.0.2.0", 1, true},    // newer minor
                                           VersionCase{"0.9.9.99", 0, false},  // older, larger build number
                                           VersionCase{"0.9.9.0", 0, false},   // older, larger minor
                                           VersionCase{"2.0.0.0", 1, true}));  // newer major

TEST(VersionCompareTest, PartsCompareInOrderMissingOrOddPartsCountAsZero) {
    using V = GameHomeLayer::VersionVerdict;
    const struct {
        const char* version;
        V verdict;
    } cases[] = {
        {"1.0.1.12", V::Current},   {"1.0.1.13", V::NewBuild},
        {"1.0.2.0", V::NewVersion}, {"0.9.9.99", V::Current},
        {"1.0.0.99", V::Current},   {"1.1", V::NewVersion},
        {"1.0.1", V::Current},      {"1", V::Current},
        {"", V::Current},           {"1.0.1.x", V::Current},
        {"1.0.1.013", V::NewBuild}, {"x.5.0.0", V::Current},
        {"1.0.1.12.9", V::Current}, {"1.0.1.99999999999", V::NewBuild},
    };
    for (const auto& c : cases) EXPECT_EQ(GameHomeLayer::checkVersion(c.version), c.verdict) << c.version;
}

// --- login replies routed to the title

struct LoginCase {
    const char* id;
    const char* username;
    bool throughLoginLayer;  // else straight after the start-up
    bool castle;             // else the nickname layer
};
// Names the case in GoogleTest's output, for example id_1001_unnamed_typed.
std::ostream& operator<<(std::ostream& out, const LoginCase& c) {
    return out << "id_" << c.id << (*c.username ? "_named" : "_unnamed")
               << (c.throughLoginLayer ? "_typed" : "_direct");
}

class LoginReplyTest : public TitleTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginReplyTest, NicknameLayerOnlyWithoutANickname) {
    const LoginCase& c = GetParam();
    if (g_bPPVersion) GTEST_SKIP() << "the PP build logs in through its channel";
    // Matches on the userid as well, so just the login of lord02 gets this reply and other
    // requests keep the scenario's answers.
    ruleFirst(std::string(R"({"match": "info/", "args": {"userid": "lord02"}, "reply": {"code": "200", "id": ")") +
              c.id + R"(", "data": {"usersn": "10002", "username": ")" + c.username + "\"}}}");
    GameHomeLayer* title = openTitle();
    ASSERT_NE(title, nullptr);
    closeBoard(title);
    if (c.throughLoginLayer) {
        title->toLogIn(nullptr);
        LogInRoRegister* login = title->getLoginLayer();
        type(login->getAccountBox(), "lord02");
        type(login->getPasswordBox(), "pw-0002");
        login->loginGame(nullptr);
    } else {
        // Logs in without opening the login layer, so the home layer is still showing when the
        // reply arrives.
        CConnectServer::sharedConnectServer()->LogIn("lord02", "pw-0002");
    }
    // Waits for either outcome, so a wrong one fails in the comparison below and not as a timeout.
    // castleRuns() stands first: once the castle runs, the || skips the look at the title, which
    // has been replaced.
    ASSERT_TRUE(runUntil([&] { return castleRuns() || nicknameShown(title); }));
    EXPECT_EQ(castleRuns(), c.castle);
    EXPECT_STREQ(g_szUserID, "10002");
    // The title is looked at in the nickname cases alone, where its scene is still the running
    // one.
    if (!c.castle) {
        EXPECT_FALSE(title->getHomeLayer()->isVisible());
        EXPECT_EQ(title->getSetNameLayer()->getZOrder(), 320);
        EXPECT_EQ(title->getSetNameLayer()->getPosition(), Point(0, 0));
        EXPECT_FALSE(title->getSpinner()->isVisible());
    }
}

// For 1001 and 1401 the username decides. Both rows for reply 3 have it empty and still reach the
// castle, so there the visible layer decides.
INSTANTIATE_TEST_SUITE_P(Replies, LoginReplyTest,
                         ::testing::Values(LoginCase{"1001", "", true, false}, LoginCase{"1001", "赵子龙", true, true},
                                           LoginCase{"1401", "", false, false},
                                           LoginCase{"1401", "赵子龙", false, true},
                                           // reply 3 with the home or login layer shown: the castle
                                           LoginCase{"3", "", false, true}, LoginCase{"3", "", true, true}));

// Walks the whole path of a new player: registration, the login that follows by itself, a random
// nickname, and the castle.
TEST_F(TitleScreenTest, RegistrationLogsInThenTheNicknameOpensTheCastle) {
    if (g_bPPVersion) GTEST_SKIP() << "the PP build logs in through its channel";
    GameHomeLayer* title = openTitle();
    ASSERT_NE(title, nullptr);
    closeBoard(title);
    title->toLogIn(nullptr);
    title->getLoginLayer()->raoidGame(nullptr);
    RegisterScene* reg = title->getRegisterLayer();
    ASSERT_NE(reg, nullptr);
    EXPECT_FALSE(title->getLoginLayer()->isVisible());
    EXPECT_EQ(reg->getZOrder(), 320);
    type(reg->getAccountBox(), "lord01");
    type(reg->getPasswordBox(), "pw-0001");
    type(reg->getPasswordAgainBox(), "pw-0001");
    reg->raoidGame(nullptr);
    // Checked without waiting: the account is remembered as the request goes out, since the reply
    // to it triggers a login that needs it.
    EXPECT_EQ(CConnectServer::sharedConnectServer()->getRegisteredAccount(), "lord01");

    // Reply 2 logs in with the registered account; reply 3 finds the home
    // and login layers hidden: the nickname layer.
    ASSERT_TRUE(runUntil([&] { return nicknameShown(title); }));
    EXPECT_FALSE(reg->isVisible());
    // Nothing was typed into the login layer, so this one request must come from the registration.
    ASSERT_EQ(requestsTo("info", "").size(), 1u);
    EXPECT_EQ(requestsTo("info", "")[0].arg("userid"), "lord01");
    EXPECT_EQ(requestsTo("info", "")[0].arg("userpwd"), "pw-0001");

    SetUserNameScene* names = title->getSetNameLayer();
    names->getNewName(nullptr);
    ASSERT_TRUE(runUntil([&] { return names->getNameBox()->getText() == "貂蝉"; }));
    // A random name goes into the placeholder as well as the text.
    EXPECT_EQ(names->getNameBox()->getPlaceHolder(), "貂蝉");

    names->startGame(nullptr);
    ASSERT_TRUE(runUntil([&] { return castleRuns(); }));
    const auto uname = requestsTo("edit", "uname");
    ASSERT_EQ(uname.size(), 1u);
    EXPECT_EQ(uname[0].arg("usersn"), "10001");
    EXPECT_EQ(uname[0].arg("uname"), "貂蝉");
    // No toggle was touched, so the default sex goes out.
    EXPECT_EQ(uname[0].arg("sex"), "0");
    // The title's pictures went before the castle came.
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("DengLu_bj.jpg"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("KaiShiYouXi_button.png"), nullptr);
}

TEST_F(TitleScreenTest, RepliesOfOddShapeChangeNothingTheyShouldNot) {
    GameHomeLayer* title = openTitle();
    ASSERT_NE(title, nullptr);
    // parseMsg is called directly with the reply text, so the effects can be checked at once,
    // without the server or a wait.
    HttpPost* http = HttpPost::getInstance();

    // Quick registration: nickname layer over a hidden home layer.
    http->parseMsg(R"({"code": "200", "id": "99", "data": {"userid": "q123", "pwd": "x"}})");
    ASSERT_NE(title->getSetNameLayer(), nullptr);
    EXPECT_TRUE(title->getSetNameLayer()->isVisible());
    EXPECT_FALSE(title->getHomeLayer()->isVisible());

    // A random name that is not text leaves the box alone.
    engine::EditBox* nameBox = title->getSetNameLayer()->getNameBox();
    nameBox->setText("关羽");
    // The number 7 stands where a name is expected. Text and placeholder both stay, whereas a
    // proper name would replace the two.
    http->parseMsg(R"({"code": "200", "id": "98", "data": 7})");
    EXPECT_EQ(nameBox->getText(), "关羽");
    EXPECT_EQ(nameBox->getPlaceHolder(), "Name:");

    // A version that is not text counts as 0.0.0.0: no box.
    title->getSpinner()->setVisible(true);
    http->parseMsg(R"({"code": "200", "id": "1004", "data": {"version": 2}})");
    EXPECT_EQ(myPopUpMenu::getInstance()->getParent(), nullptr);
    EXPECT_FALSE(title->getSpinner()->isVisible());
}

// --- the start button

TEST_F(TitleScreenTest, ChannelBuildStartsTheChannelLogin) {
    if (!g_b360Version || g_bPPVersion) GTEST_SKIP() << "360-channel build only";
    testsupport::RecordingJavaBridge bridge;
    // Declared after the bridge it points to, so it is destroyed first and does not outlive it.
    testsupport::RecordingJavaBridge::Installed installed(&bridge);
    GameHomeLayer* title = openTitle();
    ASSERT_NE(title, nullptr);
    const size_t before = sent().size();
    // In this build the start button calls out through the Java bridge once; it neither contacts
    // the game server nor opens the login layer.
    title->rapidToGame(nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(bridge.count("logInGame"), 1u);
    EXPECT_EQ(sent().size(), before);
    EXPECT_EQ(title->getLoginLayer(), nullptr);
}

struct SavedLoginCase {
    const char* account;  // null: nothing saved
    const char* password;
    bool logsIn;
};
std::ostream& operator<<(std::ostream& out, const SavedLoginCase& c) {
    // The account is tested first because the password is null too when nothing is saved, and
    // *c.password would then read through a null pointer.
    return out << (!c.account ? "nothing_saved" : *c.password ? "saved" : "empty_password");
}

class SavedLoginStartTest : public TitleTest, public ::testing::WithParamInterface<SavedLoginCase> {};

// The start button of the builds without a channel login.
TEST_P(SavedLoginStartTest, SavedLoginLogsInOtherwiseTheLoginLayerOpens) {
    const SavedLoginCase& c = GetParam();
    if (g_bPPVersion) GTEST_SKIP() << "the PP build logs in through its channel";
    GameHomeLayer* title = openTitle();
    ASSERT_NE(title, nullptr);
    // Saved through a separate layer after the title has opened, so the title has to find the
    // login in the store.
    if (c.account) LogInRoRegister::create()->saveAccount(c.account, c.password);
    // In the 360-channel build rapidToGame leads to the channel login, so the saved-login step is
    // called directly there.
    if (!g_b360Version) {
        title->rapidToGame(nullptr);
    } else {
        title->startWithSavedLogin();
    }
    LogInRoRegister* login = title->getLoginLayer();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getZOrder(), 320);
    if (c.logsIn) {
        // The layer is made even when a saved login is used, but parked one screen width, 960, to
        // the left, so the home layer stays in view. These checks stand before the wait because
        // the castle then replaces the title.
        EXPECT_EQ(login->getPosition(), Point(-960, 0));
        EXPECT_TRUE(title->getHomeLayer()->isVisible());
        EXPECT_EQ(login->getAccountBox()->getText(), c.account);
        ASSERT_TRUE(runUntil([&] { return castleRuns(); }));
        ASSERT_EQ(requestsTo("info", "").size(), 1u);
        EXPECT_EQ(requestsTo("info", "")[0].arg("userid"), c.account);
    } else {
        // Waiting first gives a wrongly sent login time to be recorded; without it the empty list
        // would prove little.
        ASSERT_TRUE(settle());
        EXPECT_TRUE(requestsTo("info", "").empty());
        EXPECT_EQ(login->getPosition(), Point(0, 0));
        EXPECT_TRUE(login->isVisible());
        EXPECT_FALSE(title->getHomeLayer()->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(SavedLogins, SavedLoginStartTest,
                         ::testing::Values(SavedLoginCase{"lord01", "pw-0001", true},
                                           SavedLoginCase{"lord01", "", false},
                                           SavedLoginCase{nullptr, nullptr, false}));

}  // namespace
