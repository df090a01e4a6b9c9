/*
 * Keeps the player's step flags and enemy introductions in a per-account SQLite file, mirrors them
 * in two maps, and draws the tips that announce new enemies. Each access opens the shared handle,
 * runs one statement and closes it again. Step flags are read when the instance is made; enemy
 * flags are read by getEnemyData, so introductions from earlier sessions are known only after that
 * call. A new enemy adds a tip and is marked in memory, then on disk; pressing the tip opens the
 * card and moves the remaining tips up.
 */
#include "game/ui/guides/DDGameTutorial.h"

#include <sqlite3.h>

#include "engine/actions/MoveTo.h"
#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "game/core/server/CConnectServer.h"
#include "game/core/stores/ReadIniDb.h"
#include "game/core/stores/SqlQuery.h"
#include "game/core/stores/SqlRows.h"
#include "game/core/stores/TdFileUtil.h"
#include "game/ui/guides/CShowEnemyView.h"
#include "game/ui/guides/CShowTutorialView.h"
#include "game/ui/layout/ScreenLayout.h"
#include "game/ui/widgets/GUIButton.h"

using namespace engine;

namespace {

DDGameTutorial* s_instance = nullptr;

constexpr int kSlidesZ = 1;
constexpr int kEnemyViewZ = 2;
constexpr int kTipMenuZ = 3;
constexpr int kTipMoveTag = 0x7105;
constexpr int kLastIdWithTip = 1000;
constexpr float kTipX = 40.0f;
constexpr float kTipTopY = 520.0f;
constexpr float kTipSpacing = 44.0f;

// Entry k - 1 belongs to step k, in the order of the enum. The spellings go into the update
// statement as they stand, so they have to match the table's columns.
const char* const kStepColumns[DDGameTutorial::kStepCount] = {
    "firstTD",     "firstPK",     "gameExplain", "fiirstBuilding", "firstSkill",   "firstHeroSeting",
    "win",         "fail",        "towWin",      "clickJiangling", "heroUpgrade",  "selectItem",
    "itemUpgrade", "towTD",       "gemMune",     "HeroPK",         "HeroTraining", "HeroPowerUp",
    "LevelReward", "LoginReward", "ThirdTD",     "ThirdWin",       "FourthTD",     "FourthWin",
};

// The player's copy of the delivered database, made when missing, opened in
// place into the shared handle. Null when either step failed (logged).
sqlite3* openProgressDb(bool readOnly) {
    const std::string name = DDGameTutorial::getProgressDbName();
    std::string path;
    if (!TdFileUtil::getLocalFileAs(DDGameTutorial::kDeliveredDb, name, path)) return nullptr;
    // A caller that gets a handle closes it with ReadIniDb::closeSql.
    return ReadIniDb::openSql(name, 1, readOnly);
}

}  // namespace

DDGameTutorial* DDGameTutorial::getIntance() {
    if (!s_instance) {
        DDGameTutorial* tutorial = new DDGameTutorial();
        if (!tutorial->init()) {
            delete tutorial;
            return nullptr;
        }
        // Set only after init succeeds, so a failed attempt is tried again on the next call. The
        // reference from new stays with this pointer until destroyInstance releases it.
        s_instance = tutorial;
    }
    return s_instance;
}

void DDGameTutorial::destroyInstance() {
    if (!s_instance) return;
    DDGameTutorial* tutorial = s_instance;
    s_instance = nullptr;
    // The parent's reference goes first, while the one from new still keeps the layer alive for
    // the release below.
    tutorial->removeFromParentAndCleanup(true);
    tutorial->release();
}

// Step 1 gives entry 0, "firstTD", and step 24 gives entry 23, "FourthWin"; 0 and 25 give null.
const char* DDGameTutorial::stepColumn(int k) { return k >= 1 && k <= kStepCount ? kStepColumns[k - 1] : nullptr; }

std::string DDGameTutorial::getProgressDbName() {
    return TdFileUtil::accountDbName(CConnectServer::sharedConnectServer()->getTypedAccount());
}

bool DDGameTutorial::init() {
    if (!Layer::init()) return false;
    loadProgress();
    setTouchEnabled(true);
    return true;
}

void DDGameTutorial::loadProgress() {
    sqlite3* db = openProgressDb(true);
    if (!db) return;
    SqlRows rows;
    const int rc = SqlQuery::select(db, "select progress.* from progress", {}, rows);
    // Closed before the result is checked, so the early returns below can't leave the shared
    // handle open.
    ReadIniDb::closeSql();
    if (rc != SQLITE_OK) {
        log("read progress err: %d", rc);
        return;
    }
    // No row leaves every step out; a column that is not there leaves its step out.
    if (rows.empty()) return;
    // Read by position from the first row: column 0 is step 1. The table's column order therefore
    // has to follow the enum.
    for (int k = 1; k <= kStepCount && k <= rows.columnCount(); ++k) m_mapTutorial[k] = rows.intValue(0, k - 1);
}

void DDGameTutorial::updateTutorialDB(int k) {
    const char* column = stepColumn(k);
    if (!column) return;
    sqlite3* db = openProgressDb(false);
    if (!db) return;
    // SQL can't bind a column name, so it is joined into the text from the fixed list, while the
    // flag is bound. Step 5 gives "update progress set firstSkill = ?" with 2.
    const int rc = SqlQuery::run(db, std::string("update progress set ") + column + " = ?", {kFlagDone});
    ReadIniDb::closeSql();
    if (rc != SQLITE_OK) log("update progress err: %d, %s", rc, column);
}

