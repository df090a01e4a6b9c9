/*
 * Shows one family of illustrations as a grid of icons with a details pane, and switches to the
 * other families or back to the castle. m_family supplies the table, the sprite sheets and the
 * layout choices that differ between families. init() builds the fixed parts, and the delayed
 * GetData() then loads the rows and chooses the first entry. m_vEntries and m_vIconHomes run in
 * parallel: a drag moves the sprites only, while the homes keep the resting places and change on a
 * page turn. After a swipe, the sprites slide to their homes, whether or not the page changed.
 */
#include "game/castle/info/CIllustrations.h"

#include <cmath>
#include <map>

#include "engine/actions/MoveTo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/castle/info/CIllustrations_Enemy.h"
#include "game/castle/info/CIllustrations_Hero.h"
#include "game/castle/info/CIllustrations_Skill.h"
#include "game/castle/info/CIllustrations_Towner.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/stores/CmySQLite.h"
#include "game/core/stores/RubbishBin.h"
#include "game/core/stores/SqlQuery.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/layout/ScreenLayout.h"

using namespace engine;

namespace {

const char* const kFont = "Arial-BoldMT";
// Marks the slides started by moveTo(), so that they can be stopped without touching other actions
// on the node.
constexpr int kMoveTag = 0x7a11;

// Grid: columns from x 93, rows from y 510, 105 points apart.
constexpr float kGridLeft = 93.0f;
constexpr float kGridTop = 510.0f;
constexpr float kCellStep = 105.0f;

// Scale for art drawn at full size: 1 on a normal frame, 0.5 on a small one. Pictures drawn at
// half size multiply it by 2, as the frame in buildFrame() does.
float halfOnSmall() { return ScreenLayout::isSmallFrame() ? 0.5f : 1.0f; }

Sprite* addPicture(Node* parent, const char* file, const Point& at, int z) {
    Sprite* picture = Sprite::create(file);
    if (!picture) return nullptr;
    RubbishBin::getInstance()->addTexturePathToBin(file);
    picture->setPosition(at);
    parent->addChild(picture, z);
    return picture;
}

LabelTTF* addLabel(Node* parent, const char* text, float size, const Size& box, const Point& anchor, const Point& at,
                   TextVAlignment vertical = TextVAlignment::CENTER) {
    LabelTTF* label = LabelTTF::create(text, kFont, size, box, TextHAlignment::LEFT, vertical);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 4);
    return label;
}

// Stops an earlier slide first; two running at once would pull the node towards different places.
// A null node is accepted, because icons and frames whose picture failed stay null in their lists.
void moveTo(Node* node, const Point& home) {
    if (!node) return;
    node->stopActionByTag(kMoveTag);
    Action* move = MoveTo::create(CIllustrations::kPageMoveTime, home);
    move->setTag(kMoveTag);
    node->runAction(move);
}

struct Tab {
    // Also the key by which buildFrame() finds the tab of the family being shown.
    const char* table;
    const char* picture;
    float x;
    SEL_MenuHandler handler;
};

}  // namespace

CIllustrations::~CIllustrations() { closeDataBase(); }

// Resting place of a row's icon while page 0 is shown. Row 0 is at (93, 510), row kColumns at (93,
// 405) and row kPerPage at (93 + kPageWidth, 510). The line is taken modulo kColumns, so a page
// has as many lines as columns and kPerPage has to be kColumns squared for page and line to agree.
Point CIllustrations::iconHome(int row) {
    const int page = row / kPerPage;
    const int column = row % kColumns;
    const int line = (row / kColumns) % kColumns;
    return Point(kGridLeft + kCellStep * static_cast<float>(column) + kPageWidth * static_cast<float>(page),
                 kGridTop - kCellStep * static_cast<float>(line));
}

bool CIllustrations::init() {
    if (!Layer::init()) return false;
    buildFrame();
    buildDetails();

    m_pLoading = LabelTTF::create("Loading...", kFont, 20.0f);
    m_pLoading->setPosition(Point(480, 360));
    m_pLoading->setScale(halfOnSmall());
    addChild(m_pLoading, 50);

    // The read is put off so that the loading label can be drawn first. The highlight and the
    // detail labels already exist by then, which matters because updateIllustraction() sets
    // several of those labels without a null check.
    scheduleOnce(schedule_selector(CIllustrations::GetData), kLoadDelay);
    setTouchEnabled(true);
    return true;
}

