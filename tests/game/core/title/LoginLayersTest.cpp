/*
 * Drives the login, registration and nickname layers against the loopback server and checks what
 * they show, send, save and log. A test reaches a layer through a helper that has the title show
 * it and then hands back the title's own pointer; the title is opened on first use and shared for
 * the rest of that test. Text goes in through type(), which takes the input method's path, or
 * straight through setText(). Buttons are pressed by calling their handlers with a null sender or,
 * for the toggles, by injected taps. After a press that may send something, settle() or runUntil()
 * has to run before requests or replies are looked at.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "game/core/stores/SqlQuery.h"
#include "game/core/stores/SqlRows.h"
#include "game/core/title/LogInRoRegister.h"
#include "game/core/title/RegisterScene.h"
#include "game/core/title/SetUserNameScene.h"
#include "tests/game/core/title/TitleFixture.h"
#include "tests/support/LogCapture.h"

using engine::EditBox;
using engine::Point;

namespace {

using titletest::TitleTest;

// Adds layer helpers to the title fixture. They go through title(), so whichever is called first
// opens the screen. Showing comes before getting, because the title has no login layer until one
// is wanted.
class LoginLayersTest : public TitleTest {
protected:
    // The layers on the running title, with the notice board out of the way.
    GameHomeLayer* title() {
        // A failed opening leaves the pointer null, so the next call tries again. The layer
        // helpers dereference the result, which is what the ASSERT_NE(title(), nullptr) lines
        // guard.
        if (!m_title) {
            m_title = openTitle();
            if (m_title) closeBoard(m_title);
        }
        return m_title;
    }
    LogInRoRegister* loginLayer() {
        title()->showLoginLayer();
        return title()->getLoginLayer();
    }
    RegisterScene* registerLayer() {
        title()->showRegisterLayer();
        return title()->getRegisterLayer();
    }
    SetUserNameScene* nameLayer() {
        title()->showSetNameLayer();
        return title()->getSetNameLayer();
    }

    // The saved login as it lies in the writable copy.
    SqlRows savedRows() {
        // Stays empty when the database cannot be opened, so a row count of 1 also proves that the
        // writable copy exists.
        SqlRows rows;
        sqlite3* db = nullptr;
        // Read-only, so that looking neither creates a missing file nor changes an existing one.
        if (sqlite3_open_v2(settingsCopy().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            SqlQuery::select(db, "select account, pwd from t_login", {}, rows);
        // Outside the if because SQLite usually hands back a handle even when opening fails;
        // closing a null handle does nothing.
        sqlite3_close(db);
        return rows;
    }

    // Starts out null in a test, as GoogleTest builds a new fixture object for each one. Nothing
    // here releases it.
    GameHomeLayer* m_title = nullptr;
};

TEST_F(LoginLayersTest, EveryBoxIsBuiltAlikeAndStopsAtTwentyCharacters) {
    struct Box {
        const char* name;
        EditBox* box;
        Point position;
        bool password;
    };
    LogInRoRegister* login = loginLayer();
    RegisterScene* reg = registerLayer();
    SetUserNameScene* names = nameLayer();
    // Boxes of three layers are read after the last layer was shown, so the table relies on
    // showing one layer leaving the others alive.
    const Box boxes[] = {
        {"login account", login->getAccountBox(), Point(550, 394), false},
        {"login password", login->getPasswordBox(), Point(550, 329), true},
        {"register account", reg->getAccountBox(), Point(550, 416), false},
        {"register password", reg->getPasswordBox(), Point(550, 350), true},
        {"register password again", reg->getPasswordAgainBox(), Point(550, 290), true},
        {"nickname", names->getNameBox(), Point(508, 208), false},
    };
    // 21 characters of three bytes each: the 21st is refused whole.
    const std::string twenty = "一二三四五六七八九十甲乙丙丁戊己庚辛壬癸";
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(b.box, nullptr);
        EXPECT_EQ(b.box->getPosition(), b.position);
        EXPECT_EQ(b.box->getZOrder(), LogInRoRegister::kEditBoxZ);
        EXPECT_EQ(b.box->getContentSize(), engine::Size(300, 40));
        ASSERT_NE(b.box->getBackground(), nullptr);
        EXPECT_EQ(b.box->getFontName(), "Arial-BoldMT");
        EXPECT_EQ(b.box->getFontSize(), 24.0f);
        EXPECT_EQ(b.box->getFontColor(), engine::Color3B::white());
        EXPECT_EQ(b.box->getPlaceholderFontColor(), engine::Color3B::white());
        EXPECT_EQ(b.box->getMaxLength(), 20);
        EXPECT_EQ(b.box->getInputMode(), EditBox::InputMode::SingleLine);
        EXPECT_EQ(b.box->getPlaceHolder(), b.password ? "Password:" : "Name:");
        EXPECT_EQ(b.box->getInputFlag(), b.password ? EditBox::InputFlag::Password : EditBox::InputFlag::None);
        if (!b.password) {
            EXPECT_EQ(b.box->getReturnType(), EditBox::KeyboardReturnType::Done);
        }

        // The limit counts characters, not bytes: the twenty that fit take 60 bytes in UTF-8,
        // while a limit of 20 bytes would stop after the sixth character.
        type(b.box, twenty + "子");
        EXPECT_EQ(b.box->getText(), twenty);
        if (b.password) {
            // One star per character typed, so 20 and not 60.
            EXPECT_EQ(b.box->getDisplayedText(), std::string(20, '*'));
            // The node's own description must not give the password away either; finding its first
            // character would be enough to fail.
            EXPECT_EQ(b.box->describeExtra().find("一"), std::string::npos);
        }
    }
}

TEST_F(LoginLayersTest, EmptyOrMismatchedInputShowsAWarningAndSendsNothing) {
    struct Case {
        const char* name;
        std::function<engine::Node*()> press;  // gives the layer pressed on
        // Kept apart from the log line because the two can differ: with an empty second password
        // the dialog says 输入框不能为空 while the log says 输入框为空.
        const char* dialog;
        const char* logLine;  // null: none
    };
    const Case cases[] = {
        {"login, both empty",
         [&] {
             LogInRoRegister* l = loginLayer();
             l->loginGame(nullptr);
             return l;
         },
         "输入框为空", "输入框为空"},
        {"login, no password",
         [&] {
             LogInRoRegister* l = loginLayer();
             l->getAccountBox()->setText("lord01");
             l->getPasswordBox()->setText("");
             l->loginGame(nullptr);
             return l;
         },
         "输入框为空", "输入框为空"},
        {"register, second password empty",
         [&] {
             RegisterScene* r = registerLayer();
             r->getAccountBox()->setText("lord01");
             r->getPasswordBox()->setText("pw-0001");
             r->getPasswordAgainBox()->setText("");
             r->raoidGame(nullptr);
             return r;
         },
         "输入框不能为空", "输入框为空"},
        {"register, passwords differ",
         [&] {
             RegisterScene* r = registerLayer();
             r->getAccountBox()->setText("lord01");
             r->getPasswordBox()->setText("pw-0001");
             r->getPasswordAgainBox()->setText("pw-0002");
             r->raoidGame(nullptr);
             return r;
         },
         "密码不一致", "密码不一致"},
        {"nickname empty",
         [&] {
             SetUserNameScene* n = nameLayer();
             n->startGame(nullptr);
             return n;
         },
         "亲，请设置昵称", nullptr},
    };
    ASSERT_NE(title(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the title has already sent requests, so the case compares with the count before
        // the press instead of with zero.
        const size_t before = sent().size();
        // Made anew for each case and before the press, so a line logged by an earlier case cannot
        // satisfy this one.
        testsupport::LogCapture log;
        engine::Node* layer = c.press();
        ASSERT_TRUE(settle());
        EXPECT_EQ(sent().size(), before);
        if (c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine));
        }

        const std::vector<DDWarningMenu*> warnings = warningsOn(layer);
        // Exactly one: a press that fails two checks, such as a login with both boxes empty, must
        // still raise a single dialog. The assert also guards the index below.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0]->getZOrder(), 320);
        EXPECT_EQ(warnings[0]->getPosition(), Point(0, 0));
        EXPECT_EQ(warnings[0]->getLabel()->getString(), c.dialog);
        // Dismisses the dialog and lets a frame pass, since a later case may press the same layer
        // and would then count two.
        warnings[0]->transToLoginMenu(nullptr);
        frame();
    }
    // The register layer hands over its account when the input is accepted, so an empty value
    // shows that neither register case got that far.
    EXPECT_EQ(CConnectServer::sharedConnectServer()->getRegisteredAccount(), "");
}

TEST_F(LoginLayersTest, TheSelectedToggleGivesTheSexOfTheRandomName) {
    struct Case {
        const char* name;
        // Tapping the toggle that is already selected would flip it off, so "woman twice" checks
        // that setSex puts it back: the sex stays 0 and the woman toggle stays at index 0.
        std::vector<int> presses;  // toggle tags, in order
        int sex;
        const char* proposed;
    };
    const Case cases[] = {
        {"as made", {}, 0, "貂蝉"},
        {"man", {SetUserNameScene::kManTag}, 1, "张飞"},
        {"man, then woman", {SetUserNameScene::kManTag, SetUserNameScene::kWomanTag}, 0, "貂蝉"},
        {"woman twice", {SetUserNameScene::kWomanTag, SetUserNameScene::kWomanTag}, 0, "貂蝉"},
    };
    ASSERT_NE(title(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new layer per case starts from the default sex. It has to be in the running scene to
        // receive taps, and 321 puts it one above the title's own layers at 320.
        SetUserNameScene* names = SetUserNameScene::create();
        title()->addChild(names, 321);
        for (int tag : c.presses) {
            // A tap flips the toggle to its next state, then calls setSex.
            engine::MenuItemToggle* toggle =
                tag == SetUserNameScene::kManTag ? names->getManToggle() : names->getWomanToggle();
            engine::Director::getInstance()->injectTapAt(toggle->convertToWorldSpaceAR(Point(0, 0)));
        }
        EXPECT_EQ(names->getSex(), c.sex);
        // Index 0 is the selected picture. For sex 1 the man toggle is at 0 and the woman toggle
        // at 1; for sex 0 it is the other way round.
        EXPECT_EQ(names->getManToggle()->getSelectedIndex(), c.sex == 1 ? 0u : 1u);
        EXPECT_EQ(names->getWomanToggle()->getSelectedIndex(), c.sex == 0 ? 0u : 1u);

        // Without this the request of the previous case would still be recorded and the count of 1
        // below would fail from the second case on.
        server->clearRequests();
        names->getNewName(nullptr);
        ASSERT_TRUE(settle());
        const auto asked = requestsTo("info", "auto_uname");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].arg("sex"), std::to_string(c.sex));
        EXPECT_EQ(asked[0].arg("sn"), "9a3c51d0");
        // Taken out before the next case adds its own layer at the same place, where both would
        // lie under the tap.
        names->removeFromParent();
    }
    // Reply 98 fills the title's own nickname layer.
    SetUserNameScene* names = nameLayer();
    names->getNewName(nullptr);
    ASSERT_TRUE(runUntil([&] { return names->getNameBox()->getText() == "貂蝉"; }));
}

TEST_F(LoginLayersTest, SavedLoginComesBackAndIsNeverInClearText) {
    LogInRoRegister* login = loginLayer();
    // Quotes, a semicolon and a statement: pasted into SQL text, the single quote would end the
    // value early. The value has to come back unchanged and the table has to survive.
    const std::string account = "o'lord\"; drop table t_login;--";
    const std::string password = "pw-秘密-0001";
    login->saveAccount("lord01", "pw-0001");
    login->saveAccount(account.c_str(), password.c_str());  // replaces the first

    const SqlRows rows = savedRows();
    ASSERT_EQ(rows.rowCount(), 1);
    // Searches the raw bytes instead of the rows, so text left behind in freed pages by the
    // replaced login would be found too.
    const std::string file = readFile(settingsCopy());
    for (const std::string& secret :
         {std::string("lord01"), std::string("pw-0001"), account, password, std::string("秘密")}) {
        EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    }

    char readAccount[LogInRoRegister::kAccountBufferSize];
    char readPassword[LogInRoRegister::kAccountBufferSize];
    LogInRoRegister* fresh = LogInRoRegister::create();
    // A return of 1 means a login was found; both buffers and both boxes are then filled. The new
    // layer rules out text left over from saving.
    ASSERT_EQ(fresh->loadAccount(readAccount, readPassword), 1);
    EXPECT_EQ(std::string(readAccount), account);
    EXPECT_EQ(std::string(readPassword), password);
    EXPECT_EQ(fresh->getAccountBox()->getText(), account);
    EXPECT_EQ(fresh->getPasswordBox()->getText(), password);

    // An empty password (or account) is no saved login.
    const struct {
        const char* account;
        const char* password;
    } empty[] = {{"lord01", ""}, {"", "pw-0001"}};
    // Saving replaces the row, so every round tests its own half-empty pair. The load gives 0 and
    // leaves the account box empty, even where an account was passed in.
    for (const auto& e : empty) {
        login->saveAccount(e.account, e.password);
        LogInRoRegister* other = LogInRoRegister::create();
        EXPECT_EQ(other->loadAccount(readAccount, readPassword), 0) << e.account << "/" << e.password;
        EXPECT_EQ(other->getAccountBox()->getText(), "");
    }

    // No row at all.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(settingsCopy().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "delete from t_login", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(LogInRoRegister::create()->loadAccount(readAccount, readPassword), 0);

    // A value that is no sealed form (written by someone else) is refused.
    ASSERT_EQ(sqlite3_open(settingsCopy().c_str(), &db), SQLITE_OK);
    // The table was emptied above, so this is its one row, and the 0 below comes from refusing
    // that row.
    ASSERT_EQ(sqlite3_exec(db, "insert into t_login values('lord01', 'pw-0001')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(LogInRoRegister::create()->loadAccount(readAccount, readPassword), 0);
}

TEST_F(LoginLayersTest, LoginButtonSendsAndSavesAndThePasswordIsShownOrLoggedNowhere) {
    if (g_bPPVersion) GTEST_SKIP() << "the PP build logs in through its channel";
    // Opened before the layer exists, so that typing, sending and saving are all covered by the
    // search below.
    testsupport::LogCapture log;
    LogInRoRegister* login = loginLayer();
    type(login->getAccountBox(), "lord01");
    type(login->getPasswordBox(), "pw-0001");
    login->loginGame(nullptr);
    ASSERT_TRUE(settle());

    // The empty second argument tells a login from the auto_uname request, which has the same ct.
    const auto logins = requestsTo("info", "");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].arg("sn"), "9a3c51d0");
    EXPECT_EQ(logins[0].arg("userid"), "lord01");
    EXPECT_EQ(logins[0].arg("userpwd"), "pw-0001");

    char account[LogInRoRegister::kAccountBufferSize];
    char password[LogInRoRegister::kAccountBufferSize];
    ASSERT_EQ(LogInRoRegister::create()->loadAccount(account, password), 1);
    EXPECT_STREQ(account, "lord01");
    EXPECT_STREQ(password, "pw-0001");

    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("pw-0001"), std::string::npos) << line;
    std::vector<engine::Node*> nodes;
    // Walks whatever scene runs once the replies are in, starting with the scene node itself, and
    // looks at node descriptions as well as label texts.
    collect(engine::Director::getInstance()->getRunningScene(), nodes);
    for (engine::Node* node : nodes) {
        EXPECT_EQ(node->describeExtra().find("pw-0001"), std::string::npos) << node->getClassName();
        if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) {
            EXPECT_EQ(label->getString().find("pw-0001"), std::string::npos);
        }
    }
}

TEST_F(LoginLayersTest, BackAndRegisterButtonsSwitchLayers) {
    GameHomeLayer* home = title();
    ASSERT_NE(home, nullptr);
    home->toLogIn(nullptr);
    LogInRoRegister* login = home->getLoginLayer();
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(home->getHomeLayer()->isVisible());

    // On the login layer raoidGame opens the registration layer; on the registration layer the
    // method of the same name submits the form.
    login->raoidGame(nullptr);
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(home->getRegisterLayer()->isVisible());

    // Back from registration leads to the login layer, not to the home layer. Layers are hidden
    // and shown again, so the login pointer taken earlier stays good.
    home->getRegisterLayer()->backButton(nullptr);
    EXPECT_TRUE(login->isVisible());
    EXPECT_FALSE(home->getRegisterLayer()->isVisible());

    login->backButton(nullptr);
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(home->getHomeLayer()->isVisible());

    // The nickname layer's back button exists but is in no menu.
    SetUserNameScene* names = nameLayer();
    ASSERT_NE(names->getBackButton(), nullptr);
    EXPECT_EQ(names->getBackButton()->getParent(), nullptr);
    EXPECT_EQ(names->getBackButton()->getPosition(), Point(50, 40));
}

}  // namespace
