/*
 * Builds the account login form, sends the typed account and password to the server and keeps a
 * sealed copy of them in a local SQLite table. The button handlers read the boxes at the moment of
 * the press; leaving for the registration or home layer goes through the title layer found in
 * DataModel. saveAccount and loadAccount mirror each other: seal then write, read then unseal,
 * each opening and closing the database for itself. The static box and warning helpers are shared
 * with the registration and nickname layers.
 */
#include "game/core/title/LogInRoRegister.h"

#include <sqlite3.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/stores/ReadIniDb.h"
#include "game/core/stores/SqlQuery.h"
#include "game/core/stores/SqlRows.h"
#include "game/core/title/GameHomeLayer.h"
#include "game/ui/dialogs/DDWarningMenu.h"
#include "game/ui/layout/ScreenLayout.h"
#include "platform/ProtectedStorage.h"

using namespace engine;

namespace {

const char* const kSettingsDb = "SetingSound.db";

// Returns null when the box cannot be made, so callers test the result before adding it. The box
// is not attached to a parent here; that is left to the layer, which also passes itself as the
// delegate.
EditBox* createBox(const Point& position, EditBoxDelegate* delegate, bool password) {
    EditBox* box = EditBox::create(Size(300.0f, 40.0f), Scale9Sprite::create("canClick.png"));
    if (!box) return nullptr;
    box->setPosition(position);
    box->setFont("Arial-BoldMT", 24.0f);
    box->setFontColor(Color3B::white());
    box->setPlaceholderFont("Arial-BoldMT", 24.0f);
    box->setPlaceholderFontColor(Color3B::white());
    box->setMaxLength(LogInRoRegister::kMaxInputLength);
    // Single-line: the keyboard's return key closes the box and never
    // becomes part of an account or a name.
    box->setInputMode(EditBox::InputMode::SingleLine);
    if (password) {
        box->setPlaceHolder("Password:");
        box->setInputFlag(EditBox::InputFlag::Password);
    } else {
        box->setPlaceHolder("Name:");
        box->setReturnType(EditBox::KeyboardReturnType::Done);
    }
    box->setDelegate(delegate);
    return box;
}

// Copies at most 255 bytes and always ends the text: a value of 300 bytes gives n = 255 and the
// terminator lands in out[255], the last byte of the buffer. A null buffer is skipped, which lets
// loadAccount be called without wanting the text.
void copyOut(const std::string& value, char* out) {
    if (!out) return;
    const size_t n =
        value.size() < LogInRoRegister::kAccountBufferSize ? value.size() : LogInRoRegister::kAccountBufferSize - 1;
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
}

}  // namespace

EditBox* LogInRoRegister::createNameBox(const Point& position, EditBoxDelegate* delegate) {
    return createBox(position, delegate, false);
}

EditBox* LogInRoRegister::createPasswordBox(const Point& position, EditBoxDelegate* delegate) {
    return createBox(position, delegate, true);
}

// Z-order 320 is higher than the 256 of the edit boxes, so the dialog is ordered above the form
// that raised it.
void LogInRoRegister::showWarning(Node* layer, const char* text) { DDWarningMenu::showOn(layer, text, kWarningZ); }

Scene* LogInRoRegister::scene() {
    Scene* scene = Scene::create();
    if (LogInRoRegister* layer = LogInRoRegister::create()) scene->addChild(layer);
    return scene;
}

LogInRoRegister* LogInRoRegister::create() { return engine::createWithInit<LogInRoRegister>(); }

bool LogInRoRegister::init() {
    if (!Layer::init()) return false;

    if (Sprite* frame = Sprite::create("ZhangHao_Kuang.png")) {
        frame->setPosition(ScreenLayout::windowMiddle());
        ScreenLayout::halveOnSmallFrame({frame});
        addChild(frame);
    }

    m_pMenu = Menu::create();
    m_pMenu->setPosition(Point(0.0f, 0.0f));
    struct Button {
        const char* normal;
        const char* pressed;
        Point position;
        SEL_MenuHandler handler;
    };
    const Button buttons[] = {
        {"JinRuYouXi_button.png", "JinRuYouXi_button_click.png", Point(340, 200),
         menu_selector(LogInRoRegister::loginGame)},
        {"ZhuCeZhangHao_button.png", "ZhuCeZhangHao_button_click.png", Point(620, 200),
         menu_selector(LogInRoRegister::raoidGame)},
        {"s_back_click.png", "s_back_click.png", Point(764, 472), menu_selector(LogInRoRegister::backButton)},
    };
    for (const Button& b : buttons) {
        MenuItemImage* item = MenuItemImage::create(b.normal, b.pressed, this, b.handler);
        // A button that cannot be made is left out and the loop goes on, so one missing picture
        // does not cost the others.
        if (!item) continue;
        item->setPosition(b.position);
        ScreenLayout::halveOnSmallFrame({item});
        m_pMenu->addChild(item);
    }
    addChild(m_pMenu, 4);

    m_pAccountBox = createNameBox(Point(550, 394), this);
    if (m_pAccountBox) addChild(m_pAccountBox, kEditBoxZ);
    m_pPasswordBox = createPasswordBox(Point(550, 329), this);
    if (m_pPasswordBox) addChild(m_pPasswordBox, kEditBoxZ);

    if (g_bTestFlag) {
        if (LabelTTF* label = LabelTTF::create("佩洛瓦出品，仅供测试", "Arial-BoldMT", 30.0f)) {
            label->setAnchorPoint(Point(0.0f, 0.0f));
            label->setPosition(Point(360, 540));
            addChild(label, 1);
        }
    }
    return true;
}