void CIllustrations::buildFrame() {
    const float half = halfOnSmall();
    if (Sprite* background = addPicture(this, "TuJian_bj.jpg", Point(0, 0), 0)) {
        background->setAnchorPoint(Point(0, 0));
        background->setScale(half);
    }
    // At z 3 the frame covers the page frames (1), the icons and the highlight (2), which slide
    // beneath it. The labels and the large picture are at 4, above it.
    if (Sprite* frame = addPicture(this, "TuJian_DaDong.png", Point(0, 0), 3)) {
        frame->setAnchorPoint(Point(0, 0));
        frame->setScale(2.0f * half);
    }
    // The family's own tab is a plain picture, not a button; the loop below leaves out its button
    // by comparing table names.
    addPicture(this, m_family.tabPicture, m_family.tabPosition, 20);
    m_pHighlight = addPicture(this, "Kuang_click.png", Point(0, 960), 2);
    if (m_pHighlight) m_pHighlight->setScale(half);
    // Starts on the dot of page 0: x 233 with two pages, 247 with one. The second dot is at 262,
    // so kIndicatorStep has to be 262 - 233 = 29 for the mark to land on it.
    m_pIndicator = addPicture(this, "FanYe.png", m_family.twoPages ? Point(233, 126) : Point(247, 126), 5);
    if (m_pIndicator) m_pIndicator->setScale(half);

    const Tab tabs[] = {
        {"Enemy", "DiRen_button.png", 70.0f, menu_selector(CIllustrations::transToEnemy)},
        {"Skill", "JiNeng_button.png", 202.0f, menu_selector(CIllustrations::transToSkill)},
        {"Towner", "TaWei_button.png", 334.0f, menu_selector(CIllustrations::transToTowner)},
        {"Hero", "JiangLing_button.png", 466.0f, menu_selector(CIllustrations::transToHero)},
    };
    std::vector<MenuItem*> items;
    for (const Tab& tab : tabs) {
        if (std::string(tab.table) == m_family.table) continue;
        MenuItemImage* button = MenuItemImage::create(tab.picture, tab.picture, this, tab.handler);
        if (!button) continue;
        RubbishBin::getInstance()->addTexturePathToBin(tab.picture);
        button->setPosition(Point(tab.x, 606));
        button->setScale(half);
        items.push_back(button);
    }
    if (MenuItemImage* back = MenuItemImage::create("FanHui.png", "FanHui_click.png", this,
                                                    menu_selector(CIllustrations::transToMyCastle))) {
        RubbishBin::getInstance()->addTexturePathToBin("FanHui.png");
        RubbishBin::getInstance()->addTexturePathToBin("FanHui_click.png");
        back->setPosition(Point(60, 42));
        back->setScale(half);
        items.push_back(back);
    }
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(Point(0, 0));
    addChild(menu, 20);
}

void CIllustrations::buildDetails() {
    const Point left(0, 0.5f);
    m_pName = addLabel(this, "", 24.0f, Size(100, 30), left, Point(750, 520));
    // Speed, life and ability labels are made for enemies only, so code that runs for other
    // families must check them or stay off them, as clearDetails() and updateIllustraction() do.
    if (m_family.enemies) {
        addLabel(this, "行动速度", 20.0f, Size(100, 24), left, Point(740, 482));
        addLabel(this, "生命值", 20.0f, Size(100, 24), left, Point(740, 442));
        addLabel(this, "能力", 20.0f, Size(100, 24), left, Point(740, 402));
        m_pSpeed = addLabel(this, "", 20.0f, Size(100, 24), left, Point(836, 482));
        m_pHP = addLabel(this, "", 20.0f, Size(100, 24), left, Point(836, 442));
        m_pAbility = addLabel(this, "", 20.0f, Size(100, 80), left, Point(836, 374), TextVAlignment::TOP);
    }
    m_pDescription = addLabel(this, "", 20.0f, Size(340, 120), Point(0.5f, 0.5f), Point(726, 216), TextVAlignment::TOP);
}