std::map<int, int> DDGameTutorial::getEnemyData() {
    if (sqlite3* db = openProgressDb(true)) {
        SqlRows rows;
        const int rc = SqlQuery::select(db, "select newEnemy.* from newEnemy where isNew", {}, rows);
        ReadIniDb::closeSql();
        if (rc == SQLITE_OK) {
            // Cleared only after a good read; when the open or the query fails, the flags already
            // in memory are returned.
            m_mapEnemy.clear();
            for (int r = 0; r < rows.rowCount(); ++r) m_mapEnemy[rows.intValue(r, 0)] = rows.intValue(r, 1);
        } else {
            log("read newEnemy err: %d", rc);
        }
    }
    return m_mapEnemy;
}

void DDGameTutorial::showNewEnemyInfoView(int id) {
    if (id > kLastIdWithTip) return;
    const auto known = m_mapEnemy.find(id);
    // A kind that is absent from the map or has flag 1 goes on to get a tip; only flag 2 stops it.
    if (known != m_mapEnemy.end() && known->second == kFlagDone) return;

    GUIButton* button = GUIButton::create("Tips.png", "Tips.png", this, menu_selector(DDGameTutorial::buttonEvent));
    if (button) {
        // Halving comes before keepBigger, which takes the current scale as the middle of its
        // pulse: a button at 1.0 is halved to 0.5 and pulses between 0.6 and 0.4.
        ScreenLayout::halveOnSmallFrame({button});
        button->keepBigger();
        // The tag carries the enemy id to buttonEvent.
        button->setTag(id);
        // One menu per tip, so removing a button's parent takes away that tip alone.
        Menu* menu = Menu::createWithItem(button);
        menu->setPosition(Point(0, 0));
        addChild(menu, kTipMenuZ, id);
        m_vTipButtons.emplace_back(button);
    }
    // Marked before the write, so a repeat call in this session adds no second tip even if the
    // database can't be opened.
    m_mapEnemy[id] = kFlagDone;
    refreshButtonUI();

    sqlite3* db = openProgressDb(false);
    if (!db) return;
    const int rc = SqlQuery::run(db, "update newEnemy set isNew = ? where ID = ?", {kFlagDone, id});
    ReadIniDb::closeSql();
    if (rc != SQLITE_OK) log("update newEnemy err: %d, %d", rc, id);
}

void DDGameTutorial::buttonEvent(Ref* sender) {
    GUIButton* pressed = dynamic_cast<GUIButton*>(sender);
    if (!pressed) return;
    // Keeps the button alive once the list and the menu let go of it; its parent is still needed
    // after the erase.
    RefPtr<GUIButton> hold(pressed);

    if (CShowEnemyView* view = getEnemyView()) view->showEnemyInfo(pressed->getTag());
    for (auto it = m_vTipButtons.begin(); it != m_vTipButtons.end(); ++it) {
        if (it->get() == pressed) {
            m_vTipButtons.erase(it);
            break;
        }
    }
    if (Node* menu = pressed->getParent()) menu->removeFromParentAndCleanup(true);
    refreshButtonUI();
}

void DDGameTutorial::removeTipButtons() {
    // The copy holds the buttons while the member list is emptied, so their menus can still be
    // reached.
    const std::vector<RefPtr<GUIButton>> buttons = m_vTipButtons;
    m_vTipButtons.clear();
    for (const RefPtr<GUIButton>& button : buttons)
        if (Node* menu = button->getParent()) menu->removeFromParentAndCleanup(true);
}

void DDGameTutorial::refreshButtonUI() {
    for (size_t i = 0; i < m_vTipButtons.size(); ++i) {
        GUIButton* button = m_vTipButtons[i].get();
        // Stops only an earlier move, by its tag, so that two moves don't pull at the button; the
        // pulse goes on.
        button->stopActionByTag(kTipMoveTag);
        // Tips 0, 1 and 2 go to y 520, 476 and 432. Tip 3 goes to 388 but stays hidden until an
        // earlier one is dropped.
        Action* move = MoveTo::create(kTipMoveTime, Point(kTipX, kTipTopY - kTipSpacing * float(i)));
        move->setTag(kTipMoveTag);
        button->runAction(move);
        button->setVisible(i < size_t(kTipsShown));
    }
}

void DDGameTutorial::showNewbieTutorialView() {
    CShowTutorialView* view = CShowTutorialView::create();
    if (!view) return;
    view->showNewbieTutorial();
    addChild(view, kSlidesZ);
}

CShowEnemyView* DDGameTutorial::getEnemyView() {
    if (!m_pEnemyView) {
        m_pEnemyView = CShowEnemyView::create();
        // The pointer stays null after a failure, so the next call tries again. Once added, the
        // card is held by this layer as its child.
        if (!m_pEnemyView) return nullptr;
        m_pEnemyView->setPosition(ScreenLayout::windowMiddle());
        addChild(m_pEnemyView, kEnemyViewZ);
    }
    return m_pEnemyView;
}