// Both boxes must hold text; otherwise the player gets a warning and nothing is sent or stored. A
// box that was never made reads as empty and ends in the same warning. The pair is saved right
// after the request, with no look at the reply, so what is stored is what was typed, not a login
// known to be accepted.
void LogInRoRegister::loginGame(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    const std::string account = m_pAccountBox ? m_pAccountBox->getText() : std::string();
    const std::string password = m_pPasswordBox ? m_pPasswordBox->getText() : std::string();
    if (account.empty() || password.empty()) {
        engine::log("输入框为空");
        showWarning(this, "输入框为空");
        return;
    }
    CConnectServer::sharedConnectServer()->LogIn(account.c_str(), password.c_str());
    saveAccount(account.c_str(), password.c_str());
}

// Switches layers through the title, where the "visible..." methods are the hiding half of each
// pair. Without a registered title there is nothing to switch, and the press ends after the sound.
void LogInRoRegister::raoidGame(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    GameHomeLayer* title = DataModel::getModel()->getTitle();
    if (!title) return;
    title->showRegisterLayer();
    title->visibleLoginLayer();
}

void LogInRoRegister::backButton(Ref* /*sender*/) {
    DDPlayMusic::getIntance()->playMenuMusic(4);
    GameHomeLayer* title = DataModel::getModel()->getTitle();
    if (!title) return;
    title->showHomeLayer();
    title->visibleLoginLayer();
}

void LogInRoRegister::saveAccount(const char* account, const char* password) {
    platform::ProtectedStorage* storage = platform::ProtectedStorage::get();
    if (!storage) {
        engine::log("save acc: no protected storage");
        return;
    }
    // Both values are sealed before the database is opened, so a failure here leaves the
    // previously saved login untouched. An empty result from seal is taken as failure.
    const std::string sealedAccount = storage->seal(account ? account : "");
    const std::string sealedPassword = storage->seal(password ? password : "");
    if (sealedAccount.empty() || sealedPassword.empty()) {
        engine::log("save acc: cannot seal the login");
        return;
    }
    // From here on each path must reach closeSql; it takes no handle, so nothing may return early
    // once the open has succeeded.
    sqlite3* db = ReadIniDb::openSql(kSettingsDb, 0);
    if (!db) return;
    int rc = SqlQuery::run(db, "create table if not exists t_login(account text, pwd text)");
    // Delete and insert share one transaction, so the table goes from the old login to the new one
    // as a whole. Without it, an insert that fails after the delete would lose the old login.
    if (rc == SQLITE_OK) rc = SqlQuery::run(db, "begin");
    if (rc == SQLITE_OK) {
        rc = SqlQuery::run(db, "delete from t_login");
        if (rc == SQLITE_OK)
            rc = SqlQuery::run(db, "insert into t_login(account, pwd) values(?, ?)", {sealedAccount, sealedPassword});
        // The result of commit counts only when the statements before it succeeded. If the insert
        // fails with 13 (SQLITE_FULL), rc stays 13 whatever the rollback returns, and the log
        // names the first error.
        const int end = SqlQuery::run(db, rc == SQLITE_OK ? "commit" : "rollback");
        if (rc == SQLITE_OK) rc = end;
    }
    if (rc != SQLITE_OK) engine::log("save acc sql err: %d", rc);
    ReadIniDb::closeSql();
}

// The buffers are emptied first, so each return of 0 leaves them as empty strings rather than
// stale data. The boxes and buffers are written only after all checks have passed, never with half
// a login.
int LogInRoRegister::loadAccount(char* account, char* password) {
    if (account) account[0] = '\0';
    if (password) password[0] = '\0';
    platform::ProtectedStorage* storage = platform::ProtectedStorage::get();
    if (!storage) return 0;
    sqlite3* db = ReadIniDb::openSql(kSettingsDb, 0);
    if (!db) return 0;
    SqlRows rows;
    const int rc = SqlQuery::select(db, "select account, pwd from t_login", {}, rows);
    ReadIniDb::closeSql();
    // Before the first save the table may not exist; the failed select then simply counts as no
    // saved login.
    if (rc != SQLITE_OK || rows.empty()) return 0;

    std::string savedAccount;
    std::string savedPassword;
    if (!storage->unseal(rows.text(0, 0), savedAccount) || !storage->unseal(rows.text(0, 1), savedPassword)) {
        engine::log("load acc: the saved login cannot be read");
        return 0;
    }
    if (savedAccount.empty() || savedPassword.empty()) return 0;
    // A value that does not fit is refused instead of cut, since a shortened password would be a
    // wrong one. 255 bytes still fit with the terminator, 256 do not.
    if (savedAccount.size() >= kAccountBufferSize || savedPassword.size() >= kAccountBufferSize) return 0;
    copyOut(savedAccount, account);
    copyOut(savedPassword, password);
    if (m_pAccountBox) m_pAccountBox->setText(savedAccount);
    if (m_pPasswordBox) m_pPasswordBox->setText(savedPassword);
    return 1;
}