void CIllustrations::closeDataBase() {
    if (m_pDataBase) sqlite3_close(m_pDataBase);
    m_pDataBase = nullptr;
}

void CIllustrations::GetData(float /*dt*/) {
    // Keeps a second call from loading again, and the flag is set before the work starts.
    if (m_bLoaded) return;
    m_bLoaded = true;
    if (m_pLoading) {
        m_pLoading->removeFromParentAndCleanup(true);
        m_pLoading = nullptr;
    }
    initializeIllustractions();
    if (!m_vEntries.empty()) choose(0);
}

// An id without a flag counts as seen; only a stored kUnseenFlag hides an entry. Other families
// have no hidden entries.
bool CIllustrations::isUnseen(int id) const {
    if (!m_family.enemies) return false;
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    if (!tutorial) return false;
    const std::map<int, int>& flags = tutorial->enemyFlags();
    const auto flag = flags.find(id);
    return flag != flags.end() && flag->second == kUnseenFlag;
}

// Drops the sprites and lists of an earlier load before it builds new ones, so it can run again
// without doubling them. The database stays open afterwards, because updateIllustraction() queries
// the same handle for each chosen entry.
void CIllustrations::initializeIllustractions() {
    for (IllustrationInformation_Structure& entry : m_vEntries) {
        if (entry.m_pIcon) entry.m_pIcon->removeFromParentAndCleanup(true);
    }
    m_vEntries.clear();
    m_vIconHomes.clear();

    closeDataBase();
    SqlRows rows;
    const std::string table = m_family.table;
    if (CmySQLite::getInstance()->openDataBase(kDatabase, &m_pDataBase)) {
        m_strQuery = "SELECT " + table + ".* FROM " + table;
        const int rc = SqlQuery::select(m_pDataBase, m_strQuery, {}, rows);
        if (rc != SQLITE_OK) log("err read %s: %d", table.c_str(), rc);
    }
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Both sheets must be in the cache before sprites are made by frame name: the icons in the
    // loop below, the large picture later in updateIllustraction().
    for (const char* sheet : {m_family.iconSheet, m_family.pictureSheet}) {
        const std::string base = sheet;
        frames->addSpriteFramesWithFile(base + ".plist", base + ".png");
        RubbishBin::getInstance()->addPlistToBin(base);
    }
    if (m_family.enemies) {
        // The battle keeps the flags it has met; read them when there are none yet.
        DDGameTutorial* tutorial = DDGameTutorial::getIntance();
        if (tutorial && tutorial->enemyFlags().empty()) tutorial->getEnemyData();
    }

    const float half = halfOnSmall();
    for (int i = 0; i < rows.rowCount(); ++i) {
        IllustrationInformation_Structure entry;
        // Columns are read by position, so the column order of the table matters: 0 is the id, 1
        // the name, 2 the icon frame and 3 the large picture. From column 4 on, enemies have
        // ability, speed, life and description, while the other families have the description at
        // 4.
        entry.m_iID = rows.intValue(i, 0);
        entry.m_bSeen = !isUnseen(entry.m_iID);
        const Point home = iconHome(i);
        if (entry.m_bSeen) {
            entry.m_pIcon = Sprite::createWithSpriteFrameName(rows.text(i, 2));
            if (entry.m_pIcon) {
                entry.m_pIcon->setPosition(home);
                addChild(entry.m_pIcon, 2);
            }
        } else {
            entry.m_pIcon = addPicture(this, "WeiZhiTuJian.png", home, 2);
        }
        if (entry.m_pIcon) entry.m_pIcon->setScale(half);
        // Entry and home are stored even when the icon is null, so that one index fits both
        // vectors.
        m_vEntries.push_back(entry);
        m_vIconHomes.push_back(home);
    }
    // A choice kept from an earlier load is dropped if the new list is too short for it.
    if (m_iChosen >= static_cast<int>(m_vEntries.size())) m_iChosen = -1;

    const Point frameHomes[2] = {Point(250, 352), Point(714, 352)};
    for (int i = 0; i < 2; ++i) {
        if (m_pPageFrames[i]) m_pPageFrames[i]->removeFromParentAndCleanup(true);
        m_pageFrameHomes[i] = frameHomes[i];
        m_pPageFrames[i] = addPicture(this, "FanYeKuang.png", frameHomes[i], 1);
        if (m_pPageFrames[i]) m_pPageFrames[i]->setScale(half);
    }
    for (Sprite* dot : m_vPageDots) dot->removeFromParentAndCleanup(true);
    m_vPageDots.clear();
    const std::vector<Point> dots =
        m_family.twoPages ? std::vector<Point>{Point(233, 126), Point(262, 126)} : std::vector<Point>{Point(247, 126)};
    for (const Point& at : dots) {
        if (Sprite* dot = addPicture(this, "FanYe_Di.png", at, 4)) m_vPageDots.push_back(dot);
    }
}

