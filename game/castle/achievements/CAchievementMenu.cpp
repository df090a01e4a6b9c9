/*
 * Draws a two-tab list whose rows come from two tables of an SQLite file. buildList puts the fixed
 * pictures and the tabs on the layer and stores the database path; showTab, reached from there and
 * from the tab buttons, opens that file read-only, rebuilds m_rows and closes it again. The rows
 * put their nodes straight on this layer, so they have to be taken off through removeRows before
 * the vector is emptied.
 */
#include "game/castle/achievements/CAchievementMenu.h"

#include <sqlite3.h>

#include "engine/base/Log.h"
#include "engine/director/Touch.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "game/castle/achievements/CAchievement_Label.h"
#include "game/core/stores/SqlQuery.h"
#include "game/core/stores/SqlRows.h"
#include "game/core/stores/TdFileUtil.h"

using namespace engine;

namespace {

// GBK file names of the list's pictures.
const char* const kBackdrop = "\xB3\xC9\xBE\xCD_bg.png";                  // 成就_bg
const char* const kOverlay = "\xB3\xC9\xBE\xCD\xCD\xDA\xB6\xB4_bg.png";   // 成就挖洞_bg
const char* const kCampaignTab = "\xD5\xBD\xD2\xDB\xC4\xA3\xCA\xBD.png";  // 战役模式
const char* const kCampaignTabOn = "\xD5\xBD\xD2\xDB\xC4\xA3\xCA\xBD_click.png";
const char* const kArenaTab = "\xBE\xBA\xBC\xBC\xC4\xA3\xCA\xBD.png";  // 竞技模式
const char* const kArenaTabOn = "\xBE\xBA\xBC\xBC\xC4\xA3\xCA\xBD_click.png";
const char* const kDbName = "Achievement.db";

// Both states of a tab are pictures, index 0 for off and 1 for on, which showTab relies on. The
// tag carries the tab number that changeTab reads back. A picture that cannot be made gives null,
// and the caller then leaves that tab out.
MenuItemToggle* tabToggle(Ref* target, const char* off, const char* on, int tag, const Point& at) {
    MenuItemImage* first = MenuItemImage::create(off, off);
    MenuItemImage* second = MenuItemImage::create(on, on);
    if (!first || !second) return nullptr;
    MenuItemToggle* toggle =
        MenuItemToggle::createWithTarget(target, menu_selector(CAchievementMenu::changeTab), first, second);
    if (!toggle) return nullptr;
    toggle->setTag(tag);
    toggle->setPosition(at);
    return toggle;
}

}  // namespace

CAchievementMenu* CAchievementMenu::create() { return createWithInit<CAchievementMenu>(); }

CAchievementMenu::CAchievementMenu() = default;

// Defined here, where CAchievement_Label is a complete type, since the header only
// forward-declares it and unique_ptr needs the full type to delete the rows.
CAchievementMenu::~CAchievementMenu() = default;

bool CAchievementMenu::init() {
    // Nothing opens this list; its set-up has always reported failure.
    return false;
}

// Two columns filled left to right, then downwards: k = 3 gives x = 355 and y = 234 - 60 * 1 =
// 174.
Point CAchievementMenu::rowPoint(int k) {
    return Point(k % 2 == 0 ? 131.0f : 355.0f, 234.0f - 60.0f * static_cast<float>(k / 2));
}

void CAchievementMenu::buildList() {
    if (Sprite* backdrop = Sprite::create(kBackdrop)) {
        backdrop->setAnchorPoint(Point(0.0f, 0.0f));
        addChild(backdrop, 1);
    }
    if (!TdFileUtil::getLocalFile(kDbName, m_dbPath)) {
        log("err open db file: %s", kDbName);
        // An empty path is the mark for "no database" that showTab tests; the tabs still switch,
        // but without rows.
        m_dbPath.clear();
    }
    if (Sprite* overlay = Sprite::create(kOverlay)) {
        overlay->setAnchorPoint(Point(0.0f, 0.0f));
        addChild(overlay, 20);
    }
    Menu* menu = Menu::create();
    menu->setPosition(Point(0.0f, 0.0f));
    if (MenuItemToggle* tab = tabToggle(this, kCampaignTab, kCampaignTabOn, kTabCampaign, Point(62, 267)))
        menu->addChild(tab);
    if (MenuItemToggle* tab = tabToggle(this, kArenaTab, kArenaTabOn, kTabArena, Point(156, 267))) menu->addChild(tab);
    // Tag 0 is how showTab finds this menu again, so the two have to agree.
    addChild(menu, 20, 0);
    showTab(kTabCampaign);
}

void CAchievementMenu::changeTab(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    showTab(item && item->getTag() == kTabArena ? kTabArena : kTabCampaign);
}

void CAchievementMenu::removeRows() {
    for (auto& row : m_rows) row->removeFromLayer();
    m_rows.clear();
}

// Any value other than kTabArena selects the campaign tab. The old rows go first, so a database
// that fails to open leaves an empty list rather than the other tab's rows.
void CAchievementMenu::showTab(int tab) {
    removeRows();
    m_iTab = tab == kTabArena ? kTabArena : kTabCampaign;
    if (Node* menu = getChildByTag(0)) {
        for (Node* child : menu->getChildren()) {
            // Sets both toggles from m_iTab, so exactly the shown tab looks pressed, even when the
            // player taps the one already on.
            if (auto* toggle = dynamic_cast<MenuItemToggle*>(child))
                toggle->setSelectedIndex(toggle->getTag() == m_iTab ? 1 : 0);
        }
    }
    if (m_dbPath.empty()) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(m_dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        log("err open db file: %s", m_dbPath.c_str());
        // SQLite usually hands out a connection even when opening fails, and it still has to be
        // closed; closing null does nothing.
        sqlite3_close(db);
        return;
    }
    SqlRows rows;
    const char* sql = m_iTab == kTabArena ? "SELECT PK.* FROM PK" : "SELECT TD.* FROM TD";
    // Columns 1 to 4 are read below, hence at least five: 1 is the text, 2 the name, 3 the picture
    // file and 4 the reached flag.
    if (SqlQuery::select(db, sql, SqlQuery::Params(), rows) == SQLITE_OK && rows.columnCount() >= 5) {
        for (int k = 0; k < rows.rowCount(); ++k) {
            const bool done = rows.intValue(k, 4) != 0;
            CAchievement_Label* row = CAchievement_Label::Create(rows.text(k, 3).c_str(), done, rows.text(k, 1).c_str(),
                                                                 rows.text(k, 2).c_str(), this, rowPoint(k));
            if (row) m_rows.emplace_back(row);
        }
    }
    sqlite3_close(db);
}

// Only the first finger counts, and its step is added to where the rows are now, with no limit at
// either end of the list.
void CAchievementMenu::ccTouchesMoved(const std::vector<Touch*>& touches) {
    if (touches.empty() || !touches.front()) return;
    const float step = touches.front()->getDelta().y;
    for (auto& row : m_rows) row->moveBy(Point(0.0f, step));
}