void CIllustrations::clearDetails() {
    for (LabelTTF* label : {m_pName, m_pSpeed, m_pHP, m_pAbility, m_pDescription}) {
        if (label) label->setString("");
    }
}

void CIllustrations::updateIllustraction(int id) {
    // The old picture goes first, so an unseen entry, a failed read or an unknown id leaves the
    // pane blank instead of showing the previous entry.
    if (m_pPicture) {
        m_pPicture->removeFromParentAndCleanup(true);
        m_pPicture = nullptr;
    }
    if (isUnseen(id)) {
        clearDetails();
        return;
    }

    SqlRows rows;
    if (m_pDataBase) {
        const std::string table = m_family.table;
        // The id is bound as a parameter, but the table name has to be part of the text, since SQL
        // can't bind names.
        m_strQuery = "SELECT " + table + ".* FROM " + table + " Where ID=?";
        const int rc = SqlQuery::select(m_pDataBase, m_strQuery, {id}, rows);
        if (rc != SQLITE_OK) log("err read %s %d: %d", table.c_str(), id, rc);
    }
    if (rows.empty()) {
        clearDetails();
        return;
    }

    m_pPicture = Sprite::createWithSpriteFrameName(rows.text(0, 3));
    if (m_pPicture) {
        m_pPicture->setPosition(Point(617, 462));
        m_pPicture->setScale(halfOnSmall());
        addChild(m_pPicture, 4);
    }
    m_pName->setString(rows.text(0, 1));
    if (m_family.enemies) {
        m_pAbility->setString(rows.text(0, 4));
        m_pSpeed->setString(rows.text(0, 5));
        m_pHP->setString(rows.text(0, 6));
        m_pDescription->setString(rows.text(0, 7));
    } else {
        m_pDescription->setString(rows.text(0, 4));
    }
}

void CIllustrations::choose(int index) {
    // An index outside the list is ignored and the current choice stays.
    if (index < 0 || static_cast<size_t>(index) >= m_vEntries.size()) return;
    m_iChosen = index;
    updateIllustraction(m_vEntries[index].m_iID);
    if (!m_pHighlight) return;
    // A slide still running would carry the highlight away from its new place. If the icon
    // couldn't be made, the stored home of the entry is used.
    m_pHighlight->stopActionByTag(kMoveTag);
    Sprite* icon = m_vEntries[index].m_pIcon;
    m_pHighlight->setPosition(icon ? icon->getPosition() : m_vIconHomes[index]);
}

// Changes the targets only; nothing moves on screen until moveHome() runs.
void CIllustrations::shiftHomes(float dx) {
    for (Point& home : m_vIconHomes) home.x += dx;
    for (Point& home : m_pageFrameHomes) home.x += dx;
}

void CIllustrations::moveHome() {
    for (size_t i = 0; i < m_vEntries.size(); ++i) moveTo(m_vEntries[i].m_pIcon, m_vIconHomes[i]);
    for (int i = 0; i < 2; ++i) moveTo(m_pPageFrames[i], m_pageFrameHomes[i]);
    if (m_iChosen >= 0 && static_cast<size_t>(m_iChosen) < m_vIconHomes.size())
        moveTo(m_pHighlight, m_vIconHomes[m_iChosen]);
}

// Goes from page 0 to page 1: a home at x 93 moves to 93 - kPageWidth, and its counterpart at 93 +
// kPageWidth arrives at 93. There is no range check here; ccTouchesEnded() calls it only on page
// 0, and PageUp() only on page 1.
void CIllustrations::PageDown() {
    shiftHomes(-kPageWidth);
    moveHome();
    if (m_pIndicator) m_pIndicator->setPositionX(m_pIndicator->getPositionX() + kIndicatorStep);
    ++m_iPage;
}

void CIllustrations::PageUp() {
    shiftHomes(kPageWidth);
    moveHome();
    if (m_pIndicator) m_pIndicator->setPositionX(m_pIndicator->getPositionX() - kIndicatorStep);
    --m_iPage;
}

// The homes weren't changed by the drag, so sliding to them undoes it.
void CIllustrations::ScroolBack() { moveHome(); }

void CIllustrations::ccTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    m_currentPoint = touches.front()->getLocation();
    m_previousPoint = m_currentPoint;
    m_bSwiped = false;
    m_fSwipe = 0.0f;
}

void CIllustrations::ccTouchesMoved(const std::vector<Touch*>& touches) {
    // One-page families leave here with m_bSwiped still false, so their touches all end as taps.
    if (touches.empty() || !m_family.twoPages) return;
    m_currentPoint = touches.front()->getLocation();
    m_fStepX = m_currentPoint.x - m_previousPoint.x;
    // Steps not larger than kMoveThreshold are dropped and not saved up, because the previous
    // point advances anyway. A very slow drag thus stays a tap.
    if (!m_vEntries.empty() && m_currentPoint.x < kGridRight && std::fabs(m_fStepX) > kMoveThreshold) {
        m_bSwiped = true;
        m_fSwipe += m_fStepX;
        for (IllustrationInformation_Structure& entry : m_vEntries) {
            if (entry.m_pIcon) entry.m_pIcon->setPositionX(entry.m_pIcon->getPositionX() + m_fStepX);
        }
        for (Sprite* frame : m_pPageFrames) {
            if (frame) frame->setPositionX(frame->getPositionX() + m_fStepX);
        }
        if (m_iChosen >= 0 && m_pHighlight) m_pHighlight->setPositionX(m_pHighlight->getPositionX() + m_fStepX);
    }
    m_previousPoint = m_currentPoint;
}

void CIllustrations::ccTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    const Point at = touches.front()->getLocation();
    // A swipe turns the page or slides back, but never chooses an icon. The sum is negative for a
    // swipe to the left, and a sum of exactly the threshold isn't enough to turn.
    if (m_bSwiped) {
        if (m_fSwipe < -kPageThreshold && m_iPage == 0)
            PageDown();
        else if (m_fSwipe > kPageThreshold && m_iPage == 1)
            PageUp();
        else
            ScroolBack();
        return;
    }
    // Icons of the page not shown still exist and can be hit, so touches right of the grid are
    // dropped before the test.
    if (at.x >= kGridRight) return;
    for (size_t i = 0; i < m_vEntries.size(); ++i) {
        Sprite* icon = m_vEntries[i].m_pIcon;
        if (icon && icon->boundingBox().containsPoint(at)) {
            choose(static_cast<int>(i));
            return;
        }
    }
}

// Takes the function that builds the scene, not a finished scene, so that the bin is cleared
// first. A catalogue screen records its own files in the bin while it is being set up, and those
// entries must outlast the clearing.
void CIllustrations::switchTo(Scene* (*next)()) {
    RubbishBin::getInstance()->clearBin();
    DDPlayMusic::getIntance()->playMenuMusic(4);
    Director::getInstance()->replaceScene(next());
}

void CIllustrations::transToEnemy(Ref* /*sender*/) { switchTo(&CIllustrations_Enemy::scene); }
void CIllustrations::transToHero(Ref* /*sender*/) { switchTo(&CIllustrations_Hero::scene); }
void CIllustrations::transToSkill(Ref* /*sender*/) { switchTo(&CIllustrations_Skill::scene); }
void CIllustrations::transToTowner(Ref* /*sender*/) { switchTo(&CIllustrations_Towner::scene); }
void CIllustrations::transToMyCastle(Ref* /*sender*/) { switchTo(&CMyCastle::scene); }
